// The save folder as the player sees it: named slots, the name a save's
// first line gives, and the autosave slot.
#pragma once

#include "engine/session.hpp"

#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace narvel::terminal {

inline const std::string autosave_slot = "autosave";
inline const std::string default_slot = "quick";
// The log of what the runtime prints, beside the saves.
inline const std::string runtime_log_name = "narvel.log";
// The lines the player typed, kept from session to session.
inline const std::string history_name = "narvel.history";

struct SaveInfo {
    std::string slot;
    std::string name; // from the "-- $Name: ...$" header, empty when none
    std::time_t saved = 0;
    long long saved_ns = 0; // orders saves made within one second
};

// A slot name must stay inside the save folder: letters, digits, "-", "_"
// and "." (not first), at most 64 characters; never a file the host or the
// runtime keeps there for itself (the preferences, the log).
bool valid_slot(const std::string& slot);

// What is wrong with a slot name, as a sentence for the player; empty when
// it is a valid one.
std::string slot_problem(const std::string& slot);

std::string slot_path(const std::string& save_dir, const std::string& slot);

// The name in a save's header line, if the file has one.
std::optional<std::string> header_name(const std::string& path);

bool file_exists(const std::string& path);

// Whether the file begins as the runtime's saves do.
bool starts_like_a_save(const std::string& path);

// Every save in the folder, newest first. Files the runtime keeps there for
// itself (preferences) are left out.
std::vector<SaveInfo> list_saves(const std::string& save_dir);

// The answer of a load with the scene as a look shows it (the room's
// description and what is in it) for its text, without a step of the game:
// the load's own text is the last screen saved, often only its reaction.
// The answer stays as it was when the runtime has no such view.
Answer with_scene(Session& session, Answer loaded);

} // namespace narvel::terminal
