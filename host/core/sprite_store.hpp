// Sprites and fonts the host hands out. A sprite is a picture in memory;
// handles are "spr:N" and "fnt:N" (the runtime treats picture names that
// begin with "spr:" as sprites), and the screen is the sprite "screen".
// A sprite's pixels may be shared with pixel buffers: both see every change.
#pragma once

#include "core/font_face.hpp"
#include "core/pixel_buffer.hpp"

#include <map>
#include <memory>
#include <string>

namespace narvel {

struct Sprite {
    std::shared_ptr<PixelBuffer> pixels;
    std::string source;
    int width() const { return pixels->width(); }
    int height() const { return pixels->height(); }
};

struct Font {
    std::string name;
    int size = 0;
    std::shared_ptr<FontFace> face;
};

class SpriteStore {
public:
    static constexpr const char* screen = "screen";

    SpriteStore();

    std::string add(PixelBuffer pixels, std::string source);
    // A sprite drawn in the same pixels as a pixel buffer.
    std::string add_shared(std::shared_ptr<PixelBuffer> pixels, std::string source);
    Sprite* find(const std::string& handle);
    bool free(const std::string& handle);
    void free_all();
    // The sprites, the screen among them.
    size_t count() const { return sprites_.size() + (sprites_.count(screen) ? 0 : 1); }

    std::string add_font(Font font);
    const Font* find_font(const std::string& handle) const;
    bool free_font(const std::string& handle);

    // The size a text takes in a font: what sprite_text draws.
    static std::pair<int, int> text_size(const Font& font, const std::string& text, TextStyle style = {});

    void resize_screen(int width, int height);

private:
    Sprite* screen_sprite();

    int screen_width_ = 0;
    int screen_height_ = 0;
    long long next_id_ = 1;
    std::map<std::string, Sprite> sprites_;
    std::map<std::string, Font> fonts_;
};

} // namespace narvel
