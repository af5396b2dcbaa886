// The command line through the real binary: exit codes, messages, --encode,
// game folder checks and the defaults that come from the environment.
#include "support.hpp"

#include "core/encoding.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace narvel::test {

namespace {

// One run of the program with the exit code it must give and a piece of text it must print.
struct ExitCase {
    const char* what;
    std::vector<std::string> args;
    int exit_code;
    const char* message; // expected in stderr (or stdout for exit 0)
};

class Options : public ::testing::Test {
protected:
    void SetUp() override
    {
        vorn_ = write_fake_runtime(root_);
        root_.write("v3/main3.lua", "");
        root_.write("empty/readme.txt", "");
        root_.write("v2only/main.lua", "");
    }
    // Only joins the path and creates nothing, so tests also use it to name files and folders that
    // are missing on purpose.
    std::string at(const std::string& rel) const { return root_.path() + "/" + rel; }

    TempDir root_;
    std::string vorn_;
};

TEST_F(Options, ExitCodesAndMessages)
{
    // Exit code 2 stands for a command line or folder the program cannot work with. A failed
    // --encode gives 1 in the tests further down.
    std::vector<ExitCase> cases = {
        {"help", {"--help"}, 0, "--savedir"},
        {"version", {"--version"}, 0, "narvel "},
        {"unknown option", {"--bogus", at("v3")}, 2, "--bogus"},
        {"no folder given", {}, 2, "no game folder"},
        {"missing folder", {at("nowhere")}, 2, "no such game folder"},
        {"folder without main file", {at("empty")}, 2, "neither main3.lua nor main.lua"},
        {"vorn2 game without vorn2 runtime", {"--vorn", vorn_, at("v2only")}, 2, "vorn2"},
        {"runtime folder without core", {"--vorn", at("empty"), at("v3")}, 2, "vorn3"},
        {"seed must be a number", {"--seed", "abc", at("v3")}, 2, "seed"},
    };
    for (const auto& c : cases) {
        RunResult r = run_narvel(c.args);
        EXPECT_EQ(r.exit_code, c.exit_code) << c.what << "\n" << r.err;
        // Help and version text was asked for and belongs on standard output; complaints go to
        // standard error. Looking in the wrong stream would fail the case even with the right
        // words.
        const std::string& where = c.exit_code == 0 ? r.out : r.err;
        EXPECT_NE(where.find(c.message), std::string::npos) << c.what << ": " << where;
    }
}

TEST_F(Options, Main3WinsOverMain)
{
    root_.write("both/main3.lua", "");
    // If this file were run, its error would show up in the first answer, which is what the test
    // looks for.
    root_.write("both/main.lua", "error('main.lua must not run')");
    RunResult r = run_narvel({"--json", "--vorn", vorn_, "--savedir", at("s"), at("both")});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    auto lines = r.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(lines[0].contains("error")) << lines[0].dump();
}

TEST_F(Options, VornFolderFromEnvironment)
{
    RunResult r = run_narvel({"--json", "--savedir", at("s"), at("v3")}, "", "", {"NARVEL_VORN=" + vorn_});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.lines().at(0)["text"], "You said: look");
}

// The host's globals, as a game file that answers them to the first "look".
class HostGlobals : public Options {
protected:
    // Runs the game with no input, so the one answer is the driver's opening look. With no output
    // it returns a null json, so a caller comparing it sees a mismatch instead of reading past the
    // end of the list. There is no --savedir here: a test that leaves it out gets the default
    // folder.
    json first_text(std::vector<std::string> extra, std::vector<std::string> env = {})
    {
        // The answer reads language|debug|standalone|save path|game path. tostring is needed
        // because table.concat accepts only strings and numbers, and the first three may be
        // booleans or nil.
        root_.write("g/main3.lua", "local old = iface.cmd\n"
                                   "function iface:cmd(t) return table.concat({tostring(LANG), tostring(DEBUG),"
                                   " tostring(STANDALONE), narvel_savepath(), narvel_gamepath()}, '|'), true end\n");
        std::vector<std::string> args = {"--json", "--vorn", vorn_};
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back(at("g"));
        RunResult r = run_narvel(args, "", "", env);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        auto lines = r.lines();
        return lines.empty() ? json() : lines[0]["text"];
    }
};

