// A session that can start over. Restarting means a fresh Lua state: the old
// world is dropped whole, with what the host kept for it (timer, sounds,
// sprites, the theme, the game's switches), and the game boots again.
#pragma once

#include "engine/session.hpp"

#include <memory>

namespace narvel {

class RestartableSession {
public:
    explicit RestartableSession(Session& first) : current_(&first) {}

    Session& session() { return *current_; }
    // Ends the old world (its done hooks run), then boots the game afresh;
    // answers the first "look", with the old world's errors first.
    Answer restart();
    // Ends the current world; answers its errors.
    std::vector<std::string> finish() { return current_->finish(); }

private:
    Session* current_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Session> own_;
};

// The main file of a generation: "main3.lua" or "main.lua".
const char* main_file_name(Generation generation);

} // namespace narvel
