// Sprite, font and screen functions. Sprites are pictures in memory
// (core/sprite_store.hpp), read from picture files or made blank, and fonts
// draw text into them. Colours are texts ("#rrggbb", names).
#include "api/api.hpp"
#include "api/arguments.hpp"
#include "api/pixels.hpp"
#include "context/world.hpp"
#include "core/font_files.hpp"
#include "core/image_load.hpp"
#include "core/input_devices.hpp"
#include "core/noise.hpp"
#include "core/sprite_store.hpp"
#include "lua/binding.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace narvel::api {

namespace {

SpriteStore& store(lua_State* L) { return lua::world(L).sprites(); }

Rgba colour(lua_State* L, int idx)
{
    if (lua_type(L, idx) == LUA_TSTRING)
        if (auto c = parse_colour(lua::to_string(L, idx)))
            return *c;
    return Rgba{0, 0, 0, 255};
}

// The pixels behind a sprite handle or a pixel buffer value. Raw pointers:
// the store or the value on the stack keeps them alive during the call, and
// a Lua error that unwinds it leaves nothing to destroy.
PixelBuffer* buffer_of(lua_State* L, int idx)
{
    if (PixelBuffer* p = to_pixels(L, idx))
        return p;
    if (lua_type(L, idx) == LUA_TSTRING) {
        size_t len = 0;
        const char* handle = lua_tolstring(L, idx, &len);
        if (Sprite* s = store(L).find(std::string(handle, len)))
            return s->pixels.get();
    }
    return nullptr;
}

PixelBuffer* check_buffer(lua_State* L, int idx)
{
    PixelBuffer* b = buffer_of(L, idx);
    if (!b)
        luaL_argerror(L, idx, "sprite expected");
    return b;
}

int push_new_sprite(lua_State* L, PixelBuffer pixels, const std::string& source)
{
    lua::push(L, store(L).add(std::move(pixels), source));
    return 1;
}

// nil and the reason: what a load that gives no handle answers.
int push_failure(lua_State* L, const std::string& reason)
{
    lua_pushnil(L);
    lua::push(L, reason);
    return 2;
}

// A missing smooth flag means smooth, as the runtime's wrappers have it.
bool smooth_flag(lua_State* L, int idx) { return lua_isnoneornil(L, idx) ? true : lua_toboolean(L, idx) != 0; }

NARVEL_LUA_FUNCTION(sprite_load)
{
    drop_receiver(L);
    // A sprite of a pixel buffer draws in the buffer's own pixels.
    if (std::shared_ptr<PixelBuffer> p = shared_pixels(L, 1)) {
        lua::push(L, store(L).add_shared(std::move(p), "pixels"));
        return 1;
    }
    if (lua_type(L, 1) != LUA_TSTRING)
        return push_failure(L, "a picture name expected");
    std::string name = lua::to_string(L, 1);
    DecodedImage picture = load_picture(name);
    if (!picture.picture)
        return push_failure(L, picture.error);
    return push_new_sprite(L, std::move(*picture.picture), name);
}

NARVEL_LUA_FUNCTION(sprite_free)
{
    drop_receiver(L);
    lua_pushboolean(L, lua_type(L, 1) == LUA_TSTRING && store(L).free(lua::to_string(L, 1)));
    return 1;
}

NARVEL_LUA_FUNCTION(sprites_free)
{
    store(L).free_all();
    return 0;
}

NARVEL_LUA_FUNCTION(sprite_size)
{
    drop_receiver(L);
    PixelBuffer* b = buffer_of(L, 1);
    if (!b)
        return 0;
    lua::push_whole(L, b->width());
    lua::push_whole(L, b->height());
    return 2;
}

NARVEL_LUA_FUNCTION(sprite_dup)
{
    drop_receiver(L);
    PixelBuffer* b = check_buffer(L, 1);
    return push_new_sprite(L, *b, "dup");
}

// sprite_alpha(sprite, alpha): a copy whose pixels are that transparent.
NARVEL_LUA_FUNCTION(sprite_alpha)
{
    drop_receiver(L);
    PixelBuffer* b = check_buffer(L, 1);
    int alpha = whole(L, 2, 255);
    PixelBuffer out(b->width(), b->height());
    b->copy_to(out, 0, 0, -1, -1, 0, 0, true, alpha);
    return push_new_sprite(L, std::move(out), "alpha");
}

NARVEL_LUA_FUNCTION(sprite_scale)
{
    drop_receiver(L);
    PixelBuffer* b = check_buffer(L, 1);
    double xs = luaL_optnumber(L, 2, 1.0);
    double ys = lua_isnumber(L, 3) && lua_tonumber(L, 3) != 0 ? lua_tonumber(L, 3) : xs;
    return push_new_sprite(L, b->scaled(xs, ys, smooth_flag(L, 4)), "scale");
}

NARVEL_LUA_FUNCTION(sprite_rotate)
{
    drop_receiver(L);
    PixelBuffer* b = check_buffer(L, 1);
    return push_new_sprite(L, b->rotated(luaL_optnumber(L, 2, 0), smooth_flag(L, 3)), "rotate");
}

// draw/copy/compose(src, fx, fy, fw, fh, dst, x, y[, alpha]).
int blit(lua_State* L, bool blend, bool with_alpha)
{
    drop_receiver(L);
    PixelBuffer* from = check_buffer(L, 1);
    PixelBuffer* to = check_buffer(L, 6);
    int alpha = with_alpha ? whole(L, 9, 255) : 255;
    from->copy_to(*to, whole(L, 2), whole(L, 3), whole(L, 4, -1), whole(L, 5, -1), whole(L, 7), whole(L, 8), blend,
                  alpha);
    return 0;
}

NARVEL_LUA_FUNCTION(sprite_draw) { return blit(L, true, true); }
NARVEL_LUA_FUNCTION(sprite_copy) { return blit(L, false, false); }
NARVEL_LUA_FUNCTION(sprite_compose) { return blit(L, true, false); }

// sprite_fill(sprite, x, y, w, h, colour).
NARVEL_LUA_FUNCTION(sprite_fill)
{
    drop_receiver(L);
    PixelBuffer* b = check_buffer(L, 1);
    b->fill(whole(L, 2), whole(L, 3), whole(L, 4, -1), whole(L, 5, -1), colour(L, 6));
    return 0;
}

// sprite_pixel(sprite, x, y): r, g, b, a; with a colour (and alpha) sets it.
NARVEL_LUA_FUNCTION(sprite_pixel)
{
    drop_receiver(L);
    PixelBuffer* b = check_buffer(L, 1);
    int x = whole(L, 2), y = whole(L, 3);
    if (!lua_isnoneornil(L, 4)) {
        Rgba c = colour(L, 4);
        if (lua_isnumber(L, 5))
            c.a = static_cast<uint8_t>(std::clamp(whole(L, 5), 0, 255));
        b->set(x, y, c);
        return 0;
    }
    Rgba c = b->get(x, y);
    for (int v : {c.r, c.g, c.b, c.a})
        lua::push_whole(L, v);
    return 4;
}

// sprite_colorkey(sprite, colour): pixels of that colour become transparent.
NARVEL_LUA_FUNCTION(sprite_colorkey)
{
    drop_receiver(L);
    PixelBuffer* b = check_buffer(L, 1);
    b->colour_key(colour(L, 2));
    return 0;
}

// sprite_pixels(w, h): a new pixel buffer; sprite_pixels(sprite): a buffer on
// the sprite's own pixels, so that drawing in either shows in both;
// sprite_pixels(buffer): a copy of the buffer.
NARVEL_LUA_FUNCTION(sprite_pixels)
{
    drop_receiver(L);
    if (lua_isnumber(L, 1)) {
        push_pixels(L, std::make_shared<PixelBuffer>(whole(L, 1), whole(L, 2)));
        return 1;
    }
    if (lua_type(L, 1) == LUA_TSTRING)
        if (Sprite* s = store(L).find(lua::to_string(L, 1))) {
            push_pixels(L, s->pixels);
            return 1;
        }
    PixelBuffer* b = buffer_of(L, 1);
    if (!b)
        return 0;
    push_pixels(L, std::make_shared<PixelBuffer>(*b));
    return 1;
}

NARVEL_LUA_FUNCTION(font_load)
{
    drop_receiver(L);
    if (lua_type(L, 1) != LUA_TSTRING || !lua_isnumber(L, 2))
        return push_failure(L, "a font name and a size expected");
    std::string name = lua::to_string(L, 1);
    // A negative size (pixel fonts ask for one) is the same size.
    int size = whole(L, 2);
    int pixels = size == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : std::abs(size);
    std::string error;
    std::shared_ptr<FontFace> face = open_font(name, pixels, error);
    if (!face)
        return push_failure(L, error);
    lua::push(L, store(L).add_font(Font{name, size, std::move(face)}));
    return 1;
}

NARVEL_LUA_FUNCTION(font_free)
{
    drop_receiver(L);
    lua_pushboolean(L, lua_type(L, 1) == LUA_TSTRING && store(L).free_font(lua::to_string(L, 1)));
    return 1;
}

// Fonts are not scaled on this host.
NARVEL_LUA_FUNCTION(font_scaled_size)
{
    drop_receiver(L);
    lua::push_whole(L, whole(L, 1));
    return 1;
}

const Font* check_font(lua_State* L, int idx)
{
    const Font* f = lua_type(L, idx) == LUA_TSTRING ? store(L).find_font(lua::to_string(L, idx)) : nullptr;
    if (!f)
        luaL_argerror(L, idx, "font expected");
    return f;
}

// A style is a text of words ("bold italic", "underline") or a number whose
// bits 1, 2 and 4 are bold, italic and underline.
TextStyle style_of(lua_State* L, int idx)
{
    if (lua_type(L, idx) == LUA_TNUMBER)
        return text_style_of_bits(whole(L, idx));
    if (lua_type(L, idx) == LUA_TSTRING)
        return parse_text_style(lua::to_string(L, idx));
    return {};
}

NARVEL_LUA_FUNCTION(sprite_text_size)
{
    drop_receiver(L);
    const Font* f = check_font(L, 1);
    // Only texts and numbers are measured: nothing is no text, not "nil".
    int kind = lua_type(L, 2);
    std::string text = kind == LUA_TSTRING || kind == LUA_TNUMBER ? lua::to_text(L, 2) : std::string();
    auto [w, h] = SpriteStore::text_size(*f, text, style_of(L, 3));
    lua::push_whole(L, w);
    lua::push_whole(L, h);
    return 2;
}

// sprite_text(font, text, colour, style): the text drawn in the colour
// (black when none is given) on a transparent sprite of its measure.
NARVEL_LUA_FUNCTION(sprite_text)
{
    drop_receiver(L);
    const Font* f = check_font(L, 1);
    if (lua_type(L, 2) != LUA_TSTRING && lua_type(L, 2) != LUA_TNUMBER)
        return 0;
    std::string text = lua::to_text(L, 2);
    TextStyle style = style_of(L, 4);
    if (!f->face) {
        auto [w, h] = SpriteStore::text_size(*f, text, style);
        return push_new_sprite(L, PixelBuffer(w, h), "text:" + text);
    }
    return push_new_sprite(L, f->face->render(text, colour(L, 3), style), "text:" + text);
}

NARVEL_LUA_FUNCTION(screen_size)
{
    Sprite* s = store(L).find(SpriteStore::screen);
    lua::push_whole(L, s ? s->width() : 0);
    lua::push_whole(L, s ? s->height() : 0);
    return 2;
}

// narvel_direct(flag): direct mode on or off; answers whether it is on.
NARVEL_LUA_FUNCTION(direct)
{
    drop_receiver(L);
    bool& direct = lua::world(L).devices().direct;
    if (!lua_isnone(L, 1))
        direct = lua_toboolean(L, 1);
    lua_pushboolean(L, direct);
    return 1;
}

// Its address is the registry key of the game's render callback.
const char render_callback_key = 0;

NARVEL_LUA_FUNCTION(render_callback)
{
    drop_receiver(L);
    keep_callback(L, &render_callback_key);
    return 0;
}

} // namespace

