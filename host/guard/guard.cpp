#include "guard/guard.hpp"

#include "context/player.hpp"
#include "context/world.hpp"
#include "core/paths.hpp"
#include "lua/binding.hpp"

#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace narvel::guard {

namespace {

// ---------------------------------------------------------------------------
// The loader

// Sets the globals of the function on top of the stack to the value at `env`.
void set_env(lua_State* L, int env)
{
#if LUA_VERSION_NUM >= 502
    lua_pushvalue(L, env);
    lua_setupvalue(L, -2, 1);
#else
    luaL_checktype(L, env, LUA_TTABLE);
    lua_pushvalue(L, env);
    lua_setfenv(L, -2);
#endif
}

} // namespace

// Text only: the first byte is read here, in C, where no game code can change
// what it is, and the compiler is told to take text alone.
int load_text(lua_State* L, const char* text, size_t len, const char* chunkname)
{
    if (len > 0 && text[0] == LUA_SIGNATURE[0]) {
        lua_pushliteral(L, "attempt to load a binary chunk");
        return LUA_ERRSYNTAX;
    }
#if LUA_VERSION_NUM >= 502 || defined(LUA_JITLIBNAME)
    return luaL_loadbufferx(L, text, len, chunkname, "t");
#else
    return luaL_loadbuffer(L, text, len, chunkname);
#endif
}

