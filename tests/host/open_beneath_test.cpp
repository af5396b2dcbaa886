// Opening, removing and renaming below a folder, whatever the links inside it
// say, and names too long to resolve.
#include "support.hpp"

#include "core/paths.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace narvel::test {

namespace {

namespace fs = std::filesystem;

// Each test runs with openat2 and with the walk kept for kernels without it.
class Beneath : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        paths::prefer_openat2(GetParam());
        root_ = paths::real_path(dir_.mkdir("root")).value();
        outside_ = paths::real_path(dir_.mkdir("outside")).value();
        dir_.write("outside/victim.txt", "precious");
        dir_.write("root/inner/file.txt", "inside");
        fs::create_symlink(outside_, root_ + "/out");
        fs::create_symlink("inner", root_ + "/near");
        fs::create_symlink("../outside/victim.txt", root_ + "/up");
    }

    void TearDown() override { paths::prefer_openat2(true); }

    std::string read(const std::string& path)
    {
        std::ifstream in(path);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }

    TempDir dir_;
    std::string root_;
    std::string outside_;
};

TEST_P(Beneath, OpensOnlyWhatLiesBelowTheFolder)
{
    struct Case {
        const char* rel;
        int flags;
        bool opens;
    };
    const Case cases[] = {
        {"inner/file.txt", O_RDONLY, true},
        // a link that stays inside: openat2 follows it, the walk follows no
        // link at all (the sandbox hands it resolved names, which hold none)
        {"near/file.txt", O_RDONLY, GetParam()},
        {"inner/new.txt", O_WRONLY | O_CREAT, true},
        {"out/victim.txt", O_RDONLY, false}, // an absolute link out
        {"out/new.txt", O_WRONLY | O_CREAT, false},
        {"up", O_WRONLY | O_APPEND, false}, // a relative link that climbs out
        {"../outside/victim.txt", O_RDONLY, false},
        {"inner/../../outside/victim.txt", O_RDONLY, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rel);
        int fd = paths::open_beneath(root_, c.rel, c.flags, 0644);
        EXPECT_EQ(fd >= 0, c.opens);
        if (fd >= 0)
            close(fd);
    }
    EXPECT_EQ(read(outside_ + "/victim.txt"), "precious");
    EXPECT_FALSE(fs::exists(outside_ + "/new.txt"));
}

TEST_P(Beneath, ALinkSwappedInAfterTheCheckLeadsNowhere)
{
    // The name was checked while "flip" was a folder inside; now it leads out.
    fs::create_directory(root_ + "/flip");
    auto rel = paths::relative_below(paths::real_path(root_ + "/flip/new.txt").value(), root_).value();
    fs::remove(root_ + "/flip");
    fs::create_symlink(outside_, root_ + "/flip");
    int fd = paths::open_beneath(root_, rel, O_WRONLY | O_CREAT, 0644);
    EXPECT_LT(fd, 0);
    EXPECT_FALSE(fs::exists(outside_ + "/new.txt"));
}

TEST_P(Beneath, RemoveAndRenameActOnTheEntryNotItsTarget)
{
    ASSERT_EQ(paths::remove_beneath(root_, "out"), 0); // the link goes, the folder stays
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(root_ + "/out")));
    EXPECT_EQ(read(outside_ + "/victim.txt"), "precious");
    EXPECT_NE(paths::remove_beneath(root_, "up/../victim.txt"), 0);
    EXPECT_EQ(paths::rename_beneath(root_, "inner/file.txt", root_, "moved.txt"), 0);
    EXPECT_EQ(read(root_ + "/moved.txt"), "inside");
    EXPECT_NE(paths::rename_beneath(root_, "moved.txt", root_, "near/../../outside/stolen.txt"), 0);
    EXPECT_FALSE(fs::exists(outside_ + "/stolen.txt"));
}

TEST_P(Beneath, ANameTooLongToLookUpHasNoCanonicalForm)
{
    // 20 folders of 250 characters, made by descriptor (their paths are too
    // long to name); "s1" leads to the tenth, "s2" there to the twentieth,
    // "L" there out. Each link is short; what they stand for is not.
    auto name = [](int i) { return std::string(250, static_cast<char>('a' + i)); };
    std::string first, second;
    for (int i = 0; i < 10; ++i)
        first += (i ? "/" : "") + name(i);
    for (int i = 10; i < 20; ++i)
        second += (i > 10 ? "/" : "") + name(i);
    int fd = open(root_.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(symlinkat(first.c_str(), fd, "s1"), 0);
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(mkdirat(fd, name(i).c_str(), 0755), 0);
        int next = openat(fd, name(i).c_str(), O_RDONLY | O_DIRECTORY);
        close(fd);
        fd = next;
        ASSERT_GE(fd, 0);
        if (i == 9)
            ASSERT_EQ(symlinkat(second.c_str(), fd, "s2"), 0);
    }
    ASSERT_EQ(symlinkat(outside_.c_str(), fd, "L"), 0);
    close(fd);
    EXPECT_EQ(paths::real_path(root_ + "/s1/s2/L/victim.txt"), std::nullopt);
    EXPECT_EQ(paths::real_path(root_ + "/s1/s2/L/new.txt"), std::nullopt);
    // short enough, it resolves as ever
    EXPECT_EQ(paths::real_path(root_ + "/s1"), root_ + "/" + first);
}

INSTANTIATE_TEST_SUITE_P(Kernel, Beneath, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "openat2" : "walk"; });

} // namespace

} // namespace narvel::test
