// The terminal player's tools for authors and players: /undo takes steps
// back, /reload runs the game's files again and keeps the game where it is.
#include "terminal/player.hpp"

#include <cctype>

namespace narvel::terminal {

namespace {

// "": one step; else a whole number, 1 or more; 0 for anything else.
long long steps_in(const std::string& text)
{
    if (text.empty())
        return 1;
    if (text.size() > 9)
        return 0;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return 0;
    return std::stoll(text);
}

} // namespace

void Player::undo(const std::string& argument)
{
    long long steps = steps_in(argument);
    if (steps < 1) {
        out(screen_.message("/undo takes a number of steps: /undo, /undo 3", Tone::notice));
        return;
    }
    if (game_.history().steps() == 0) {
        out(screen_.message("There is no step to take back.", Tone::notice));
        return;
    }
    Answer a = game_.undo(steps);
    if (!a.errors.empty()) {
        out(screen_.error(a.error_text()));
        return;
    }
    out(screen_.message(a.undone == 1 ? "One step taken back." : std::to_string(a.undone) + " steps taken back.",
                        Tone::notice));
    show_scene(a);
}

void Player::reload()
{
    Answer a = game_.reload();
    if (!a.errors.empty()) {
        out(screen_.error(a.error_text()));
        out(screen_.message("The game goes on as it was.", Tone::notice));
        return;
    }
    out(screen_.message("The game's files were run again; the game is where it was.", Tone::notice));
    show_scene(a);
}

} // namespace narvel::terminal
