// --seed takes a whole number in decimal, 0 to 18446744073709551615: a value
// outside that range, negative or blank is refused rather than turned into
// another seed, and leading zeros do not make it octal.
#include "support.hpp"

#include <gtest/gtest.h>

namespace narvel::test {

namespace {

class SeedOption : public ::testing::Test {
protected:
    void SetUp() override
    {
        game_ = root_.mkdir("game");
        root_.write("game/main3.lua", "room { nam = 'main', dsc = 'A room.' }\n"
                                      "narvel.draw = function() return narvel_random(1000000000) end\n");
    }

    RunResult run(const std::string& seed)
    {
        return run_narvel(
            {"--json", "--seed", seed, "--vorn", real_vorn_dir(), "--savedir", root_.path() + "/saves", game_},
            "{\"query\": \"draw\"}\n");
    }

    json draw(const std::string& seed)
    {
        RunResult r = run(seed);
        EXPECT_EQ(r.exit_code, 0) << seed << ": " << r.err;
        auto lines = r.lines();
        return lines.size() == 2 ? lines[1]["result"] : json();
    }

    TempDir root_;
    std::string game_;
};

TEST_F(SeedOption, OnlyDecimalWholeNumbersInRange)
{
    for (const char* bad :
         {"-1", "99999999999999999999", "18446744073709551616", "", " 5", "5 ", "+5", "0x10", "1e3", "abc"}) {
        RunResult r = run(bad);
        EXPECT_EQ(r.exit_code, 2) << "'" << bad << "'";
        EXPECT_NE(r.err.find("--seed"), std::string::npos) << "'" << bad << "': " << r.err;
        EXPECT_TRUE(r.out.empty()) << "'" << bad << "': " << r.out;
    }
}

TEST_F(SeedOption, LeadingZerosAndTheLargestSeed)
{
    EXPECT_EQ(draw("010"), draw("10"));
    EXPECT_NE(draw("010"), draw("8"));
    json largest = draw("18446744073709551615");
    EXPECT_TRUE(largest.is_array()) << largest;
    EXPECT_EQ(largest, draw("18446744073709551615"));
    EXPECT_NE(largest, draw("18446744073709551614"));
}

} // namespace

} // namespace narvel::test
