// narvel_realpath and narvel_readdir behind the bindings.
#include "support.hpp"

#include "core/paths.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace narvel::test {

namespace {

namespace fs = std::filesystem;

// Builds a small tree with one link of each kind: absolute, relative, one that climbs with "..",
// and one that points to itself.
class RealPath : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The base is resolved first, so expected results built from it hold even when the
        // temporary folder lies behind a link.
        base_ = fs::canonical(root_.path()).string();
        root_.write("dir/file.txt", "x");
        root_.mkdir("dir/sub");
        fs::create_symlink(base_ + "/dir", base_ + "/link");
        fs::create_symlink("dir/sub", base_ + "/rel");
        // A relative target counts from the folder holding the link: from dir/sub, "../../dir"
        // leads back to dir.
        fs::create_symlink("../../dir", base_ + "/dir/sub/up");
        fs::create_symlink(base_ + "/loop", base_ + "/loop");
    }
    TempDir root_;
    std::string base_;
};

TEST_F(RealPath, Cases)
{
    struct Case {
        std::string in;
        std::optional<std::string> out;
    };
    // Links are followed before ".." is applied: "rel" stands for dir/sub, so "rel/.." is dir,
    // where folding the text alone would give the base folder. In a tail that does not exist there
    // are no links to follow, so it is folded as text. The NUL cases pass a length because a plain
    // literal would end at the NUL.
    std::vector<Case> cases = {
        {base_ + "/dir/file.txt", base_ + "/dir/file.txt"},
        {base_ + "/dir/", base_ + "/dir"},
        {base_ + "//dir/./sub/../file.txt", base_ + "/dir/file.txt"},
        {base_ + "/dir/new-save", base_ + "/dir/new-save"},           // does not exist yet
        {base_ + "/dir/new/deeper/../save", base_ + "/dir/new/save"}, // missing tail folded
        {base_ + "/link/file.txt", base_ + "/dir/file.txt"},          // absolute link
        {base_ + "/rel/../file.txt", base_ + "/dir/file.txt"},        // ".." after a link
        {base_ + "/link/sub/up/file.txt", base_ + "/dir/file.txt"},   // relative link with ".."
        {base_ + "/link/not-yet", base_ + "/dir/not-yet"},            // link, then missing
        {"/", "/"},
        {"/..", "/"},
        {"/../../..", "/"},
        {"/../tmp/..", "/"},
        {base_ + "/dir/file.txt/below", std::nullopt}, // below a plain file
        {base_ + "/loop/x", std::nullopt},             // link loop
        {"", std::nullopt},
        {base_ + "/dir/file.txt" + std::string("\0/x", 3), std::nullopt}, // NUL: never the part before it
        {base_ + "/dir" + std::string("\0", 1), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(paths::real_path(c.in), c.out) << c.in;
}

TEST_F(RealPath, RelativeNamesStartAtTheWorkingFolder)
{
    std::string old = fs::current_path().string();
    ASSERT_EQ(chdir((base_ + "/dir").c_str()), 0);
    auto a = paths::real_path("file.txt");
    auto b = paths::real_path("../link/sub/../save");
    // The working folder belongs to the whole process, so it is put back before the results are
    // checked.
    ASSERT_EQ(chdir(old.c_str()), 0);
    EXPECT_EQ(a, base_ + "/dir/file.txt");
    EXPECT_EQ(b, base_ + "/dir/save");
}

TEST_F(RealPath, ReadDirListsSortedEntriesOrFails)
{
    root_.write("list/b", "");
    // Written after "b", so the expected order cannot simply be that of creation.
    root_.write("list/a", "");
    root_.mkdir("list/c");
    EXPECT_EQ(paths::read_dir(base_ + "/list"), (std::vector<std::string>{"a", "b", "c"}));
    // Failure is nullopt, which callers can tell apart from the empty list of an empty folder.
    EXPECT_EQ(paths::read_dir(base_ + "/nothing"), std::nullopt);
    EXPECT_EQ(paths::read_dir(base_ + "/dir/file.txt"), std::nullopt);
    // Cut at the NUL, this name would be the existing folder and would list it.
    EXPECT_EQ(paths::read_dir(base_ + "/list" + std::string("\0/c", 3)), std::nullopt);
}

} // namespace

} // namespace narvel::test
