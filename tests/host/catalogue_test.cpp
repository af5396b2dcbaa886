// The list of games offered when narvel starts without a game folder: the
// names each game gives itself per language, the order, the player's choice,
// and what happens when there is nothing to list.
#include "support.hpp"

#include "frontend/catalogue.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace narvel::test {

namespace {

// The path climbs out of the vorn folder into the games folder beside it, so the test reads the
// tutorial that is really offered. Changing the names in that file's header means changing the
// table below too.
std::string shipped_tutorial() { return real_vorn_dir() + "/../games/bundled/main.lua"; }

TEST(Catalogue, TheTutorialIsNamedInThePlayersLanguage)
{
    struct Case {
        const char* lang;
        const char* name;
    };
    // The DE row shows that the case of the language code does not matter. An unknown or empty
    // language is no error and gets the plain name.
    const Case cases[] = {
        {"en", "Tutorial"},   {"ru", "Обучение"},   {"uk", "Навчання"},
        {"de", "Einführung"}, {"fr", "Tutoriel"},   {"nl", "Snelstart Training"},
        {"es", "Tutorial"},   {"DE", "Einführung"}, {"xx", "Tutorial"}, // no line of its own: the plain name
        {"", "Tutorial"},
    };
    // value_or keeps a missing name from being read through an empty optional: it shows up as
    // "(none)" in the failure message.
    for (const auto& c : cases)
        EXPECT_EQ(catalogue::game_name(shipped_tutorial(), c.lang).value_or("(none)"), c.name) << c.lang;
}

TEST(Catalogue, OnlyTheHeaderCommentsNameAGame)
{
    TempDir dir;
    struct Case {
        const char* what;
        const char* file;
        const char* name; // "(none)": no name
    };
    // German is asked for in each row, so a Name(de) line must win wherever it stands, and the
    // plain line serves only where there is no German one.
    const Case cases[] = {
        {"plain and local", "-- $Name:Cave$\n-- $Name(de):Höhle$\n", "Höhle"},
        {"local before plain", "-- $Name(de):Höhle$\n-- $Name:Cave$\n", "Höhle"},
        {"blanks around the name", "--  $Name: Cave $\n", "Cave"},
        {"first plain line wins", "-- $Name:Cave$\n-- $Name:Other$\n", "Cave"},
        {"blank lines in the header", "\n-- about\n\n-- $Name:Cave$\n", "Cave"},
        {"byte-order mark", "\xEF\xBB\xBF-- $Name:Cave$\n", "Cave"},
        {"after the code begins", "room {}\n-- $Name:Cave$\n", "(none)"},
        {"in a string, not a comment", "x = '$Name:Cave$'\n", "(none)"},
        {"no closing mark", "-- $Name:Cave\n", "(none)"},
        {"empty name", "-- $Name:$\n", "(none)"},
        {"none at all", "-- a game\n", "(none)"},
    };
    for (const auto& c : cases) {
        // The same main.lua is written anew for each row, so a row has to hold the whole file,
        // down to its line ends.
        std::string file = dir.write("main.lua", c.file);
        EXPECT_EQ(catalogue::game_name(file, "de").value_or("(none)"), c.name) << c.what;
    }
    // A file that is not there gives an empty answer, just as a file without a name does.
    EXPECT_FALSE(catalogue::game_name(dir.path() + "/missing.lua", "en"));
}

TEST(Catalogue, TheTutorialComesFirstThenTheGamesByName)
{
    // Folder names and game names sort differently on purpose: zebra holds "Apple Orchard", so a
    // list sorted by folder would fail.
    TempDir games;
    games.write("bundled/main.lua", "-- $Name:Tutorial$\n-- $Name(de):Einführung$\n");
    games.write("zebra/main3.lua", "-- $Name:Apple Orchard$\n");
    games.write("mine/main.lua", "-- $Name:Deep Mine$\n-- $Name(de):Bergwerk$\n");
    games.write("nameless/main3.lua", "room {}\n");
    // With both files in one folder, main3.lua is the one whose name counts.
    games.write("both/main3.lua", "-- $Name:From main3$\n");
    games.write("both/main.lua", "-- $Name:From main$\n");
    // None of the next three may appear: a folder without a main file, a folder whose name starts
    // with a dot, and a Lua file lying outside a folder.
    games.write("notes/readme.txt", "not a game");
    games.write(".hidden/main.lua", "-- $Name:Hidden$\n");
    games.write("loose.lua", "-- $Name:Loose file$\n");

    auto names = [&](const std::string& lang) {
        std::vector<std::string> out;
        for (const auto& g : catalogue::list(games.path(), lang))
            out.push_back(g.folder + "=" + g.name);
        return out;
    };
    // The tutorial is put first, not sorted there: by name it would come after "Deep Mine". The
    // folder without a name line is listed under its folder name.
    EXPECT_EQ(names("en"), (std::vector<std::string>{"bundled=Tutorial", "zebra=Apple Orchard", "mine=Deep Mine",
                                                     "both=From main3", "nameless=nameless"}));
    // Sorting uses the name as shown: mine now sorts as "Bergwerk", which still falls between
    // "Apple Orchard" and "From main3".
    EXPECT_EQ(names("de"), (std::vector<std::string>{"bundled=Einführung", "zebra=Apple Orchard", "mine=Bergwerk",
                                                     "both=From main3", "nameless=nameless"}));
    auto list = catalogue::list(games.path(), "en");
    // Stops the test here on an empty list, since list[0] below would then be undefined.
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list[0].path, games.path() + "/bundled");
}

