// narvel_ticks and narvel_timer. The host only keeps the interval; each
// front-end ticks in its own way (the JSON driver on {"tick": true}).
#include "api/api.hpp"
#include "api/arguments.hpp"
#include "context/player.hpp"
#include "context/world.hpp"
#include "lua/binding.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace narvel::api {

namespace {

// Milliseconds since the host started.
NARVEL_LUA_FUNCTION(ticks)
{
    lua::push_whole(L, lua::player(L).ticks());
    return 1;
}

// narvel_timer(ms): sets the interval (0 stops, beyond about 24 days is about
// 24 days); answers the interval before.
// The bridge hands it on as `timer` of `narvel`, so it is also called as a method.
NARVEL_LUA_FUNCTION(timer)
{
    drop_receiver(L);
    WorldContext& host = lua::world(L);
    long long before = host.timer_interval;
    if (!lua_isnoneornil(L, 1)) {
        lua_Number ms = luaL_checknumber(L, 1);
        // Capped, so that a front-end adding it to its clock cannot overflow;
        // NaN stops the timer like 0.
        const lua_Number longest = std::numeric_limits<int>::max();
        host.timer_interval = ms > 0 ? static_cast<long long>(std::floor(std::min(ms, longest))) : 0;
    }
    lua::push_whole(L, before);
    return 1;
}

const luaL_Reg functions[] = {
    {"narvel_ticks", ticks},
    {"narvel_timer", timer},
    {nullptr, nullptr},
};

} // namespace

void register_clock_timer(lua_State* L) { lua::register_globals(L, functions); }

} // namespace narvel::api
