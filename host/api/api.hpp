// The native functions the host defines for the runtime, one area per file.
// Each area registers its globals from one luaL_Reg table.
#pragma once

#include "lua/lua.hpp"

namespace narvel::api {

void register_paths(lua_State* L);
void register_random(lua_State* L);
void register_clock_timer(lua_State* L);
void register_clipboard(lua_State* L);
void register_theme(lua_State* L);
void register_encoded(lua_State* L);
void register_misc(lua_State* L);
void register_sound(lua_State* L);
void register_sprites(lua_State* L);
void register_pixels(lua_State* L);
void register_input(lua_State* L);
void register_text_primitives(lua_State* L);

// Pushes the game's render callback (narvel_render_callback) and answers
// true; pushes nothing and answers false when it has none.
bool push_render_callback(lua_State* L);

// Every area above, then the globals DEBUG, LANG and STANDALONE.
void register_all(lua_State* L);

} // namespace narvel::api
