// Conversion between Lua values and JSON for the drivers.
#pragma once

#include "lua/lua.hpp"

#include <nlohmann/json.hpp>

namespace narvel::lua {

using json = nlohmann::ordered_json;

// nil -> null, booleans, numbers (whole numbers as integers), strings;
// a table with keys 1..n only -> array, other tables -> object with text keys;
// functions and other values -> their tostring text. Cycles, very deep
// nesting and values past a size budget end in null.
json to_json(lua_State* L, int idx);

// The inverse: null -> nil, arrays -> sequences, objects -> tables.
void push_json(lua_State* L, const json& value);

} // namespace narvel::lua
