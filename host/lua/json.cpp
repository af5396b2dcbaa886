/*
 * Converts Lua values to JSON and back by recursion. On the way out value_to_json chooses by type
 * and sends tables through table_to_json to table_contents, which calls value_to_json again for
 * the elements. One Walk is shared by the whole conversion to bound it. The helpers push while
 * they read, so they need absolute indices, which to_json provides. push_json goes the other way
 * and leaves one value on the stack.
 */
#include "lua/json.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace narvel::lua {

namespace {

constexpr int max_depth = 32;
// Values converted for one answer at most: a query that answers a game
// object must not walk the whole world graph.
constexpr int max_values = 20000;

struct Walk {
    std::vector<const void*> path; // tables being converted, for cycles
    int budget = max_values;
};

json number_to_json(lua_State* L, int idx)
{
#if LUA_VERSION_NUM >= 503
    if (lua_isinteger(L, idx))
        return static_cast<long long>(lua_tointeger(L, idx));
#endif
    double n = lua_tonumber(L, idx);
    // Below 9.0e15 a double holds whole numbers exactly, so the cast is exact and in range: 3.0
    // becomes 3, while 2.5 and 1e16 stay floating.
    if (std::isfinite(n) && n == std::floor(n) && std::fabs(n) < 9.0e15)
        return static_cast<long long>(n);
    if (!std::isfinite(n))
        return nullptr;
    return n;
}

bool is_sequence(lua_State* L, int idx)
{
    size_t n = raw_len(L, idx);
    size_t count = 0;
    lua_pushnil(L);
    while (lua_next(L, idx)) {
        lua_pop(L, 1);
        ++count;
        if (lua_type(L, -1) != LUA_TNUMBER) {
            lua_pop(L, 1);
            return false;
        }
    }
    // Numeric keys alone are not enough: with keys 1 and 1.5 the count is 2 but the length 1, so
    // the table becomes an object. An empty table compares 0 with 0 and becomes an array.
    return count == n;
}

json value_to_json(lua_State* L, int idx, Walk& walk);

json table_contents(lua_State* L, int idx, Walk& walk);

// A table already being converted (a cycle), or one too deep, is null.
json table_to_json(lua_State* L, int idx, Walk& walk)
{
    const void* self = lua_topointer(L, idx);
    if (walk.path.size() >= static_cast<size_t>(max_depth) ||
        std::find(walk.path.begin(), walk.path.end(), self) != walk.path.end())
        return nullptr;
    walk.path.push_back(self);
    json out = table_contents(L, idx, walk);
    // Only tables still open stay on the path, so a table held by two siblings is converted twice
    // rather than taken for a cycle.
    walk.path.pop_back();
    return out;
}

json table_contents(lua_State* L, int idx, Walk& walk)
{
    if (is_sequence(L, idx)) {
        json arr = json::array();
        size_t n = raw_len(L, idx);
        for (size_t i = 1; i <= n; ++i) {
            lua_rawgeti(L, idx, static_cast<int>(i));
            arr.push_back(value_to_json(L, lua_gettop(L), walk));
            lua_pop(L, 1);
        }
        return arr;
    }
    json obj = json::object();
    lua_pushnil(L);
    while (lua_next(L, idx)) {
        // lua_next needs the original key unchanged, so the text is read from a copy. The number 1
        // and the string "1" give the same text, and the one visited later overwrites the other.
        lua_pushvalue(L, -2);
        std::string key = to_text(L, -1);
        lua_pop(L, 1);
        obj[key] = value_to_json(L, lua_gettop(L), walk);
        lua_pop(L, 1);
    }
    return obj;
}

json value_to_json(lua_State* L, int idx, Walk& walk)
{
    // Tables and nils count too. Once the budget is spent the loops still visit their entries, so
    // arrays keep their length, filled with nulls.
    if (--walk.budget < 0)
        return nullptr;
    switch (lua_type(L, idx)) {
    case LUA_TNIL:
    case LUA_TNONE: return nullptr;
    case LUA_TBOOLEAN: return static_cast<bool>(lua_toboolean(L, idx));
    case LUA_TNUMBER: return number_to_json(L, idx);
    case LUA_TSTRING: return to_string(L, idx);
    case LUA_TTABLE: return table_to_json(L, idx, walk);
    default: {
        // tostring keeps __tostring of sprites and sound objects.
        lua_getglobal(L, "tostring");
        lua_pushvalue(L, idx);
        if (lua_pcall(L, 1, 1, 0) != 0) {
            lua_pop(L, 1);
            return lua_typename(L, lua_type(L, idx));
        }
        std::string s = to_text(L, -1);
        lua_pop(L, 1);
        return s;
    }
    }
}

} // namespace

json to_json(lua_State* L, int idx)
{
    // With three values on the stack, -1 becomes 3 - 1 + 1 = 3. Pseudo-indices, at or below
    // LUA_REGISTRYINDEX, are kept.
    if (idx < 0 && idx > LUA_REGISTRYINDEX)
        idx = lua_gettop(L) + idx + 1;
    Walk walk;
    return value_to_json(L, idx, walk);
}

void push_json(lua_State* L, const json& value)
{
    // A table and a key wait on the stack at every level of an array or object.
    if (!lua_checkstack(L, 3))
        throw std::length_error("a value nested too deeply for the Lua stack");
    switch (value.type()) {
    case json::value_t::null:
    case json::value_t::discarded: lua_pushnil(L); break;
    case json::value_t::boolean: lua_pushboolean(L, value.get<bool>()); break;
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: push_whole(L, value.get<long long>()); break;
    case json::value_t::number_float: lua_pushnumber(L, value.get<double>()); break;
    case json::value_t::string: push(L, value.get_ref<const std::string&>()); break;
    case json::value_t::array: {
        lua_createtable(L, static_cast<int>(value.size()), 0);
        int i = 1;
        for (const auto& item : value) {
            push_json(L, item);
            // Pops the item, which leaves the table on top for the next one. A null stores nil, so
            // [1,null,3] leaves index 2 empty.
            lua_rawseti(L, -2, i++);
        }
        break;
    }
    case json::value_t::object:
        lua_createtable(L, 0, static_cast<int>(value.size()));
        for (const auto& [key, item] : value.items()) {
            push(L, key);
            push_json(L, item);
            lua_rawset(L, -3);
        }
        break;
    case json::value_t::binary: lua_pushnil(L); break;
    }
}

} // namespace narvel::lua
