/*
 * Builds a Theme from the host's theme variables in one pass and keeps no state between calls.
 * Small readers look up one name each and supply a fallback; font and panel combine them under a
 * prefix, so the text area and the inventory are read by the same code. read_theme then limits
 * sizes and derives the values that depend on others.
 */
#include "gui/theme.hpp"

#include <algorithm>
#include <cstdlib>

namespace narvel::gui {

namespace {

// An unset variable and an empty one look the same to the caller.
std::string text(const ThemeVars& vars, const std::string& name) { return vars.get(name).value_or(""); }

// Reads the leading number and ignores the rest: "12px" gives 12, "12.9" also 12, and "abc" the
// fallback.
int number(const ThemeVars& vars, const std::string& name, int fallback)
{
    auto v = vars.get(name);
    if (!v || v->empty())
        return fallback;
    char* end = nullptr;
    double d = std::strtod(v->c_str(), &end);
    if (end == v->c_str())
        return fallback;
    // Limited before the cast, because converting a double outside the range of int is undefined.
    return static_cast<int>(std::clamp(d, -100000.0, 100000.0));
}

// Keeps the decimals and, unlike number, sets no limits.
double fraction(const ThemeVars& vars, const std::string& name, double fallback)
{
    auto v = vars.get(name);
    if (!v || v->empty())
        return fallback;
    char* end = nullptr;
    double d = std::strtod(v->c_str(), &end);
    return end == v->c_str() ? fallback : d;
}

// A colour that cannot be parsed gives the fallback just as an unset one does.
Rgba colour(const ThemeVars& vars, const std::string& name, Rgba fallback)
{
    auto v = vars.get(name);
    if (!v)
        return fallback;
    return parse_colour(*v).value_or(fallback);
}

FontChoice font(const ThemeVars& vars, const std::string& prefix)
{
    FontChoice f;
    f.name = text(vars, prefix + ".fnt.name");
    if (f.name.empty())
        f.name = "sans";
    f.size = std::clamp(number(vars, prefix + ".fnt.size", 16), 4, 200);
    f.height = fraction(vars, prefix + ".fnt.height", 1.0);
    return f;
}

Panel panel(const ThemeVars& vars, const std::string& p, Area fallback)
{
    Panel out;
    out.area.x = number(vars, p + ".x", fallback.x);
    out.area.y = number(vars, p + ".y", fallback.y);
    // Positions may be negative, but sizes stop at 0; for the inventory, a size of 0 hides it.
    out.area.w = std::max(0, number(vars, p + ".w", fallback.w));
    out.area.h = std::max(0, number(vars, p + ".h", fallback.h));
    out.fg = colour(vars, p + ".col.fg", {0, 0, 0, 255});
    out.link = colour(vars, p + ".col.link", {0, 0, 255, 255});
    out.alink = colour(vars, p + ".col.alink", {255, 0, 0, 255});
    out.font = font(vars, p);
    out.up_picture = text(vars, p + ".gfx.up");
    out.down_picture = text(vars, p + ".gfx.down");
    out.up_x = number(vars, p + ".up.x", -1);
    out.up_y = number(vars, p + ".up.y", -1);
    out.down_x = number(vars, p + ".down.x", -1);
    out.down_y = number(vars, p + ".down.y", -1);
    return out;
}

} // namespace

Theme read_theme(const ThemeVars& vars)
{
    Theme t;
    // The screen size is read first, since the menu button's default place is worked out from it.
    t.screen_w = std::clamp(number(vars, "scr.w", 800), 64, max_picture_side);
    t.screen_h = std::clamp(number(vars, "scr.h", 600), 64, max_picture_side);
    t.background = colour(vars, "scr.col.bg", {255, 255, 255, 255});
    // The window's background is made opaque whatever alpha the theme gives.
    t.background.a = 255;
    t.background_picture = text(vars, "scr.gfx.bg");
    t.picture_mode = text(vars, "scr.gfx.mode");
    t.pad = std::max(0, number(vars, "scr.gfx.pad", 0));
    t.cursor_normal = text(vars, "scr.gfx.cursor.normal");
    t.cursor_use = text(vars, "scr.gfx.cursor.use");
    t.cursor_x = number(vars, "scr.gfx.cursor.x", 0);
    t.cursor_y = number(vars, "scr.gfx.cursor.y", 0);

    t.win = panel(vars, "win", {20, 20, 560, 560});
    t.inv = panel(vars, "inv", {600, 20, 180, 560});
    std::string mode = text(vars, "inv.mode");
    // The mode is searched for parts, so one string can set both flags.
    t.inv_horizontal = mode.find("horiz") != std::string::npos;
    t.inv_hidden = mode.find("disabled") != std::string::npos || t.inv.area.w == 0 || t.inv.area.h == 0;

    t.menu_border = std::max(0, number(vars, "menu.bw", 4));
    t.menu_fg = colour(vars, "menu.col.fg", {0, 0, 0, 255});
    t.menu_bg = colour(vars, "menu.col.bg", {255, 255, 232, 255});
    // The menu's transparency has a variable of its own, which replaces any alpha in the colour.
    t.menu_bg.a = static_cast<uint8_t>(std::clamp(number(vars, "menu.col.alpha", 220), 0, 255));
    t.menu_link = colour(vars, "menu.col.link", {0, 0, 255, 255});
    t.menu_alink = colour(vars, "menu.col.alink", {255, 0, 0, 255});
    t.menu_font = font(vars, "menu");
    t.menu_button = text(vars, "menu.gfx.button");
    t.menu_button_x = number(vars, "menu.button.x", t.screen_w - 24);
    t.menu_button_y = number(vars, "menu.button.y", t.screen_h - 24);
    // A theme for a smaller screen that keeps the button's place of the
    // default one would leave the menu out of reach: it goes to the corner.
    if (t.menu_button_x < 0 || t.menu_button_x > t.screen_w - 8)
        t.menu_button_x = t.screen_w - 24;
    // On a screen 480 high, a button at 576 lies past the limit of 472 and moves to 456.
    if (t.menu_button_y < 0 || t.menu_button_y > t.screen_h - 8)
        t.menu_button_y = t.screen_h - 24;

    t.click_sound = text(vars, "snd.click");
    return t;
}

} // namespace narvel::gui
