// Mouse and finger functions. The pointer and the fingers are what the
// front-end last reported with a raw event (engine/session.cpp).
#include "api/api.hpp"
#include "api/arguments.hpp"
#include "context/world.hpp"
#include "core/input_devices.hpp"
#include "lua/binding.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace narvel::api {

namespace {

InputDevices& devices(lua_State* L) { return lua::world(L).devices(); }

// A position rounded down and clipped to the range of int, NaN as 0: the
// plain cast of a huge one would be undefined.
long long whole_position(double v)
{
    if (std::isnan(v))
        return 0;
    const double lowest = std::numeric_limits<int>::min();
    const double highest = std::numeric_limits<int>::max();
    return static_cast<long long>(std::clamp(std::floor(v), lowest, highest));
}

// A whole value goes out as a whole number, so that Lua 5.4 shows 5, not 5.0,
// as it does for the same value in an event.
void push_position(lua_State* L, double v)
{
    if (std::floor(v) == v && std::fabs(v) < 9.0e15)
        lua::push_whole(L, static_cast<long long>(v));
    else
        lua_pushnumber(L, v);
}

// narvel_mouse_pos([x, y]): moves the pointer when given; answers x, y.
NARVEL_LUA_FUNCTION(mouse_pos)
{
    drop_receiver(L);
    InputDevices& d = devices(L);
    if (lua_isnumber(L, 1) && lua_isnumber(L, 2)) {
        d.mouse_x = lua_tonumber(L, 1);
        d.mouse_y = lua_tonumber(L, 2);
    }
    lua::push_whole(L, whole_position(d.mouse_x));
    lua::push_whole(L, whole_position(d.mouse_y));
    return 2;
}

// narvel_mouse_show([flag]): answers whether the pointer was shown.
NARVEL_LUA_FUNCTION(mouse_show)
{
    drop_receiver(L);
    InputDevices& d = devices(L);
    bool before = d.mouse_shown;
    if (!lua_isnone(L, 1))
        d.mouse_shown = lua_toboolean(L, 1);
    lua_pushboolean(L, before);
    return 1;
}

// narvel_mouse_filter([ms]): answers the filter before.
NARVEL_LUA_FUNCTION(mouse_filter)
{
    drop_receiver(L);
    InputDevices& d = devices(L);
    int before = d.mouse_filter;
    if (lua_isnumber(L, 1))
        d.mouse_filter = whole(L, 1, before);
    lua::push_whole(L, before);
    return 1;
}

// narvel_finger_pos(id): x, y, pressure; nil once the finger is up.
NARVEL_LUA_FUNCTION(finger_pos)
{
    drop_receiver(L);
    if (!lua_isnumber(L, 1))
        return 0;
    // The host keys fingers by whole numbers; an id beyond them (NaN too) is
    // no finger, and must not be cast into some other finger's id.
    lua_Number id = lua_tonumber(L, 1);
    auto f = id > -9.0e18 && id < 9.0e18 ? devices(L).finger(static_cast<long long>(id)) : std::nullopt;
    if (!f) {
        lua_pushnil(L);
        return 1;
    }
    push_position(L, f->x);
    push_position(L, f->y);
    push_position(L, f->pressure);
    return 3;
}

const luaL_Reg functions[] = {
    {"narvel_mouse_pos", mouse_pos},
    {"narvel_mouse_show", mouse_show},
    {"narvel_mouse_filter", mouse_filter},
    {"narvel_finger_pos", finger_pos},
    {nullptr, nullptr},
};

} // namespace

void register_input(lua_State* L) { lua::register_globals(L, functions); }

} // namespace narvel::api