TEST(Catalogue, NoGamesFolderListsNothing)
{
    TempDir dir;
    EXPECT_TRUE(catalogue::list(dir.path() + "/nowhere", "en").empty());
    dir.write("games/empty/readme.txt", "");
    EXPECT_TRUE(catalogue::list(dir.path() + "/games", "en").empty());
    // A valid looking answer is waiting, yet an empty list must give no choice.
    std::istringstream in("1\n");
    std::ostringstream out;
    EXPECT_FALSE(catalogue::choose({}, in, out));
}

TEST(Catalogue, ThePlayerChoosesByNumber)
{
    std::vector<catalogue::Game> games = {{"bundled", "/g/bundled", "Tutorial"}, {"cave", "/g/cave", "Cave"}};
    struct Case {
        const char* what;
        const char* input;
        const char* folder; // "(none)": nothing chosen
        const char* said;   // in the output
    };
    // The said text is sought anywhere in the output, so the rows together cover the list lines,
    // the refusals, the prompt and the heading. The huge number does not fit in 64 bits and must
    // be refused like any other, without wrapping round to a listed one.
    const Case cases[] = {
        {"second", "2\n", "cave", "  2. Cave\n"},
        {"blanks around", "  1 \n", "bundled", "  1. Tutorial\n"},
        {"retry after out of range", "0\n3\n1\n", "bundled", "There is no game 3 in the list."},
        {"retry after a word", "cave\n2\n", "cave", "There is no game cave in the list."},
        {"huge number", "99999999999999999999\n2\n", "cave", "There is no game 99999999999999999999"},
        {"empty line leaves", "\n2\n", "(none)", "Choose a game (1-2"},
        {"end of input leaves", "", "(none)", "Games:"},
    };
    for (const auto& c : cases) {
        // New streams for each row, so neither unread input nor earlier output reaches the next
        // one.
        std::istringstream in(c.input);
        std::ostringstream out;
        auto chosen = catalogue::choose(games, in, out);
        EXPECT_EQ(chosen ? chosen->folder : "(none)", c.folder) << c.what;
        EXPECT_NE(out.str().find(c.said), std::string::npos) << c.what << ": " << out.str();
    }
}

TEST(Catalogue, AProgramMustNameItsGame)
{
    // JSON mode and input from a pipe are front-ends of programs: no list.
    for (const auto& args : {std::vector<std::string>{"--json"}, std::vector<std::string>{}}) {
        // The "1" on the input would pick a game if a list were offered; exit code 2 and an empty
        // standard output show that it was not.
        RunResult r = run_narvel(args, "1\n");
        EXPECT_EQ(r.exit_code, 2) << r.err;
        EXPECT_NE(r.err.find("no game folder given"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

} // namespace

} // namespace narvel::test
