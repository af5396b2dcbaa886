// The boot scripts call the runtime in the order it expects: core, bridge
// files, init, the main file, the world's initialisation, then "look".
#include "support.hpp"

#include "lua/lua.hpp"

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

// One runtime generation: its folder under vorn/, the main file that goes with it, and the exact
// comma-joined log that a correct boot leaves behind.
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
        RunResult r = run_narvel(
            {"--json", "--vorn", root.path() + "/vorn", "--savedir", root.path() + "/s", root.path() + "/game"});
        ASSERT_EQ(r.exit_code, 0) << r.err;
        auto lines = r.lines();
        ASSERT_FALSE(lines.empty()) << r.err;
        EXPECT_EQ(lines[0]["text"], c.expected) << c.generation << " " << lines[0].dump();
    }
}

// `code` compiled and dumped by the Lua narvel is built with.
std::string bytecode_of(const std::string& code)
{
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    // The stack becomes the string table, string.dump, then the compiled chunk as its one
    // argument. The call replaces the last two with the dump.
    lua_getglobal(L, "string");
    lua_getfield(L, -1, "dump");
    EXPECT_EQ(luaL_loadstring(L, code.c_str()), 0);
    EXPECT_EQ(lua_pcall(L, 1, 1, 0), 0);
    // Bytecode holds zero bytes, so the length has to come from Lua. The copy is made before
    // lua_close, which frees the memory s points to.
    size_t len = 0;
    const char* s = lua_tolstring(L, -1, &len);
    std::string dumped(s, len);
    lua_close(L);
    return dumped;
}

// A game's main file runs only as source text: a precompiled one could crash
// the interpreter or step outside it. A "#!" first line is skipped, keeping
// the line numbers.
TEST(BootOrder, MainFileRunsAsSourceTextOnly)
{
    const std::string step = "steps[#steps + 1] = 'main'\n";
    struct Case {
        std::string main;
        std::string text_or_error;
        bool runs;
        int exit_code; // 1: the main file is no source text, the game cannot run
    };
    std::vector<Case> cases = {
        {bytecode_of(step), "precompiled", false, 1},
        {"#!/usr/bin/env narvel\n" + step + "error('line three')\n", ":3: line three", false, 0},
        {"\xEF\xBB\xBF" + step, "core,init,main", true, 0},
    };
    for (const char* generation : {"vorn3", "vorn2"}) {
        bool v3 = std::string(generation) == "vorn3";
        for (const auto& c : cases) {
            TempDir root;
            root.write(std::string("vorn/") + generation + "/vorn.lua", logging_core);
            root.write(std::string("game/") + (v3 ? "main3.lua" : "main.lua"), c.main);
            RunResult r = run_narvel(
                {"--json", "--vorn", root.path() + "/vorn", "--savedir", root.path() + "/s", root.path() + "/game"});
            ASSERT_EQ(r.exit_code, c.exit_code) << r.err;
            json first = r.lines().at(0);
            if (c.runs) {
                EXPECT_EQ(first["text"].get<std::string>().substr(0, c.text_or_error.size()), c.text_or_error)
                    << generation << " " << first.dump();
            } else {
                ASSERT_TRUE(first.contains("error")) << generation << " " << first.dump();
                EXPECT_NE(first["error"].get<std::string>().find(c.text_or_error), std::string::npos)
                    << generation << " " << first.dump();
                EXPECT_TRUE(first["text"].is_null()) << generation << " " << first.dump();
            }
        }
    }
}

TEST(BootOrder, GameFolderIsTheWorkingFolderAndModulesAreFound)
{
    TempDir root;
    root.write("vorn/vorn3/vorn.lua", logging_core);
    root.write("vorn/vorn3/helper.lua", "return 'from vorn3'");
    root.write("game/mine.lua", "return 'from the game'");
    root.write("game/data.txt", "file in the game folder");
    root.write("game/main3.lua", "local f = io.open('data.txt'); local text = f:read('*a'); f:close()\n"
                                 "local a, b = require 'helper', require 'mine'\n"
                                 "function iface:cmd() return text .. '|' .. a .. '|' .. b, true end\n");
    RunResult r =
        run_narvel({"--json", "--vorn", root.path() + "/vorn", "--savedir", root.path() + "/s", root.path() + "/game"},
                   "", root.path());
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.lines().at(0)["text"], "file in the game folder|from vorn3|from the game");
}

} // namespace

} // namespace narvel::test
