// A session that can start over. Restarting means a fresh Lua state: the old
// world is dropped whole, with what the host kept for it (timer, sounds,
// sprites), and the game boots again.
#pragma once

#include "engine/session.hpp"

#include <memory>

namespace narvel {

class RestartableSession {
public:
    explicit RestartableSession(Session& first) : current_(&first) {}

    Session& session() { return *current_; }
    // Boots the game afresh; answers the first "look".
    Answer restart();

private:
    Session* current_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Session> own_;
};

// The main file of a generation: "main3.lua" or "main.lua".
const char* main_file_name(Generation generation);

} // namespace narvel
