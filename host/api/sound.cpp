// Sound functions. Loading hands out distinct handles, freeing them stops
// what plays them; whether a channel plays follows the sound requests the
// session carries out after each command (core/sound_mixer.hpp).
#include "api/api.hpp"
#include "api/arguments.hpp"
#include "context/world.hpp"
#include "core/sound_mixer.hpp"
#include "lua/binding.hpp"

namespace narvel::api {

namespace {

SoundMixer& mixer(lua_State* L) { return lua::world(L).sound(); }

// narvel_sound_load(file): a handle, or nil when the file cannot be read.
NARVEL_LUA_FUNCTION(sound_load)
{
    drop_receiver(L);
    if (lua_type(L, 1) != LUA_TSTRING) {
        lua_pushnil(L);
        return 1;
    }
    std::string file = lua::to_string(L, 1);
    if (FILE* f = std::fopen(file.c_str(), "rb")) {
        std::fclose(f);
        lua::push(L, mixer(L).load(file));
    } else {
        lua_pushnil(L);
    }
    return 1;
}

// narvel_sound_load_mem(rate, channels, samples): a handle for samples.
NARVEL_LUA_FUNCTION(sound_load_mem)
{
    drop_receiver(L);
    if (!lua_istable(L, 3)) {
        lua_pushnil(L);
        return 1;
    }
    std::string source = "mem:" + std::to_string(whole(L, 1, 22050)) + "x" + std::to_string(whole(L, 2, 1)) + ":" +
                         std::to_string(lua::raw_len(L, 3));
    lua::push(L, mixer(L).load(source));
    return 1;
}

NARVEL_LUA_FUNCTION(sound_free)
{
    drop_receiver(L);
    lua_pushboolean(L, lua_type(L, 1) == LUA_TSTRING && mixer(L).free(lua::to_string(L, 1)));
    return 1;
}

NARVEL_LUA_FUNCTION(sounds_free)
{
    mixer(L).free_all();
    return 0;
}

// narvel_sound_channel(channel): whether that channel plays.
NARVEL_LUA_FUNCTION(sound_channel)
{
    drop_receiver(L);
    lua_pushboolean(L, mixer(L).channel_playing(whole(L, 1, -1)));
    return 1;
}

// narvel_sound_volume([volume]): sets it when given; answers the volume before.
NARVEL_LUA_FUNCTION(sound_volume)
{
    drop_receiver(L);
    std::optional<int> v;
    if (lua_isnumber(L, 1))
        v = whole(L, 1, 127);
    lua::push_whole(L, mixer(L).volume(v));
    return 1;
}

NARVEL_LUA_FUNCTION(sound_panning)
{
    drop_receiver(L);
    mixer(L).panning(whole(L, 1, -1), whole(L, 2, 255), whole(L, 3, 255));
    return 0;
}

// Whether any sound plays (narvel_is_sound; vorn2 asks narvel_sound).
NARVEL_LUA_FUNCTION(is_sound)
{
    lua_pushboolean(L, mixer(L).any_playing());
    return 1;
}

// Its address is the registry key of the game's music callback.
const char music_callback_key = 0;

// narvel_music_callback(fn): keeps the function the host would call when
// the music ends; nil or no argument stops it.
NARVEL_LUA_FUNCTION(music_callback)
{
    drop_receiver(L);
    keep_callback(L, &music_callback_key);
    return 0;
}

const luaL_Reg functions[] = {
    {"narvel_sound_load", sound_load},
    {"narvel_sound_load_mem", sound_load_mem},
    {"narvel_sound_free", sound_free},
    {"narvel_sounds_free", sounds_free},
    {"narvel_sound_channel", sound_channel},
    {"narvel_sound_volume", sound_volume},
    {"narvel_sound_panning", sound_panning},
    {"narvel_is_sound", is_sound},
    {"narvel_sound", is_sound},
    {"narvel_music_callback", music_callback},
    {nullptr, nullptr},
};

} // namespace

void register_sound(lua_State* L) { lua::register_globals(L, functions); }

} // namespace narvel::api
