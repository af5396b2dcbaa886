#include "engine/runtime_output.hpp"

#include "lua/binding.hpp"

namespace narvel {

namespace {

// Runs with the handle to use; print keeps the language's own form (tabs
// between the values, a line break at the end) and never fails the game,
// even when the game has closed the handle.
const char redirect_chunk[] = R"LUA(
local handle, with_stderr = ...
local tostring, select, pcall = tostring, select, pcall
local concat = table.concat
io.output(handle)
io.stdout = handle
if with_stderr then
	io.stderr = handle
end
print = function(...)
	local parts = {}
	for i = 1, select("#", ...) do
		parts[i] = tostring((select(i, ...)))
	end
	pcall(handle.write, handle, concat(parts, "\t"), "\n")
end
)LUA";

const char open_chunk[] = R"LUA(
local file = ...
local handle, why = io.open(file, "a")
if not handle then
	return nil, why
end
handle:setvbuf("line")
return handle
)LUA";

// Pushes the handle of the target, or answers why it cannot.
std::optional<std::string> push_handle(lua_State* L, const RuntimeOutput& target)
{
    if (target.kind == RuntimeOutput::Kind::process_stderr) {
        lua_getglobal(L, "io");
        lua_getfield(L, -1, "stderr");
        lua_remove(L, -2);
        return std::nullopt;
    }
    if (luaL_loadbuffer(L, open_chunk, sizeof open_chunk - 1, "=runtime output") != 0)
        return lua::to_text(L, -1);
    lua::push(L, target.file);
    if (lua_pcall(L, 1, 2, 0) != 0)
        return lua::to_text(L, -1);
    if (lua_isnil(L, -2))
        return target.file + ": " + lua::to_text(L, -1);
    lua_pop(L, 1);
    return std::nullopt;
}

} // namespace

std::optional<std::string> redirect_runtime_output(lua_State* L, const RuntimeOutput& target)
{
    if (target.kind == RuntimeOutput::Kind::process_stdout)
        return std::nullopt;
    int base = lua_gettop(L);
    if (auto why = push_handle(L, target)) {
        lua_settop(L, base);
        return why;
    }
    std::optional<std::string> error;
    if (luaL_loadbuffer(L, redirect_chunk, sizeof redirect_chunk - 1, "=runtime output") != 0) {
        error = lua::to_text(L, -1);
    } else {
        lua_insert(L, -2);
        lua_pushboolean(L, target.with_stderr);
        if (lua_pcall(L, 2, 0, 0) != 0)
            error = lua::to_text(L, -1);
    }
    lua_settop(L, base);
    return error;
}

} // namespace narvel
