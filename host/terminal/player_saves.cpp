// The terminal player's saves: the host menu's save, load and list, the
// autosave on quit and the offer to resume it.
#include "terminal/player.hpp"

#include "terminal/saves.hpp"

#include <algorithm>
#include <ctime>

namespace narvel::terminal {

bool Player::offer_resume()
{
    if (!saves_writable_)
        return false;
    std::string path = slot_path(save_dir(), autosave_slot);
    if (!file_exists(path) || !starts_like_a_save(path) || !query_true("isEnableSave"))
        return false;
    auto answer = reader_.ask("This game was saved when you last left it. Resume it? [Y/n] ");
    if (!answer) {
        // Ctrl-D here means leaving; an autosave of the fresh game would
        // replace the one the player did not take up.
        out("\n");
        quit(false);
        return false;
    }
    if (!is_yes(answer, true))
        return false;
    load(autosave_slot); // a failed load shows the scene afresh
    return true;
}

void Player::save(const std::string& slot, bool quiet)
{
    if (std::string problem = slot_problem(slot); !problem.empty()) {
        out(screen_.message(problem, Tone::notice));
        return;
    }
    if (!saves_writable_) {
        if (!quiet)
            out(screen_.message("The save folder cannot be written; nothing can be saved.", Tone::notice));
        return;
    }
    if (!query_true("isEnableSave")) {
        if (!quiet)
            out(screen_.message("This game cannot be saved now.", Tone::notice));
        return;
    }
    std::string path = slot_path(save_dir(), slot);
    // The session reports a save that wrote no file as an error too.
    Answer a = session().command("save " + path);
    if (!a.errors.empty())
        out(screen_.error(a.error_text()));
    else if (!quiet)
        out(screen_.message("Saved as \"" + slot + "\".", Tone::notice));
}

void Player::load(const std::string& requested)
{
    std::string slot = requested;
    bool newest = slot.empty();
    if (newest) {
        auto saves = terminal::list_saves(save_dir());
        if (saves.empty()) {
            out(screen_.message("There are no saved games yet.", Tone::notice));
            return;
        }
        slot = saves.front().slot;
    }
    std::string path = slot_path(save_dir(), slot);
    if (!valid_slot(slot) || !file_exists(path)) {
        out(screen_.message("There is no saved game \"" + slot + "\"; /saves lists them.", Tone::notice));
        return;
    }
    if (!starts_like_a_save(path)) {
        out(screen_.message("\"" + slot + "\" is not a saved game; /saves lists them.", Tone::notice));
        return;
    }
    screen_.forget();
    Answer a = session().command("load " + path);
    if (!a.errors.empty()) {
        // The runtime went back to the game as it was, but without the
        // links of its last screen: the scene comes again with new numbers.
        out(screen_.error(a.error_text()));
        out(screen_.message("The game was not loaded.", Tone::notice));
        show(session().command("look"), true);
        return;
    }
    // The player did not name the save: say which one this is.
    if (newest) {
        std::string name = header_name(path).value_or("");
        out(screen_.message("Loaded \"" + slot + "\"" + (name.empty() ? "" : " (" + name + ")") + ".", Tone::notice));
    }
    started_ = true;
    show(with_scene(session(), a), true);
}

void Player::list_saves()
{
    auto saves = terminal::list_saves(save_dir());
    if (saves.empty()) {
        out(screen_.message("There are no saved games yet.", Tone::notice));
        return;
    }
    std::string text;
    for (const auto& s : saves) {
        char when[32] = "";
        std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", std::localtime(&s.saved));
        text += "  " + s.slot + std::string(std::max<size_t>(1, 14 - std::min<size_t>(14, s.slot.size())), ' ') + when +
                (s.name.empty() ? "" : "  " + s.name) + "\n";
    }
    out(screen_.message("Saved games (/load NAME):", Tone::notice) + text);
}

bool Player::autosave_allowed()
{
    return started_ && saves_writable_ && !options_.noautosave && query_true("isEnableAutosave") &&
           query_true("isEnableSave");
}

void Player::autosave_on_quit()
{
    if (!autosave_allowed())
        return;
    save(autosave_slot, true);
    if (file_exists(slot_path(save_dir(), autosave_slot)))
        out(screen_.message("Saved; start the game again to resume where you left it.", Tone::notice));
}

} // namespace narvel::terminal
