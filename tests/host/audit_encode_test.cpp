// --encode reports what it cannot do: a file it could not write in full
// (even when the failure only shows as the last buffered bytes go out), and
// a folder given as the file to encode.
#include "support.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace narvel::test {

namespace {

TEST(Encode, AFullDeviceIsAFailure)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    TempDir root;
    std::string plain = root.write("script.lua", "return 1\n");
    RunResult r = run_narvel({"--encode", plain, "/dev/full"});
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_NE(r.err.find("cannot write /dev/full"), std::string::npos) << r.err;
}

} // namespace

} // namespace narvel::test

namespace narvel::test {

namespace {

TEST(Encode, AFolderIsNoFileToEncode)
{
    TempDir root;
    root.mkdir("folder");
    RunResult r = run_narvel({"--encode", root.path() + "/folder", root.path() + "/out.enc"});
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_NE(r.err.find("folder"), std::string::npos) << r.err;
}

} // namespace

} // namespace narvel::test
