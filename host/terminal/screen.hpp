// Composes what the player sees after each answer of the game: the title
// when it changes, the picture, the text, the ways and inventory panels, a
// status line for music and sound, and errors.
#pragma once

#include "engine/session.hpp"
#include "terminal/links.hpp"
#include "terminal/paint.hpp"
#include "terminal/picture.hpp"

#include <functional>
#include <string>

namespace narvel::terminal {

class Screen {
public:
    Screen(LinkBook& links, Palette palette, std::function<int()> columns);

    // What to print for an answer. `fresh_scene`: a start, load, restart or
    // look, where the title is shown even when it did not change.
    std::string compose(const Answer& answer, bool fresh_scene = false);

    // The ways or inventory panel of the last answer, for /ways and /inv.
    std::string ways_panel();
    std::string inventory_panel();

    std::string markup(const std::string& text, Tone tone = Tone::normal);
    std::string message(const std::string& text, Tone tone);
    std::string error(const std::string& text);

    // Forget what was shown, so that the next answer shows everything.
    void forget();

    // Draw scene pictures from `source` in the form `output` gives; until
    // then, and whenever a picture cannot be drawn, the line
    // "[picture: FILE]" stands for it.
    void show_pictures(PictureSource source, PictureOutput output);
    // `painted` with the last picture drawn given as its line again: what a
    // transcript of the session holds.
    std::string without_picture(const std::string& painted) const;

    const Palette& palette() const { return palette_; }

private:
    std::string title_part(const json& title, bool fresh_scene);
    std::string picture_part(const json& picture);
    std::string drawn_picture(const std::string& name);
    std::string sound_part(const Answer& answer);
    std::string panel(const json& value, const std::string& label, bool horizontal);

    LinkBook& links_;
    Palette palette_;
    std::function<int()> columns_;
    json last_status_ = json::object();
    std::string shown_title_;
    std::string shown_picture_;
    PictureSource picture_source_;
    PictureOutput picture_output_;
    std::string drawn_picture_; // as printed, with the line it stands for
    std::string drawn_picture_line_;
    MusicNews music_;
    std::string shown_ways_;
    std::string shown_inv_;
};

// Markup as plain text for a transcript: no escapes, links with numbers.
std::string strip_escapes(const std::string& painted);

} // namespace narvel::terminal
