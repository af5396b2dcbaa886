// The window player is a module that narvel loads only to play in a window:
// every other start leaves SDL2 and the libraries it needs unloaded, and a
// narvel without the module, or with one that cannot load, says so.
#include "support.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace narvel::test;

namespace {

const fs::path module_file = fs::path(NARVEL_BINARY).parent_path() / "narvel-gui.so";

class WindowPlayerModule : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!fs::exists(module_file))
            GTEST_SKIP() << "narvel is built without the window player";
        game = root.mkdir("game");
        root.write("game/main3.lua", "room { nam = 'main', dsc = 'A room.' }\n");
        saves = root.mkdir("saves");
    }

    // A copy of the program in a folder of its own, with `module` (when not
    // empty) as the module beside it.
    std::string lone_copy(const std::string& module = "")
    {
        std::string dir = root.mkdir("alone");
        fs::path copy = fs::path(dir) / "narvel";
        fs::copy_file(NARVEL_BINARY, copy);
        if (!module.empty())
            root.write("alone/narvel-gui.so", module);
        return copy.string();
    }

    TempDir root;
    std::string game, saves;
};

TEST_F(WindowPlayerModule, OtherFrontEndsDoNotLoadTheWindowLibraries)
{
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--json", "--savedir", saves, game}, {"--savedir", saves, game}}) {
        RunResult r = run_narvel(args, "look\n", "", {"LD_DEBUG=files"});
        ASSERT_NE(r.err.find("libstdc++"), std::string::npos) << "the loader told nothing: " << r.err;
        EXPECT_EQ(r.err.find("libSDL2"), std::string::npos) << args[0];
        EXPECT_EQ(r.err.find("narvel-gui.so"), std::string::npos) << args[0];
    }
}

TEST_F(WindowPlayerModule, WithoutTheModuleTheWindowIsRefused)
{
    RunResult r = run_program(lone_copy(), {"--gui", "--savedir", saves, game});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.err.find("narvel: this narvel was built without the window player"), std::string::npos) << r.err;
}

TEST_F(WindowPlayerModule, AModuleThatCannotLoadIsTold)
{
    RunResult r = run_program(lone_copy("not a library\n"), {"--gui", "--savedir", saves, game});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.err.find("narvel: the window player cannot be loaded: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("narvel-gui.so"), std::string::npos) << r.err;
}

} // namespace
