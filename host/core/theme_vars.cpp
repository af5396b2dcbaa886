/*
 * Fills each theme object with its own map of the built-in texts, then reads and overwrites that
 * map. The table is never changed, so a new object starts from the defaults whatever was set on
 * another. Values are neither parsed nor checked here.
 */
#include "core/theme_vars.hpp"

#include <utility>
#include <vector>

namespace narvel {

namespace {

// The default theme: an 800x600 screen, the scene window on the left and the
// inventory on the right.
const std::vector<std::pair<const char*, const char*>> defaults = {
    {"scr.w", "800"},
    {"scr.h", "600"},
    {"scr.col.bg", "white"},
    {"scr.gfx.bg", ""},
    {"scr.gfx.mode", "embedded"},
    {"scr.gfx.pad", "0"},
    {"scr.gfx.cursor.normal", ""},
    {"scr.gfx.cursor.use", ""},
    {"scr.gfx.cursor.x", "0"},
    {"scr.gfx.cursor.y", "0"},

    {"win.x", "20"},
    {"win.y", "20"},
    {"win.w", "560"},
    {"win.h", "560"},
    {"win.col.fg", "black"},
    {"win.col.link", "#0000ff"},
    {"win.col.alink", "#ff0000"},
    {"win.fnt.name", "sans"},
    {"win.fnt.size", "16"},
    {"win.fnt.height", "1.0"},
    {"win.gfx.up", ""},
    {"win.up.x", "-1"},
    {"win.up.y", "-1"},
    {"win.gfx.down", ""},
    {"win.down.x", "-1"},
    {"win.down.y", "-1"},
    {"win.scroll.mode", "0"},

    {"inv.x", "600"},
    {"inv.y", "20"},
    {"inv.w", "180"},
    {"inv.h", "560"},
    {"inv.col.fg", "black"},
    {"inv.col.link", "#0000ff"},
    {"inv.col.alink", "#ff0000"},
    {"inv.fnt.name", "sans"},
    {"inv.fnt.size", "16"},
    {"inv.fnt.height", "1.0"},
    {"inv.gfx.up", ""},
    {"inv.up.x", "-1"},
    {"inv.up.y", "-1"},
    {"inv.gfx.down", ""},
    {"inv.down.x", "-1"},
    {"inv.down.y", "-1"},
    {"inv.mode", "vertical"},

    {"menu.bw", "4"},
    {"menu.col.fg", "black"},
    {"menu.col.bg", "#ffffe8"},
    {"menu.col.alpha", "220"},
    {"menu.col.link", "#0000ff"},
    {"menu.col.alink", "#ff0000"},
    {"menu.fnt.name", "sans"},
    {"menu.fnt.size", "16"},
    {"menu.fnt.height", "1.0"},
    {"menu.gfx.button", ""},
    {"menu.button.x", "776"},
    {"menu.button.y", "576"},

    {"snd.click", ""},
};

} // namespace

ThemeVars::ThemeVars()
{
    // emplace keeps the entry already there, so if a name stood twice in the table, the first
    // value would win.
    for (const auto& [name, value] : defaults)
        vars_.emplace(name, value);
}

// An unknown name gives nullopt, while a known but empty one gives an empty text: "scr.gfx.bg" is
// present from the start. The answer is a copy, so a later set() does not alter it.
std::optional<std::string> ThemeVars::get(const std::string& name) const
{
    auto it = vars_.find(name);
    if (it == vars_.end())
        return std::nullopt;
    return it->second;
}

// Adds a name the defaults lack as readily as it replaces one; an empty value is stored and does
// not remove the entry.
void ThemeVars::set(const std::string& name, const std::string& value) { vars_[name] = value; }

} // namespace narvel
