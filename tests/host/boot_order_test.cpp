// The boot scripts call the runtime in the order it expects: core, bridge
// files, init, the main file, the world's initialisation, then "look".
#include "support.hpp"

#include <gtest/gtest.h>

namespace narvel::test {

namespace {

// A runtime that only logs what is done to it; "look" answers the log.
const char* logging_core = R"LUA(
steps = { "core" }
local function log(s) steps[#steps + 1] = s end
vorn = setmetatable({}, { __call = function(_, name)
	return { __ini = function() log("__ini " .. name) end }
end })
function vorn:init()
	log("init")
	iface = { cmd = function(_, t) log(t); return table.concat(steps, ","), true end }
end
game = { ini = function() log("game:ini") end }
)LUA";

struct BootCase {
    const char* generation;
    const char* main_file;
    const char* expected;
};

TEST(BootOrder, BothGenerations)
{
    std::vector<BootCase> cases = {
        {"vorn3", "main3.lua", "core,gui,paths,sound,timer,init,main,__ini game,look"},
        {"vorn2", "main.lua", "core,gui,paths,sound,timer,init,main,game:ini,look"},
    };
    for (const auto& c : cases) {
        TempDir root;
        std::string dir = std::string("vorn/") + c.generation;
        root.write(dir + "/vorn.lua", logging_core);
        // sprites.lua is left out: a missing bridge file is skipped.
        for (const char* bridge : {"gui", "paths", "sound", "timer"})
            root.write(dir + "/ext/" + bridge + ".lua", std::string("steps[#steps + 1] = '") + bridge + "'\n");
        root.write(std::string("game/") + c.main_file, "steps[#steps + 1] = 'main'\n");
        RunResult r = run_narvel({"--json", "--vorn", root.path() + "/vorn", "--savedir", root.path() + "/s",
                                  root.path() + "/game"});
        ASSERT_EQ(r.exit_code, 0) << r.err;
        auto lines = r.lines();
        ASSERT_FALSE(lines.empty()) << r.err;
        EXPECT_EQ(lines[0]["text"], c.expected) << c.generation << " " << lines[0].dump();
    }
}

TEST(BootOrder, GameFolderIsTheWorkingFolderAndModulesAreFound)
{
    TempDir root;
    root.write("vorn/vorn3/vorn.lua", logging_core);
    root.write("vorn/vorn3/helper.lua", "return 'from vorn3'");
    root.write("game/mine.lua", "return 'from the game'");
    root.write("game/data.txt", "file in the game folder");
    root.write("game/main3.lua",
               "local f = io.open('data.txt'); local text = f:read('*a'); f:close()\n"
               "local a, b = require 'helper', require 'mine'\n"
               "function iface:cmd() return text .. '|' .. a .. '|' .. b, true end\n");
    RunResult r = run_narvel({"--json", "--vorn", root.path() + "/vorn", "--savedir", root.path() + "/s",
                              root.path() + "/game"},
                             "", root.path());
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.lines().at(0)["text"], "file in the game folder|from vorn3|from the game");
}

} // namespace

} // namespace narvel::test
