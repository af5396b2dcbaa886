// The host's own boundary around game code, the same for both runtime
// generations: one loader that compiles source text only, file functions that
// open, remove and rename only below the allowed folders, no native modules,
// no programs, and no os.exit.
#pragma once

#include "lua/lua.hpp"

#include <string>

namespace narvel::guard {

// Compiles source text only and pushes the function (0), or pushes the
// message (non-zero). The one loader behind narvel_compile and doencfile.
int load_text(lua_State* L, const char* text, size_t len, const char* chunkname);

// Opens `name` for reading as game code may (below the game, save and
// runtime folders; anywhere under --standalone): a descriptor of a plain
// file, or -1 with the message in `why`.
int open_for_reading(lua_State* L, const std::string& name, std::string& why);

// narvel_compile(text, chunkname [, env]) and the refusing os.exit; on every
// state, sandbox or not.
void register_always(lua_State* L);

// Finalizers of game code, run outside the collector; answers a registry
// reference to the function that runs those due (LUA_NOREF on failure).
int install_finalizers(lua_State* L);
// Whether the collector noted a finalizer that has not run yet (true when it
// cannot tell); false, and calling the runner would do nothing.
bool finalizers_due(lua_State* L);

// The file, module and program functions of the sandbox; off under
// --standalone. Runs once, before the boot script.
// Answers false when it could not be put in place.
bool install_sandbox(lua_State* L);

} // namespace narvel::guard
