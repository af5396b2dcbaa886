// The save folder as the terminal player lists it.
#include "terminal/saves.hpp"
#include "terminal/text_width.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace narvel::terminal;
namespace fs = std::filesystem;

namespace {

// Gives each test an empty folder of its own, and write() puts files straight into it.
class TerminalSaves : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders.
        dir_ = fs::temp_directory_path() / ("narvel-saves-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process id may have left, since stray files
        // would change the listing.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    void write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }

    fs::path dir_;
};

} // namespace

TEST(TerminalSlots, NamesThatStayInTheFolder)
{
    for (const char* good : {"quick", "autosave", "slot-2", "my_game.1"})
        EXPECT_TRUE(valid_slot(good)) << good;
    for (const char* bad : {"", "..", ".hidden", "a/b", "../x", "a b", "ä"})
        EXPECT_FALSE(valid_slot(bad)) << bad;
    // A name of 65 characters is refused even though each character is allowed.
    EXPECT_FALSE(valid_slot(std::string(65, 'a')));
}

TEST_F(TerminalSaves, HeaderNamesAndListing)
{
    // The file holds a backslash followed by an "n" here, not a line break; header_name turns the
    // pair into one blank.
    write("one", "-- $Name: In the hall\\nat night$\nlocal std = vorn\n");
    write("two", "local std = vorn\nstd 'game'.__time = 3\n");
    write("prefs", "local std = vorn\n");    // the runtime's preferences
    write("notes.txt", "shopping list\n");   // not a save
    write("bad name", "local std = vorn\n"); // no slot name
    EXPECT_EQ(header_name((dir_ / "one").string()), "In the hall at night");
    EXPECT_EQ(header_name((dir_ / "two").string()), std::nullopt);
    EXPECT_EQ(header_name((dir_ / "missing").string()), std::nullopt);

    auto saves = list_saves(dir_.string());
    ASSERT_EQ(saves.size(), 2u);
    std::vector<std::string> slots{saves[0].slot, saves[1].slot};
    // The files are written in quick succession, so their times may be equal and the order of the
    // listing is not fixed; sorting compares the names alone.
    std::sort(slots.begin(), slots.end());
    EXPECT_EQ(slots, (std::vector<std::string>{"one", "two"}));
}

TEST_F(TerminalSaves, NewestFirst)
{
    write("older", "local std = vorn\n");
    write("newer", "local std = vorn\n");
    auto now = fs::file_time_type::clock::now();
    // The times are set by hand, an hour apart, so the order does not depend on the clock's
    // resolution.
    fs::last_write_time(dir_ / "older", now - std::chrono::hours(1));
    fs::last_write_time(dir_ / "newer", now);
    auto saves = list_saves(dir_.string());
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_EQ(saves[0].slot, "newer");
}

// Width counts columns, not bytes or characters: "中文" is six bytes and two characters but four
// columns, and "e" with a combining accent is one.
TEST(TerminalTextWidth, ColumnsOfCharacters)
{
    use_utf8_character_tables();
    struct Case {
        const char* text;
        int width;
    };
    const Case cases[] = {
        {"", 0},     {"abc", 3},    {"été", 3},      {"e\xcc\x81", 1},
        {"中文", 4}, {"Привет", 6}, {"\xff\xfe", 2}, // broken bytes count one each
    };
    for (const auto& c : cases)
        EXPECT_EQ(display_width(c.text), c.width) << c.text;
}
