// The byte scans of the vorn3 text formatter (vorn/vorn3/core/text.lua), done
// natively because they are most of a command's time when run as Lua string
// calls. Each function keeps the contract of the Lua function of the same name
// in that file, which stays as the fallback; the runtime picks these up when
// the host defines them:
//
//   narvel_text_layout(s, space)           blanks, "^" and "\^" settled; nil when
//                                          `space` is no text or holds a "%" (gsub
//                                          replacement syntax, left to the Lua version)
//   narvel_text_find_unescaped(s, set, from)  first unescaped byte of `set`
//   narvel_text_top_level(s)               the bytes outside nested groups
//   narvel_text_for_each_xref(s, fn, tostr)        innermost groups through fn
//   narvel_text_for_each_xref_outer(s, fn, tostr)  outermost groups through fn;
//                                          a second result true when a "{" is unpaired
//   narvel_text_hide_refs(s, refs, delim)  references of innermost groups into refs
//
// Results of fn that are not texts go through `tostr` (the namespace's), as
// the Lua version turns every result into text. Lua errors may be raised from
// fn while a luaL_Buffer is open, so no C++ object with a destructor is alive
// across a call into Lua.
#include "api/api.hpp"
#include "lua/binding.hpp"

#include <cstdio>
#include <cstring>
#include <string>