bool push_render_callback(lua_State* L)
{
    lua_pushlightuserdata(L, const_cast<char*>(&render_callback_key));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_isfunction(L, -1))
        return true;
    lua_pop(L, 1);
    return false;
}

namespace {

template <int Dims> int noise(lua_State* L)
{
    drop_receiver(L);
    double p[4] = {0, 0, 0, 0};
    for (int i = 0; i < Dims; ++i)
        p[i] = luaL_checknumber(L, i + 1);
    lua_pushnumber(L, gradient_noise(p, Dims));
    return 1;
}

const luaL_Reg functions[] = {
    {"narvel_sprite_load", sprite_load},
    {"narvel_sprite_free", sprite_free},
    {"narvel_sprites_free", sprites_free},
    {"narvel_sprite_size", sprite_size},
    {"narvel_sprite_dup", sprite_dup},
    {"narvel_sprite_alpha", sprite_alpha},
    {"narvel_sprite_scale", sprite_scale},
    {"narvel_sprite_rotate", sprite_rotate},
    {"narvel_sprite_draw", sprite_draw},
    {"narvel_sprite_copy", sprite_copy},
    {"narvel_sprite_compose", sprite_compose},
    {"narvel_sprite_fill", sprite_fill},
    {"narvel_sprite_pixel", sprite_pixel},
    {"narvel_sprite_colorkey", sprite_colorkey},
    {"narvel_sprite_pixels", sprite_pixels},
    {"narvel_sprite_text", sprite_text},
    {"narvel_sprite_text_size", sprite_text_size},
    {"narvel_font_load", font_load},
    {"narvel_font_free", font_free},
    {"narvel_font_scaled_size", font_scaled_size},
    {"narvel_screen_size", screen_size},
    {"narvel_direct", direct},
    {"narvel_render_callback", render_callback},
    {"narvel_noise1", noise<1>},
    {"narvel_noise2", noise<2>},
    {"narvel_noise3", noise<3>},
    {"narvel_noise4", noise<4>},
    {nullptr, nullptr},
};

} // namespace

void register_sprites(lua_State* L) { lua::register_globals(L, functions); }

} // namespace narvel::api