TEST_F(HostGlobals, OptionsSetTheGlobals)
{
    std::string save = at("saves");
    json text = first_text({"--lang", "de", "--debug", "--standalone", "--savedir", save});
    // The host reports resolved paths, so the expected ones are resolved too, in case the
    // temporary folder is itself reached through a link.
    std::string real_game = std::filesystem::canonical(at("g")).string();
    // weakly_canonical accepts a path that does not exist, so a host that failed to create the
    // folder shows up in the is_directory check below, not as an exception here.
    std::string real_save = std::filesystem::weakly_canonical(save).string();
    EXPECT_EQ(text, "de|true|true|" + real_save + "|" + real_game);
    EXPECT_TRUE(std::filesystem::is_directory(save));
}

TEST_F(HostGlobals, DefaultsComeFromTheEnvironment)
{
    std::string data = at("xdg");
    // The two LC_ variables are emptied so that values from the machine running the tests cannot
    // outrank LANG. "fr_FR.UTF-8" is cut down to "fr", and the save path is the data folder plus
    // narvel/saves and the game folder's name, g.
    json text = first_text({}, {"LC_ALL=", "LC_MESSAGES=", "LANG=fr_FR.UTF-8", "XDG_DATA_HOME=" + data});
    std::string expected_save = std::filesystem::weakly_canonical(data).string() + "/narvel/saves/g";
    std::string real_game = std::filesystem::canonical(at("g")).string();
    EXPECT_EQ(text, "fr|false|false|" + expected_save + "|" + real_game);
    EXPECT_TRUE(std::filesystem::is_directory(expected_save));
}

TEST_F(HostGlobals, LanguageFallsBackToEnglish)
{
    // "C" names no language, so the host must settle on "en" instead of passing "C" on to the
    // game.
    json text = first_text({"--savedir", at("s")}, {"LC_ALL=C", "LC_MESSAGES=", "LANG="});
    EXPECT_EQ(text.get<std::string>().substr(0, 3), "en|");
}

TEST_F(Options, EncodeWritesAFileThatDoencfileRuns)
{
    std::string plain = root_.write("script.lua", "return 'from the encoded file', 6 * 7\n");
    std::string encoded = at("v3/script.enc");
    // The encoded file is written into the game folder, where the game can load it by its bare
    // name.
    RunResult r = run_narvel({"--encode", plain, encoded});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::string data = encoding::read_file(encoded);
    EXPECT_TRUE(encoding::is_encoded(data));
    // The script's text must not be readable in the encoded file.
    EXPECT_EQ(data.find("from the encoded file"), std::string::npos);

    // Replaces the empty main file from SetUp. Both values returned by the script must come
    // through doencfile: a is the text and b is 6 * 7, which gives "from the encoded file 42".
    root_.write("v3/main3.lua", "local a, b = doencfile('script.enc')\n"
                                "function iface:cmd() return a .. ' ' .. b, true end\n");
    RunResult game = run_narvel({"--json", "--vorn", vorn_, "--savedir", at("s"), at("v3")});
    EXPECT_EQ(game.lines().at(0)["text"], "from the encoded file 42");
}

TEST_F(Options, EncodeOfAMissingFileFails)
{
    RunResult r = run_narvel({"--encode", at("nothing.lua"), at("out.enc")});
    EXPECT_NE(r.exit_code, 0);
    EXPECT_NE(r.err.find("nothing.lua"), std::string::npos);
}

// --encode reports what it cannot do: a folder given as the file to encode,
// and a file it could not write in full (even when the failure only shows as
// the last buffered bytes go out).
TEST_F(Options, EncodeOfAFolderFails)
{
    // On Linux a folder can be opened for reading and only the read itself fails, so checking the
    // open alone would not catch this.
    root_.mkdir("folder");
    RunResult r = run_narvel({"--encode", at("folder"), at("out.enc")});
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_NE(r.err.find("folder"), std::string::npos) << r.err;
}

TEST_F(Options, EncodeOntoAFullDeviceFails)
{
    // /dev/full is a Linux device that opens normally but fails each write as if the disk were
    // full.
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    std::string plain = root_.write("script.lua", "return 1\n");
    RunResult r = run_narvel({"--encode", plain, "/dev/full"});
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_NE(r.err.find("cannot write /dev/full"), std::string::npos) << r.err;
}

TEST_F(Options, JsonModeEndsWithExitZeroAtEndOfInput)
{
    RunResult r = run_narvel({"--json", "--vorn", vorn_, "--savedir", at("s"), at("v3")}, "a\nb\n");
    EXPECT_EQ(r.exit_code, 0);
    // One line for the opening look and one for each of the two commands.
    EXPECT_EQ(r.lines().size(), 3u);
}

} // namespace

} // namespace narvel::test
