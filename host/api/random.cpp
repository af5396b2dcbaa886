// narvel_random and narvel_srandom: the host's generator with the argument
// conventions of the language's math.random and math.randomseed.
#include "api/api.hpp"
#include "context/player.hpp"
#include "lua/binding.hpp"

#include <cmath>
#include <cstring>

namespace narvel::api {

namespace {

// Rounded down; a number that no 64-bit integer holds (NaN, infinities,
// beyond 2^63) is refused as the language refuses it.
int64_t whole_arg(lua_State* L, int idx)
{
    if (lua::is_integer(L, idx))
        return static_cast<int64_t>(lua_tointeger(L, idx));
    double v = std::floor(static_cast<double>(luaL_checknumber(L, idx)));
    if (!(v >= -9223372036854775808.0 && v < 9223372036854775808.0))
        luaL_argerror(L, idx, "number has no integer representation");
    return static_cast<int64_t>(v);
}

// No arguments: [0, 1); n: 1..n; m, n: m..n.
NARVEL_LUA_FUNCTION(random)
{
    RandomSource& rng = lua::player(L).random;
    int64_t low = 1, high = 0;
    switch (lua_gettop(L)) {
    case 0: lua_pushnumber(L, rng.unit()); return 1;
    case 1: high = whole_arg(L, 1); break;
    case 2:
        low = whole_arg(L, 1);
        high = whole_arg(L, 2);
        break;
    default: return luaL_error(L, "wrong number of arguments");
    }
    luaL_argcheck(L, low <= high, lua_gettop(L), "interval is empty");
    lua::push_whole(L, rng.between(low, high));
    return 1;
}

// Reseeds, unless the run was fixed with --seed.
NARVEL_LUA_FUNCTION(srandom)
{
    lua_Number n = luaL_optnumber(L, 1, 0);
    uint64_t seed = 0;
    static_assert(sizeof(seed) == sizeof(n));
    std::memcpy(&seed, &n, sizeof(seed));
    lua::player(L).random.reseed(seed);
    return 0;
}

const luaL_Reg functions[] = {
    {"narvel_random", random},
    {"narvel_srandom", srandom},
    {nullptr, nullptr},
};

// A fixed run must be repeatable whichever generator a game calls, so the
// language's own functions are routed to the host's then.
void route_math_random(lua_State* L)
{
    lua_getglobal(L, "math");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    lua_pushcfunction(L, random);
    lua_setfield(L, -2, "random");
    lua_pushcfunction(L, srandom);
    lua_setfield(L, -2, "randomseed");
    lua_pop(L, 1);
}

} // namespace

void register_random(lua_State* L)
{
    lua::register_globals(L, functions);
    if (lua::player(L).random.fixed())
        route_math_random(L);
}

} // namespace narvel::api
