// Pixel buffers as Lua values (full userdata with methods), shared by the
// sprite functions.
#pragma once

#include "core/pixel_buffer.hpp"
#include "lua/lua.hpp"

#include <memory>

namespace narvel::api {

void push_pixels(lua_State* L, std::shared_ptr<PixelBuffer> buffer);
// The buffer at idx, or nullptr when that is no pixel buffer. The value on
// the stack keeps it alive; a raw pointer leaves nothing to destroy when a
// Lua error unwinds the call.
PixelBuffer* to_pixels(lua_State* L, int idx);
// The buffer at idx as shared pixels (a sprite made of it draws in them);
// empty when that is no pixel buffer or a freed one.
std::shared_ptr<PixelBuffer> shared_pixels(lua_State* L, int idx);

} // namespace narvel::api
