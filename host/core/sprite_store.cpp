#include "core/sprite_store.hpp"

#include <cstdlib>

namespace narvel {

SpriteStore::SpriteStore() { resize_screen(800, 600); }

std::string SpriteStore::add(PixelBuffer pixels, std::string source)
{
    std::string handle = "spr:" + std::to_string(next_id_++);
    sprites_[handle] = Sprite{std::make_shared<PixelBuffer>(std::move(pixels)), std::move(source)};
    return handle;
}

std::string SpriteStore::add_shared(std::shared_ptr<PixelBuffer> pixels, std::string source)
{
    std::string handle = "spr:" + std::to_string(next_id_++);
    sprites_[handle] = Sprite{std::move(pixels), std::move(source)};
    return handle;
}

Sprite* SpriteStore::find(const std::string& handle)
{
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
    Sprite scr = sprites_[screen];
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
    if (font.face)
        return font.face->measure(text, style);
    return {0, std::abs(font.size)};
}

void SpriteStore::resize_screen(int width, int height)
{
    sprites_[screen] = Sprite{std::make_shared<PixelBuffer>(width, height), screen};
}

} // namespace narvel