namespace narvel::api {

namespace {

constexpr char backslash = '\\';
constexpr char open_brace = '{';
constexpr char close_brace = '}';

bool is_brace_or_escape(char c) { return c == backslash || c == open_brace || c == close_brace; }

// The position of the next backslash or brace at or after i, or len.
size_t next_mark(const char* s, size_t len, size_t i)
{
    while (i < len && !is_brace_or_escape(s[i]))
        ++i;
    return i;
}

// The position of the next brace at or after i that no backslash escapes, or
// len or more.
size_t next_brace(const char* s, size_t len, size_t i)
{
    for (i = next_mark(s, len, i); i < len && s[i] == backslash; i = next_mark(s, len, i + 2)) {
    }
    return i;
}

const char* checked_text(lua_State* L, int idx, size_t* len)
{
    if (lua_type(L, idx) != LUA_TSTRING)
        luaL_argerror(L, idx, "text expected");
    return lua_tolstring(L, idx, len);
}

// Adds what fn gave for the group to the buffer: the group itself
// for nothing or false, a text as it is, anything else through tostr.
void add_replacement(lua_State* L, luaL_Buffer* b, int fn, int tostr, const char* group, size_t size)
{
    lua_pushvalue(L, fn);
    lua_pushlstring(L, group, size);
    lua_call(L, 1, 1);
    if (lua_isnil(L, -1) || (lua_isboolean(L, -1) && !lua_toboolean(L, -1))) {
        lua_pop(L, 1);
        luaL_addlstring(b, group, size);
        return;
    }
    if (lua_type(L, -1) != LUA_TSTRING) {
        lua_pushvalue(L, tostr);
        lua_insert(L, -2);
        lua_call(L, 1, 1);
    }
    luaL_addvalue(b);
}

// ---------------------------------------------------------------------------
// Layout: a run of blanks becomes `space`, "^" a newline, "\^" a "^"; then no
// line starts or ends with blanks.

bool is_blank_or_newline(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Each pass copies the runs between the bytes it changes whole.
std::string squeeze_blanks(const char* s, size_t len, const char* space, size_t space_len)
{
    std::string out;
    out.reserve(len);
    size_t i = 0;
    while (i < len) {
        size_t run = i;
        while (run < len && !is_blank_or_newline(s[run]))
            ++run;
        out.append(s + i, run - i);
        if (run == len)
            break;
        while (run < len && is_blank_or_newline(s[run]))
            ++run;
        out.append(space, space_len);
        i = run;
    }
    return out;
}

std::string settle_carets(const std::string& text)
{
    const char* s = text.data();
    const size_t len = text.size();
    std::string out;
    out.reserve(len);
    size_t i = 0;
    while (i < len) {
        size_t run = i;
        while (run < len && s[run] != '^' && s[run] != backslash)
            ++run;
        out.append(s + i, run - i);
        if (run == len)
            break;
        if (s[run] == '^') {
            out += '\n';
            i = run + 1;
        } else if (run + 1 < len && s[run + 1] == '^') {
            out += '^';
            i = run + 2;
        } else {
            out += backslash;
            i = run + 1;
        }
    }
    return out;
}

// Blanks next to a newline go, on either side.
std::string drop_blanks_at_newlines(const std::string& text)
{
    const char* s = text.data();
    const size_t len = text.size();
    std::string out;
    out.reserve(len);
    size_t i = 0;
    while (i < len) {
        size_t run = i;
        while (run < len && !is_blank_or_newline(s[run]))
            ++run;
        out.append(s + i, run - i);
        i = run;
        if (i == len)
            break;
        while (run < len && is_blank(s[run]))
            ++run;
        if (run < len && s[run] == '\n') {
            out += '\n';
            i = run + 1;
            while (i < len && is_blank(s[i]))
                ++i;
        } else {
            out.append(s + i, run - i);
            i = run;
        }
    }
    return out;
}

std::string drop_trailing_blanks(std::string s)
{
    size_t end = s.size();
    while (end > 0 && is_blank(s[end - 1]))
        --end;
    s.resize(end);
    return s;
}

NARVEL_LUA_FUNCTION(layout)
{
    size_t len = 0, space_len = 0;
    const char* s = checked_text(L, 1, &len);
    const char* space = lua_type(L, 2) == LUA_TSTRING ? lua_tolstring(L, 2, &space_len) : nullptr;
    if (!space || std::memchr(space, '%', space_len)) {
        lua_pushnil(L);
        return 1;
    }
    std::string out =
        drop_trailing_blanks(drop_blanks_at_newlines(settle_carets(squeeze_blanks(s, len, space, space_len))));
    lua_pushlstring(L, out.data(), out.size());
    return 1;
}

// ---------------------------------------------------------------------------
// Unescaped bytes and the top level of a group

// Lua's reading of a start position: negative counts from the end.
size_t start_index(lua_State* L, int idx, size_t len)
{
    if (lua_isnoneornil(L, idx))
        return 0;
    lua_Integer from = static_cast<lua_Integer>(luaL_checknumber(L, idx));
    if (from < 0)
        from = static_cast<lua_Integer>(len) + from + 1;
    return from < 1 ? 0 : static_cast<size_t>(from - 1);
}

// 0-based position of the first byte of `set` not escaped by a backslash, or
// len. A backslash escapes the byte after it, a backslash included.
size_t find_unescaped_at(const char* s, size_t len, const char* set, size_t set_len, size_t i)
{
    while (i < len) {
        char c = s[i];
        if (c == backslash)
            i += 2;
        else if (std::memchr(set, c, set_len))
            return i;
        else
            ++i;
    }
    return len;
}

NARVEL_LUA_FUNCTION(find_unescaped)
{
    size_t len = 0, set_len = 0;
    const char* s = checked_text(L, 1, &len);
    const char* set = checked_text(L, 2, &set_len);
    size_t at = find_unescaped_at(s, len, set, set_len, start_index(L, 3, len));
    if (at >= len)
        return 0;
    lua_pushinteger(L, static_cast<lua_Integer>(at + 1));
    return 1;
}

NARVEL_LUA_FUNCTION(top_level)
{
    size_t len = 0;
    const char* s = checked_text(L, 1, &len);
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    size_t pos = 0, depth = 0;
    for (size_t j = next_brace(s, len, 0); j < len; j = next_brace(s, len, j + 1)) {
        if (s[j] == open_brace) {
            if (depth == 0)
                luaL_addlstring(&b, s + pos, j - pos);
            ++depth;
        } else if (depth > 0 && --depth == 0) {
            pos = j + 1;
        }
    }
    if (depth == 0)
        luaL_addlstring(&b, s + pos, len - pos);
    luaL_pushresult(&b);
    return 1;
}

// ---------------------------------------------------------------------------
// Groups

// Innermost groups: a "{", at least one byte and no unescaped brace, a "}".
// add_group(b, open, close) adds what stands for the group at those braces;
// the text at index 1 is the result as it is when there is no group.
template <typename AddGroup> int replace_innermost(lua_State* L, const char* s, size_t len, AddGroup add_group)
{
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    size_t pos = 0, open = 0;
    bool in_group = false, replaced = false;
    for (size_t j = next_brace(s, len, 0); j < len; j = next_brace(s, len, j + 1)) {
        if (s[j] == open_brace) {
            open = j;
            in_group = true;
        } else {
            if (in_group && j > open + 1) {
                luaL_addlstring(&b, s + pos, open - pos);
                add_group(&b, open, j);
                pos = j + 1;
                replaced = true;
            }
            in_group = false;
        }
    }
    if (!replaced) {
        lua_settop(L, 1);
        return 1;
    }
    luaL_addlstring(&b, s + pos, len - pos);
    luaL_pushresult(&b);
    return 1;
}

NARVEL_LUA_FUNCTION(for_each_xref)
{
    size_t len = 0;
    const char* s = checked_text(L, 1, &len);
    const int fn = 2, tostr = 3;
    return replace_innermost(L, s, len, [L, s](luaL_Buffer* b, size_t open, size_t close) {
        add_replacement(L, b, fn, tostr, s + open, close + 1 - open);
    });
}

// Outermost balanced groups; the scan goes on after each group, never into
// what fn gave for it.
NARVEL_LUA_FUNCTION(for_each_xref_outer)
{
    size_t len = 0;
    const char* s = checked_text(L, 1, &len);
    const int fn = 2, tostr = 3;
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    size_t pos = 0, start = 0, depth = 0;
    bool replaced = false;
    for (size_t j = next_brace(s, len, 0); j < len; j = next_brace(s, len, j + 1)) {
        if (s[j] == open_brace) {
            if (depth++ == 0)
                start = j;
        } else if (depth > 0 && --depth == 0) {
            luaL_addlstring(&b, s + pos, start - pos);
            add_replacement(L, &b, fn, tostr, s + start, j + 1 - start);
            pos = j + 1;
            replaced = true;
        }
    }
    if (replaced) {
        luaL_addlstring(&b, s + pos, len - pos);
        luaL_pushresult(&b);
    } else {
        lua_pushvalue(L, 1);
    }
    lua_pushboolean(L, depth > 0);
    return 2;
}

// ---------------------------------------------------------------------------
// Hiding references

// One innermost group's content: "{" number delim rest "}" with the reference
// stored in refs, or the group unchanged when the content starts with delim.
void hide_one(lua_State* L, luaL_Buffer* b, int refs, size_t* count, const char* content, size_t size,
              const char* delim, size_t delim_len)
{
    if (size >= delim_len && std::memcmp(content, delim, delim_len) == 0) {
        luaL_addchar(b, open_brace);
        luaL_addlstring(b, content, size);
        luaL_addchar(b, close_brace);
        return;
    }
    size_t k = find_unescaped_at(content, size, delim, delim_len, 0);
    size_t rest = k < size ? k + delim_len : size;
    lua_pushlstring(L, content, k < size ? k : size);
    lua_rawseti(L, refs, static_cast<int>(++*count));
    char number[32];
    int n = std::snprintf(number, sizeof number, "%zu", *count);
    luaL_addchar(b, open_brace);
    luaL_addlstring(b, number, static_cast<size_t>(n));
    luaL_addlstring(b, delim, delim_len);
    if (rest < size)
        luaL_addlstring(b, content + rest, size - rest);
    luaL_addchar(b, close_brace);
}

NARVEL_LUA_FUNCTION(hide_refs)
{
    size_t len = 0, delim_len = 0;
    const char* s = checked_text(L, 1, &len);
    luaL_checktype(L, 2, LUA_TTABLE);
    const char* delim = checked_text(L, 3, &delim_len);
    const int refs = 2;
    size_t count = lua::raw_len(L, refs);
    return replace_innermost(L, s, len, [&](luaL_Buffer* b, size_t open, size_t close) {
        hide_one(L, b, refs, &count, s + open + 1, close - open - 1, delim, delim_len);
    });
}

const luaL_Reg functions[] = {
    {"narvel_text_layout", layout},
    {"narvel_text_find_unescaped", find_unescaped},
    {"narvel_text_top_level", top_level},
    {"narvel_text_for_each_xref", for_each_xref},
    {"narvel_text_for_each_xref_outer", for_each_xref_outer},
    {"narvel_text_hide_refs", hide_refs},
    {nullptr, nullptr},
};

} // namespace

void register_text_primitives(lua_State* L) { lua::register_globals(L, functions); }

} // namespace narvel::api
