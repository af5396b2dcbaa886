// A session that can start over. Restarting means a fresh Lua state: the old
// world is dropped whole, with what the host kept for it (timer, sounds,
// sprites, the theme, the game's switches), and the game boots again.
#pragma once

#include "engine/history.hpp"
#include "engine/session.hpp"

#include <memory>

namespace narvel {

// It keeps the steps the player can take back, across reloads.
class RestartableSession {
public:
    explicit RestartableSession(Session& first)
        : first_(first)
        , current_(&first)
        , history_(HistoryLimits{first.engine().host().settings.undo_steps})
    {
        first.keep_history(&history_);
    }
    ~RestartableSession() { first_.keep_history(nullptr); }
    RestartableSession(const RestartableSession&) = delete;
    RestartableSession& operator=(const RestartableSession&) = delete;

    Session& session() { return *current_; }
    // Ends the old world (its done hooks run), then boots the game afresh;
    // answers the first "look", with the old world's errors first.
    Answer restart();
    // Takes back up to `steps` steps: the screen of then, or an error.
    Answer undo(long long steps) { return history_.undo(*current_, steps); }
    // Runs the game's files again from disk and carries the running game's
    // state over: the state is kept as a save text, a new world boots beside
    // the running one and loads it, and only when all of that worked does the
    // new world take over (answering a fresh "look"). Otherwise the running
    // game stays as it was and the answer holds the error.
    Answer reload();
    // Ends the current world; answers its errors.
    std::vector<std::string> finish() { return current_->finish(); }

    const History& history() const { return history_; }

private:
    Session& first_; // the front-end's, which outlives this
    Session* current_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Session> own_;
    History history_;
};

// The main file of a generation: "main3.lua" or "main.lua".
const char* main_file_name(Generation generation);

} // namespace narvel
