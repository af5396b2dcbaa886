/*
 * Maps handles to sprites and fonts, which draw their numbers from one counter. Sprites hold their
 * pixels through shared pointers, so a picture can outlive its handle. The screen has a fixed
 * handle and only a remembered size until find asks for it. Pointers from find stay good while
 * other entries are added, but not once their own entry is freed or the screen is resized.
 */
#include "core/sprite_store.hpp"

#include <cstdlib>

namespace narvel {

SpriteStore::SpriteStore() { resize_screen(800, 600); }

// The screen's pixels are made when they are first asked for: most games
// never draw on it, and a player that shows none never reads it.
Sprite* SpriteStore::screen_sprite()
{
    auto it = sprites_.find(screen);
    if (it == sprites_.end())
        it = sprites_.emplace(screen, Sprite{std::make_shared<PixelBuffer>(screen_width_, screen_height_), screen})
                 .first;
    return &it->second;
}

std::string SpriteStore::add(PixelBuffer pixels, std::string source)
{
    std::string handle = "spr:" + std::to_string(next_id_++);
    sprites_[handle] = Sprite{std::make_shared<PixelBuffer>(std::move(pixels)), std::move(source)};
    return handle;
}

// The pointer must not be null, since the sprite's width and height read through it.
std::string SpriteStore::add_shared(std::shared_ptr<PixelBuffer> pixels, std::string source)
{
    std::string handle = "spr:" + std::to_string(next_id_++);
    sprites_[handle] = Sprite{std::move(pixels), std::move(source)};
    return handle;
}

Sprite* SpriteStore::find(const std::string& handle)
{
    if (handle == screen)
        return screen_sprite();
    auto it = sprites_.find(handle);
    return it == sprites_.end() ? nullptr : &it->second;
}

bool SpriteStore::free(const std::string& handle)
{
    if (handle == screen)
        return false;
    return sprites_.erase(handle) != 0;
}

void SpriteStore::free_all()
{
    auto it = sprites_.find(screen);
    if (it == sprites_.end()) {
        sprites_.clear();
        return;
    }
    // Copies the shared pointer, not the pixels, so the screen keeps its drawing. Fonts are not
    // touched.
    Sprite scr = it->second;
    sprites_.clear();
    sprites_[screen] = scr;
}

std::string SpriteStore::add_font(Font font)
{
    std::string handle = "fnt:" + std::to_string(next_id_++);
    fonts_[handle] = std::move(font);
    return handle;
}

const Font* SpriteStore::find_font(const std::string& handle) const
{
    auto it = fonts_.find(handle);
    return it == fonts_.end() ? nullptr : &it->second;
}

bool SpriteStore::free_font(const std::string& handle) { return fonts_.erase(handle) != 0; }

std::pair<int, int> SpriteStore::text_size(const Font& font, const std::string& text, TextStyle style)
{
    // Without a face there is nothing to measure: the width is 0 and the height is the size
    // without its sign.
    if (font.face)
        return font.face->measure(text, style);
    return {0, std::abs(font.size)};
}

void SpriteStore::resize_screen(int width, int height)
{
    // New pixels, made on the next use: holders of the old ones keep them.
    sprites_.erase(screen);
    screen_width_ = width;
    screen_height_ = height;
}

} // namespace narvel
