// The players a person plays in are modules that narvel loads only to play
// in them: the JSON and batch front-ends leave the terminal's libraries
// (libedit, libchafa) and the window's (SDL2) unloaded, and a narvel without
// the window's module, or with one that cannot load, says so.
#include "support.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace narvel::test;

namespace {

const fs::path module_file = fs::path(NARVEL_BINARY).parent_path() / "narvel-gui.so";

class PlayerModules : public ::testing::Test {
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

TEST_F(PlayerModules, TheProtocolAndBatchLoadNoPlayer)
{
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--json", "--savedir", saves, game}, {"--savedir", saves, game}}) {
        RunResult r = run_narvel(args, "look\n", "", {"LD_DEBUG=files"});
        ASSERT_NE(r.err.find("libstdc++"), std::string::npos) << "the loader told nothing: " << r.err;
        for (const char* library : {"libSDL2", "narvel-gui.so", "libedit", "libchafa", "narvel-terminal.so"})
            EXPECT_EQ(r.err.find(library), std::string::npos) << args[0] << " loaded " << library;
    }
}

TEST_F(PlayerModules, WithoutItsModuleTheWindowIsRefused)
{
    RunResult r = run_program(lone_copy(), {"--gui", "--savedir", saves, game});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.err.find("narvel: this narvel was built without the window player"), std::string::npos) << r.err;
}

TEST_F(PlayerModules, AModuleThatCannotLoadIsTold)
{
    RunResult r = run_program(lone_copy("not a library\n"), {"--gui", "--savedir", saves, game});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.err.find("narvel: the window player cannot be loaded: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("narvel-gui.so"), std::string::npos) << r.err;
}

} // namespace
