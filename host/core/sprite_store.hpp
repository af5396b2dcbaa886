// Sprites and fonts the host hands out. narvel draws nothing yet, so a sprite
// is its size and where it came from; handles are "spr:N" and "fnt:N" (the
// runtime treats picture names that begin with "spr:" as sprites).
#pragma once

#include <map>
#include <optional>
#include <string>

namespace narvel {

struct Sprite {
    int width = 0;
    int height = 0;
    std::string source;
};

struct Font {
    std::string name;
    int size = 0;
};

class SpriteStore {
public:
    static constexpr const char* screen = "screen";

    SpriteStore();

    std::string add(Sprite sprite);
    const Sprite* find(const std::string& handle) const;
    bool free(const std::string& handle);
    void free_all();
    size_t count() const { return sprites_.size(); }

    std::string add_font(Font font);
    const Font* find_font(const std::string& handle) const;
    bool free_font(const std::string& handle);

    // The size a text takes in a font: half the font size per character
    // (UTF-8 characters counted), one font size high.
    static std::pair<int, int> text_size(const Font& font, const std::string& text);

    void resize_screen(int width, int height);

private:
    long long next_id_ = 1;
    std::map<std::string, Sprite> sprites_;
    std::map<std::string, Font> fonts_;
};

} // namespace narvel
