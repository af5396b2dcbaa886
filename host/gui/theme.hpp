// The window's look as the game's theme sets it: the screen, the text and
// inventory areas, the menu, colours, fonts, the scroll buttons' pictures, the
// cursor and the click sound. Read afresh from the host's theme variables
// whenever the screen is drawn, so a game that changes its theme is followed.
#pragma once

#include "core/pixel_buffer.hpp"
#include "core/theme_vars.hpp"

#include <string>

namespace narvel::gui {

struct Area {
    int x = 0, y = 0, w = 0, h = 0;
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

struct FontChoice {
    std::string name = "sans";
    int size = 16;
    double height = 1.0;
    bool operator==(const FontChoice&) const = default;
};

struct Panel {
    Area area;
    Rgba fg, link, alink;
    FontChoice font;
    std::string up_picture, down_picture; // the scroll buttons; empty: drawn arrows
    int up_x = -1, up_y = -1, down_x = -1, down_y = -1;
};

struct Theme {
    int screen_w = 800, screen_h = 600;
    Rgba background{255, 255, 255, 255};
    std::string background_picture;
    std::string picture_mode = "embedded"; // "embedded", "float" or "fixed"
    int pad = 0;
    std::string cursor_normal, cursor_use;
    int cursor_x = 0, cursor_y = 0;

    Panel win;
    Panel inv;
    bool inv_horizontal = false;
    bool inv_hidden = false;

    int menu_border = 4;
    Rgba menu_fg, menu_bg, menu_link, menu_alink;
    FontChoice menu_font;
    std::string menu_button;
    int menu_button_x = 776, menu_button_y = 576;

    std::string click_sound;
};

Theme read_theme(const ThemeVars& vars);

} // namespace narvel::gui
