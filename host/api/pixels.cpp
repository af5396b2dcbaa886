// Pixel buffer values: p:size(), p:val(x, y[, r, g, b, a]), p:fill(...),
// p:clear(...), p:line(...), p:lineAA(...), p:copy(...), p:blend(...),
// p:new_scaled(xs, ys), p:new_rotated(degrees). Colours are r, g, b, a
// numbers 0..255, alpha 255 when left out.
#include "api/pixels.hpp"

#include "api/api.hpp"
#include "api/arguments.hpp"
#include "lua/binding.hpp"

#include <cstring>
#include <new>

namespace narvel::api {

namespace {

const char* const metatable_name = "narvel.pixels";
using Handle = std::shared_ptr<PixelBuffer>;

PixelBuffer& self(lua_State* L)
{
    auto* h = static_cast<Handle*>(luaL_checkudata(L, 1, metatable_name));
    if (!*h)
        luaL_argerror(L, 1, "freed pixel buffer");
    return **h;
}

uint8_t channel(lua_State* L, int idx, int fallback)
{
    int v = whole(L, idx, fallback);
    return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

Rgba colour_at(lua_State* L, int idx)
{
    return Rgba{channel(L, idx, 0), channel(L, idx + 1, 0), channel(L, idx + 2, 0), channel(L, idx + 3, 255)};
}

void push_metatable(lua_State* L);

// A new pixel value with no pixels yet, on the stack; its handle is filled
// afterwards. The metatable first: an allocation that fails after the handle
// is made would leave a handle that nothing ever destroys.
Handle& push_empty_pixels(lua_State* L)
{
    push_metatable(L);
    void* mem = lua_newuserdata(L, sizeof(Handle));
    auto* handle = new (mem) Handle();
    lua_insert(L, -2);
    lua_setmetatable(L, -2);
    return *handle;
}

// Releases the pixels but leaves an empty handle: a game may call __gc by
// hand, and the value may still be used (or finalized) afterwards.
int gc(lua_State* L)
{
    static_cast<Handle*>(luaL_checkudata(L, 1, metatable_name))->reset();
    return 0;
}

int to_string(lua_State* L)
{
    if (!*static_cast<Handle*>(luaL_checkudata(L, 1, metatable_name))) {
        lua_pushliteral(L, "pixels: freed");
        return 1;
    }
    PixelBuffer& p = self(L);
    lua_pushfstring(L, "pixels: %dx%d", p.width(), p.height());
    return 1;
}

int size(lua_State* L)
{
    PixelBuffer& p = self(L);
    lua::push_whole(L, p.width());
    lua::push_whole(L, p.height());
    return 2;
}

// val(x, y) answers r, g, b, a; val(x, y, r, g, b[, a]) sets the pixel.
int val(lua_State* L)
{
    PixelBuffer& p = self(L);
    int x = whole(L, 2), y = whole(L, 3);
    if (lua_gettop(L) >= 6) {
        p.set(x, y, colour_at(L, 4));
        return 0;
    }
    Rgba c = p.get(x, y);
    for (int v : {c.r, c.g, c.b, c.a})
        lua::push_whole(L, v);
    return 4;
}

// fill(x, y, w, h, r, g, b[, a]) or fill(r, g, b[, a]) for the whole buffer.
int fill(lua_State* L)
{
    PixelBuffer& p = self(L);
    if (lua_gettop(L) >= 8)
        p.fill(whole(L, 2), whole(L, 3), whole(L, 4), whole(L, 5), colour_at(L, 6));
    else
        p.fill(0, 0, -1, -1, colour_at(L, 2));
    return 0;
}

int line(lua_State* L)
{
    self(L).line(whole(L, 2), whole(L, 3), whole(L, 4), whole(L, 5), colour_at(L, 6));
    return 0;
}

int line_aa(lua_State* L)
{
    self(L).line_aa(whole(L, 2), whole(L, 3), whole(L, 4), whole(L, 5), colour_at(L, 6));
    return 0;
}

// copy(target[, x, y]) or copy(fx, fy, fw, fh, target, x, y); blend alike.
int blit(lua_State* L, bool blend)
{
    PixelBuffer& p = self(L);
    if (PixelBuffer* target = to_pixels(L, 2)) {
        p.copy_to(*target, 0, 0, -1, -1, whole(L, 3), whole(L, 4), blend);
        return 0;
    }
    PixelBuffer* target = to_pixels(L, 6);
    if (!target)
        return luaL_argerror(L, 2, "pixels expected");
    p.copy_to(*target, whole(L, 2), whole(L, 3), whole(L, 4, -1), whole(L, 5, -1), whole(L, 7), whole(L, 8), blend);
    return 0;
}

int copy(lua_State* L) { return blit(L, false); }
int blend(lua_State* L) { return blit(L, true); }

// new_scaled(xs[, ys[, smooth]]), new_rotated(degrees[, smooth]): smooth
// unless the flag is false.
bool smooth_flag(lua_State* L, int idx) { return lua_isnoneornil(L, idx) || lua_toboolean(L, idx); }

// The new value is pushed, empty, before its pixels are made: once they are,
// no Lua error can come, and a failure to make them is a C++ exception the
// guard turns into the game's error.
NARVEL_LUA_FUNCTION(new_scaled)
{
    PixelBuffer& p = self(L);
    double xs = luaL_optnumber(L, 2, 1.0);
    double ys = luaL_optnumber(L, 3, xs);
    bool smooth = smooth_flag(L, 4);
    Handle& made = push_empty_pixels(L);
    made = std::make_shared<PixelBuffer>(p.scaled(xs, ys, smooth));
    return 1;
}

NARVEL_LUA_FUNCTION(new_rotated)
{
    PixelBuffer& p = self(L);
    double degrees = luaL_optnumber(L, 2, 0);
    bool smooth = smooth_flag(L, 3);
    Handle& made = push_empty_pixels(L);
    made = std::make_shared<PixelBuffer>(p.rotated(degrees, smooth));
    return 1;
}

const luaL_Reg methods[] = {
    {"size", size},
    {"val", val},
    {"fill", fill},
    {"clear", fill},
    {"line", line},
    {"lineAA", line_aa},
    {"copy", copy},
    {"blend", blend},
    {"new_scaled", new_scaled},
    {"new_rotated", new_rotated},
    {nullptr, nullptr},
};

// Writes through the metatable that game code sees go to the real one,
// but its finalizer stays the host's: with another one the buffers would
// never be freed, and game code would run inside the collector.
int shown_newindex(lua_State* L)
{
    if (lua_type(L, 2) == LUA_TSTRING && std::strcmp(lua_tostring(L, 2), "__gc") == 0)
        return luaL_error(L, "the finalizer of pixel buffers is the host's");
    lua_settop(L, 3);
    lua_rawset(L, lua_upvalueindex(1));
    return 0;
}

void push_metatable(lua_State* L)
{
    if (luaL_newmetatable(L, metatable_name)) {
        int real = lua_gettop(L);
        lua_newtable(L);
        lua::set_funcs(L, methods);
        lua_setfield(L, real, "__index");
        lua_pushcfunction(L, gc);
        lua_setfield(L, real, "__gc");
        lua_pushcfunction(L, to_string);
        lua_setfield(L, real, "__tostring");
        // getmetatable(buffer) answers a stand-in that reads the real one
        lua_newtable(L);
        lua_newtable(L);
        lua_pushvalue(L, real);
        lua_setfield(L, -2, "__index");
        lua_pushvalue(L, real);
        lua_pushcclosure(L, shown_newindex, 1);
        lua_setfield(L, -2, "__newindex");
        lua_setmetatable(L, -2);
        lua_setfield(L, real, "__metatable");
    }
}

} // namespace

void push_pixels(lua_State* L, std::shared_ptr<PixelBuffer> buffer) { push_empty_pixels(L) = std::move(buffer); }

PixelBuffer* to_pixels(lua_State* L, int idx)
{
    if (lua_type(L, idx) != LUA_TUSERDATA || !lua_getmetatable(L, idx))
        return nullptr;
    luaL_getmetatable(L, metatable_name);
    bool ours = lua_rawequal(L, -1, -2);
    lua_pop(L, 2);
    return ours ? static_cast<Handle*>(lua_touserdata(L, idx))->get() : nullptr;
}

std::shared_ptr<PixelBuffer> shared_pixels(lua_State* L, int idx)
{
    if (!to_pixels(L, idx))
        return nullptr;
    return *static_cast<Handle*>(lua_touserdata(L, idx));
}

void register_pixels(lua_State* L)
{
    push_metatable(L);
    lua_pop(L, 1);
}

} // namespace narvel::api