namespace {

// narvel_compile(text, chunkname [, env]): the compiled function, or nil and
// the message.
int compile(lua_State* L)
{
    size_t len = 0;
    const char* text = luaL_checklstring(L, 1, &len);
    const char* name = luaL_optstring(L, 2, text);
    bool has_env = !lua_isnoneornil(L, 3);
    lua_settop(L, 3);
    int status = load_text(L, text, len, name);
    if (status != 0) {
        lua_pushnil(L);
        lua_insert(L, -2);
        return 2;
    }
    if (has_env)
        set_env(L, 3);
    return 1;
}

int refuse_exit(lua_State* L) { return luaL_error(L, "os.exit: a game cannot end narvel"); }

// ---------------------------------------------------------------------------
// Names of files

enum class Access { read, write };

// Where a name lives: the allowed folder it is below and the path below it.
struct Place {
    std::string root;
    std::string rel;
};

// The real path of an allowed folder, found once for the world: a folder
// that exists stays where it was found while the game runs. One that does not
// resolve is asked again the next time.
std::optional<std::string> real_root(lua_State* L, const std::string& folder)
{
    if (folder.empty())
        return std::nullopt;
    std::map<std::string, std::string>& known = lua::world(L).real_folders;
    auto it = known.find(folder);
    if (it != known.end())
        return it->second;
    auto real = paths::real_path(folder);
    if (real)
        known.emplace(folder, *real);
    return real;
}

// The place of a resolved name below one of the folders `access` allows.
std::optional<Place> below_roots(lua_State* L, const std::string& resolved, Access access)
{
    const Folders& f = lua::player(L).folders;
    const std::string* roots[] = {&f.save, &f.game, &f.vorn};
    size_t count = access == Access::write ? 2 : 3;
    // With no save folder at all nothing may change (a refused save folder
    // must not leave the game folder open either).
    if (access == Access::write && !real_root(L, f.save))
        return std::nullopt;
    for (size_t i = 0; i < count; ++i) {
        auto root = real_root(L, *roots[i]);
        if (!root)
            continue;
        if (auto rel = paths::relative_below(resolved, *root))
            return Place{*root, *rel};
    }
    return std::nullopt;
}

// The place of `name` itself, every link followed; nullopt when refused.
std::optional<Place> locate(lua_State* L, const std::string& name, Access access)
{
    auto resolved = paths::real_path(name);
    if (!resolved)
        return std::nullopt;
    return below_roots(L, *resolved, access);
}

// The place of the entry `name` names (a link is removed or renamed, not
// what it points to): its folder resolved, its last name kept.
std::optional<Place> locate_entry(lua_State* L, const std::string& name)
{
    size_t slash = name.find_last_of('/');
    std::string dir = slash == std::string::npos ? "." : name.substr(0, slash);
    std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
    if (dir.empty())
        dir = "/";
    if (last.empty() || last == "." || last == "..")
        return locate(L, name, Access::write);
    auto resolved = paths::real_path(dir);
    if (!resolved)
        return std::nullopt;
    std::string full = *resolved == "/" ? "/" + last : *resolved + "/" + last;
    return below_roots(L, full, Access::write);
}

// A name as the language takes one: a text, or a number as text.
bool name_at(lua_State* L, int idx, std::string& out)
{
    if (lua_type(L, idx) != LUA_TSTRING && lua_type(L, idx) != LUA_TNUMBER)
        return false;
    size_t len = 0;
    const char* s = lua_tolstring(L, idx, &len);
    out.assign(s, len);
    return true;
}

// Pushes "POSITION: Access denied (WHAT): NAMES" for lua_error.
void push_denial(lua_State* L, const char* what, int first, int second = 0)
{
    luaL_where(L, 1);
    lua_pushfstring(L, "Access denied (%s): ", what);
    lua_pushvalue(L, first);
    lua_tostring(L, -1);
    int parts = 3;
    if (second) {
        lua_pushliteral(L, ", ");
        lua_pushvalue(L, second);
        lua_tostring(L, -1);
        parts += 2;
    }
    lua_concat(L, parts);
}

// nil, "NAME: reason", errno, as the language's file functions answer.
int push_failure(lua_State* L, int name_idx, int error_number)
{
    lua_pushnil(L);
    lua_pushvalue(L, name_idx);
    lua_tostring(L, -1);
    lua_pushfstring(L, ": %s", std::strerror(error_number));
    lua_concat(L, 2);
    lua_pushinteger(L, error_number);
    return 3;
}

// ---------------------------------------------------------------------------
// Opening

// The C library's modes: r, w or a, then at most a "+" and a "b" ("rb+" too).
// The form handed on is the one every Lua takes.
std::optional<std::string> checked_mode(const std::string& mode)
{
    if (mode.empty() || std::strchr("rwa", mode[0]) == nullptr || mode.find('\0') != std::string::npos)
        return std::nullopt;
    std::string rest = mode.substr(1);
    if (rest != "" && rest != "+" && rest != "b" && rest != "+b" && rest != "b+")
        return std::nullopt;
    std::string out(1, mode[0]);
    if (rest.find('+') != std::string::npos)
        out += '+';
    if (rest.find('b') != std::string::npos)
        out += 'b';
    return out;
}

bool mode_writes(const std::string& mode) { return mode[0] != 'r' || mode.find('+') != std::string::npos; }

int open_flags(const std::string& mode)
{
    bool plus = mode.find('+') != std::string::npos;
    int flags = O_NOCTTY | O_NONBLOCK;
    switch (mode[0]) {
    case 'r': flags |= plus ? O_RDWR : O_RDONLY; break;
    case 'w': flags |= (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC; break;
    default: flags |= (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND; break;
    }
    return flags;
}

// Opens the place; a descriptor of a plain file or folder, or -1 with errno
// (a pipe, device or socket would block the host or was never a game's file).
int open_place(const Place& place, const std::string& mode)
{
    int fd = paths::open_beneath(place.root, place.rel, open_flags(mode), 0666);
    if (fd < 0)
        return -1;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !(S_ISREG(info.st_mode) || S_ISDIR(info.st_mode))) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

enum class Kind { open, lines, input, output };

// The language's own function (upvalue 1), given the file the descriptor
// holds instead of the name: the descriptor is the one the check opened, so
// nothing that changes on disk meanwhile changes which file it is.
// `first` is the index of the name; the arguments after it are passed on.
int call_on_descriptor(lua_State* L, int fd, int first, const char* mode)
{
    int top = lua_gettop(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_pushfstring(L, "/proc/self/fd/%d", fd);
    int nargs = 1;
    if (mode) {
        lua_pushstring(L, mode);
        ++nargs;
    }
    for (int i = first + 1 + (mode ? 1 : 0); i <= top; ++i) {
        lua_pushvalue(L, i);
        ++nargs;
    }
    int status = lua_pcall(L, nargs, LUA_MULTRET, 0);
    ::close(fd);
    if (status != 0)
        return lua_error(L);
    return lua_gettop(L) - top;
}

// What the C++ side decided about a name; plain data, so that raising a
// Lua error afterwards (a longjmp on some Luas) skips no destructor.
struct Decision {
    bool denied = false;
    int fd = -1;
    int error_number = 0;
};

Decision decide(lua_State* L, const char* name, size_t len, const char* mode, Access access)
{
    Decision d;
    auto place = locate(L, std::string(name, len), access);
    if (!place) {
        d.denied = true;
        return d;
    }
    d.fd = open_place(*place, mode);
    if (d.fd < 0)
        d.error_number = errno;
    return d;
}

int guarded_file(lua_State* L, Kind kind)
{
    if (lua_type(L, 1) != LUA_TSTRING && lua_type(L, 1) != LUA_TNUMBER) {
        if (kind == Kind::open)
            luaL_checkstring(L, 1);
        // A handle or nothing: the language's own function answers.
        int top = lua_gettop(L);
        lua_pushvalue(L, lua_upvalueindex(1));
        lua_insert(L, 1);
        lua_call(L, top, LUA_MULTRET);
        return lua_gettop(L);
    }
    char mode[4] = "r";
    if (kind == Kind::output)
        std::strcpy(mode, "w");
    if (kind == Kind::open && !lua_isnoneornil(L, 2)) {
        size_t mlen = 0;
        const char* m = luaL_checklstring(L, 2, &mlen);
        bool valid = false;
        {
            auto checked = checked_mode(std::string(m, mlen));
            if (checked) {
                valid = true;
                std::strncpy(mode, checked->c_str(), sizeof mode - 1);
            }
        }
        if (!valid)
            return luaL_argerror(L, 2, "invalid mode");
    }
    size_t len = 0;
    const char* name = lua_tolstring(L, 1, &len);
    Access access = mode_writes(mode) ? Access::write : Access::read;
    Decision d = decide(L, name, len, mode, access);
    if (d.denied) {
        const char* what = kind == Kind::output ? "output" : access == Access::write ? "write" : "read";
        push_denial(L, what, 1);
        return lua_error(L);
    }
    if (d.fd < 0) {
        if (kind == Kind::open)
            return push_failure(L, 1, d.error_number);
        return luaL_error(L, "%s: %s", lua_tostring(L, 1), std::strerror(d.error_number));
    }
    if (kind == Kind::open)
        return call_on_descriptor(L, d.fd, 1, mode);
    if (kind != Kind::lines)
        lua_settop(L, 1);
    return call_on_descriptor(L, d.fd, 1, nullptr);
}

int guarded_open(lua_State* L) { return guarded_file(L, Kind::open); }
int guarded_lines(lua_State* L) { return guarded_file(L, Kind::lines); }
int guarded_input(lua_State* L) { return guarded_file(L, Kind::input); }
int guarded_output(lua_State* L) { return guarded_file(L, Kind::output); }

} // namespace

namespace {

// Its address is the registry key that marks a state whose sandbox is in place.
const char sandbox_key = 0;

bool sandboxed(lua_State* L)
{
    lua_pushlightuserdata(L, const_cast<char*>(&sandbox_key));
    lua_rawget(L, LUA_REGISTRYINDEX);
    bool on = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    return on;
}

} // namespace

int open_for_reading(lua_State* L, const std::string& name, std::string& why)
{
    int fd = -1;
    if (!sandboxed(L)) {
        fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } else {
        auto place = locate(L, name, Access::read);
        if (!place) {
            why = "Access denied (read): " + name;
            return -1;
        }
        fd = paths::open_beneath(place->root, place->rel, O_RDONLY | O_NONBLOCK | O_NOCTTY, 0);
    }
    if (fd < 0) {
        why = name + ": " + std::strerror(errno);
        return -1;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        why = name + ": not a plain file";
        return -1;
    }
    return fd;
}

namespace {

// ---------------------------------------------------------------------------
// Removing and renaming

int guarded_remove(lua_State* L)
{
    luaL_checkstring(L, 1);
    std::string name;
    name_at(L, 1, name);
    int result;
    int error_number = 0;
    {
        auto place = locate_entry(L, name);
        if (!place) {
            result = -2;
        } else {
            result = paths::remove_beneath(place->root, place->rel);
            error_number = errno;
        }
    }
    std::string().swap(name);
    if (result == -2) {
        push_denial(L, "remove", 1);
        return lua_error(L);
    }
    if (result != 0)
        return push_failure(L, 1, error_number);
    lua_pushboolean(L, 1);
    return 1;
}

int guarded_rename(lua_State* L)
{
    luaL_checkstring(L, 1);
    luaL_checkstring(L, 2);
    std::string old_name, new_name;
    name_at(L, 1, old_name);
    name_at(L, 2, new_name);
    int result;
    int error_number = 0;
    {
        auto from = locate_entry(L, old_name);
        auto to = locate_entry(L, new_name);
        if (!from || !to) {
            result = -2;
        } else {
            result = paths::rename_beneath(from->root, from->rel, to->root, to->rel);
            error_number = errno;
        }
    }
    std::string().swap(old_name);
    std::string().swap(new_name);
    if (result == -2) {
        push_denial(L, "rename", 1, 2);
        return lua_error(L);
    }
    if (result != 0)
        return push_failure(L, 1, error_number);
    lua_pushboolean(L, 1);
    return 1;
}

// Replaces table[field] with fn, whose upvalue is the value there before.
void wrap_field(lua_State* L, const char* table, const char* field, lua_CFunction fn)
{
    lua_getglobal(L, table);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    lua_getfield(L, -1, field);
    lua_pushcclosure(L, fn, 1);
    lua_setfield(L, -2, field);
    lua_pop(L, 1);
}

// Loading chunks, modules and programs, in the terms of the guarded file
// functions and the text-only loader above.
const char sandbox_chunk[] = R"LUA(
local compile = ...
local type, tostring, error, select, pcall, print = type, tostring, error, select, pcall, print
local pairs, ipairs = pairs, ipairs
local rawget, rawset = rawget, rawset
local sub, gsub, gmatch = string.sub, string.gsub, string.gmatch
local concat = table.concat
local open, read = io.open, io.read
local file_methods = getmetatable(io.stdout).__index
local file_read, file_close = file_methods.read, file_methods.close

local function gather(chunk)
	if type(chunk) == "string" then return chunk end
	if type(chunk) ~= "function" then return nil, "bad argument #1 to 'load' (string expected)" end
	local parts = {}
	while true do
		local piece = chunk()
		if piece == nil or piece == "" then break end
		if type(piece) ~= "string" then return nil, "reader function must return a string" end
		parts[#parts + 1] = piece
	end
	return concat(parts)
end

local function load(chunk, name, _, env)
	local text, e = gather(chunk)
	if not text then return nil, e end
	if name == nil then name = type(chunk) == "string" and chunk or "=(load)" end
	return compile(text, name, env)
end

local function read_file(name)
	if name == nil then return read("*a") end
	local ok, f, e = pcall(open, name, "rb")
	if not ok then return nil, f end
	if not f then return nil, e end
	local text = file_read(f, "*a")
	file_close(f)
	if not text then return nil, "cannot read " .. tostring(name) end
	return text
end

local function loadfile(name, _, env)
	local text, e = read_file(name)
	if not text then return nil, e end
	-- as the language's own loader: a UTF-8 mark and a "#" line are skipped,
	-- the line kept so that lines count the same
	if sub(text, 1, 3) == "\239\187\191" then text = sub(text, 4) end
	if sub(text, 1, 1) == "#" then text = "--" .. text end
	return compile(text, "@" .. (name or "stdin"), env)
end

local function dofile(name)
	local f, e = loadfile(name)
	if not f then error(e, 2) end
	return f()
end

rawset(_G, "load", load)
if rawget(_G, "loadstring") then
	rawset(_G, "loadstring", function(s, name) return load(s, name) end)
end
rawset(_G, "loadfile", loadfile)
rawset(_G, "dofile", dofile)

-- Modules: Lua files along the search path, compiled as text; no native ones.
local pkg = rawget(_G, "package")
if type(pkg) == "table" then
	local searchers = pkg.searchers or pkg.loaders
	local function search_lua(modname)
		local file = gsub(modname, "%.", "/")
		local tried = {}
		for template in gmatch(tostring(pkg.path), "[^;]+") do
			local path = gsub(template, "%?", file)
			local ok, f = pcall(open, path, "rb")
			if ok and f then
				file_close(f)
				local chunk, e = loadfile(path)
				if not chunk then
					error("error loading module '" .. modname .. "' from file '" .. path .. "':\n\t" .. tostring(e), 0)
				end
				return chunk, path
			end
			tried[#tried + 1] = "\n\tno file '" .. path .. "'"
		end
		return concat(tried)
	end
	if type(searchers) == "table" then
		for i = #searchers, 3, -1 do searchers[i] = nil end
		searchers[2] = search_lua
	end
	pkg.cpath = ""
	pkg.loadlib = nil
	-- LuaJIT's foreign function interface reads and writes any memory, and
	-- its jit.* modules reach the compiler's insides
	for _, list in ipairs { pkg.preload, pkg.loaded } do
		if type(list) == "table" then
			for name in pairs(list) do
				if name == "ffi" or (type(name) == "string" and sub(name, 1, 4) == "jit.") then list[name] = nil end
			end
		end
	end
end

-- Programs and temporary files.
local function refuse(what)
	return function(command)
		if command == nil then
			print("Warning: trying to do " .. what)
		else
			print("Warning: trying to do " .. what .. ": " .. tostring(command))
		end
	end
end
os.execute = refuse "os.execute"
io.popen = refuse "io.popen"
os.tmpname = function() print "Warning: trying to do os.tmpname" end
io.tmpfile = function() print "Warning: trying to do io.tmpfile" end
)LUA";

// Finalizers that game code sets run while the interpreter allows no hook,
// so no step limit could stop one that never ends. They are kept out of the
// collector: it only notes which object is gone, and the host runs the
// object's __gc afterwards as a call of its own, under the watchdog.
// Answers the function that runs what the collector noted.
const char finalizers_chunk[] = R"LUA(
local rawget, rawset, type, pcall, error = rawget, rawset, type, pcall, error
local real_setmetatable, real_getmetatable = setmetatable, getmetatable
local raw_getmetatable = debug and debug.getmetatable or getmetatable
-- What the collector noted, in `due.pending`; the host looks there before it
-- calls the runner.
local due = { pending = {} }
local runners = {}

-- Tables (the languages where they take __gc): a sentinel of the host's,
-- held weakly by the object, is collected with it and finalized instead.
if _VERSION ~= "Lua 5.1" then
	local sentinel_mt = { __gc = function(s)
		local pending = due.pending
		pending[#pending + 1] = s
	end }
	local watched = real_setmetatable({}, { __mode = "k" })
	setmetatable = function(t, mt)
		if type(t) == "table" and type(mt) == "table" and rawget(mt, "__gc") ~= nil then
			local gc = rawget(mt, "__gc")
			rawset(mt, "__gc", nil)
			local ok, r = pcall(real_setmetatable, t, mt)
			rawset(mt, "__gc", gc)
			if not ok then error(r, 2) end
			watched[t] = real_setmetatable({ t }, sentinel_mt)
			return t
		end
		return real_setmetatable(t, mt)
	end
	runners.table = function(s)
		local t = s[1]
		local mt = raw_getmetatable(t)
		local gc = type(mt) == "table" and rawget(mt, "__gc")
		if type(gc) == "function" then pcall(gc, t) end
	end
end

-- Userdata of newproxy: game code sees a stand-in metatable; its __gc is
-- kept aside, and the real one is the host's.
local real_newproxy = rawget(_G, "newproxy")
if real_newproxy then
	local gc_of = real_setmetatable({}, { __mode = "k" })
	local function noted(u)
		local pending = due.pending
		pending[#pending + 1] = { u, proxy = true }
	end
	newproxy = function(arg)
		if arg ~= true then return real_newproxy(arg) end
		local u = real_newproxy(true)
		local mt = real_getmetatable(u)
		local shown
		shown = real_setmetatable({}, {
			__index = function(_, k)
				if k == "__gc" then return gc_of[shown] end
				return mt[k]
			end,
			__newindex = function(_, k, v)
				if k == "__gc" then gc_of[shown] = v else rawset(mt, k, v) end
			end,
		})
		rawset(mt, "__gc", noted)
		rawset(mt, "__metatable", shown)
		return u
	end
	runners.proxy = function(s)
		local u = s[1]
		local shown = real_getmetatable(u)
		local gc = shown and gc_of[shown]
		if type(gc) == "function" then pcall(gc, u) end
	end
end

return function()
	while due.pending[1] ~= nil do
		local list = due.pending
		due.pending = {}
		for i = 1, #list do
			local s = list[i]
			local run = s.proxy and runners.proxy or runners.table
			if run then run(s) end
		end
	end
end, due
)LUA";

// Its address is the registry key of the table whose `pending` lists the
// finalizers due.
const char finalizers_due_key = 0;

} // namespace

int install_finalizers(lua_State* L)
{
    int top = lua_gettop(L);
    if (luaL_loadbuffer(L, finalizers_chunk, sizeof finalizers_chunk - 1, "=boot/finalizers") != 0 ||
        lua_pcall(L, 0, 2, 0) != 0 || !lua_isfunction(L, -2) || !lua_istable(L, -1)) {
        lua_settop(L, top);
        return LUA_NOREF;
    }
    lua_pushlightuserdata(L, const_cast<char*>(&finalizers_due_key));
    lua_insert(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
    return luaL_ref(L, LUA_REGISTRYINDEX);
}

bool finalizers_due(lua_State* L)
{
    int top = lua_gettop(L);
    lua_pushlightuserdata(L, const_cast<char*>(&finalizers_due_key));
    lua_rawget(L, LUA_REGISTRYINDEX);
    bool due = true;
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "pending");
        if (lua_istable(L, -1)) {
            lua_rawgeti(L, -1, 1);
            due = !lua_isnil(L, -1);
        }
    }
    lua_settop(L, top);
    return due;
}

void register_always(lua_State* L)
{
    lua_pushcfunction(L, compile);
    lua_setglobal(L, "narvel_compile");
    lua_getglobal(L, "os");
    if (lua_istable(L, -1)) {
        lua_pushcfunction(L, refuse_exit);
        lua_setfield(L, -2, "exit");
    }
    lua_pop(L, 1);
}

bool install_sandbox(lua_State* L)
{
    lua_pushlightuserdata(L, const_cast<char*>(&sandbox_key));
    lua_pushboolean(L, 1);
    lua_rawset(L, LUA_REGISTRYINDEX);
    // The host's standard input carries the player's commands (or the
    // protocol): a game that read it would steal them or wait for them.
    // Its standard input is empty instead.
    lua_getglobal(L, "io");
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "open");
        lua_pushliteral(L, "/dev/null");
        lua_pushliteral(L, "r");
        if (lua_pcall(L, 2, 1, 0) == 0 && lua_isuserdata(L, -1)) {
            lua_pushvalue(L, -1);
            lua_setfield(L, -3, "stdin");
            lua_getfield(L, -2, "input");
            lua_insert(L, -2);
            lua_pcall(L, 1, 0, 0);
        } else {
            lua_pop(L, 1);
        }
    }
    lua_pop(L, 1);
    wrap_field(L, "io", "open", guarded_open);
    wrap_field(L, "io", "lines", guarded_lines);
    wrap_field(L, "io", "input", guarded_input);
    wrap_field(L, "io", "output", guarded_output);
    wrap_field(L, "os", "remove", guarded_remove);
    wrap_field(L, "os", "rename", guarded_rename);
    int top = lua_gettop(L);
    bool ok = luaL_loadbuffer(L, sandbox_chunk, sizeof sandbox_chunk - 1, "=boot/sandbox") == 0;
    if (ok) {
        lua_pushcfunction(L, compile);
        ok = lua_pcall(L, 1, 0, 0) == 0;
    }
    lua_settop(L, top);
    return ok;
}

} // namespace narvel::guard
