// One game as a front-end plays it: the player's part of the host, and the
// world it runs in now, which this object owns from the first start on: its
// own part of the host (timer, sounds, sprites, the theme, the game's
// switches), the Lua state and the session that drives it. Restarting or
// reloading makes a new world, and the old one goes whole.
#pragma once

#include "context/player.hpp"
#include "context/world.hpp"
#include "engine/engine.hpp"
#include "engine/history.hpp"
#include "engine/session.hpp"

#include <memory>
#include <string>

namespace narvel {

// It keeps the steps the player can take back, across reloads.
class Game {
public:
    // `player` outlives the game. Nothing runs until start().
    Game(PlayerContext& player, Generation generation, std::string main_file);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Boots the world the game was made with; answers its first "look".
    Answer start() { return session().start(); }
    Session& session() { return *world_.session; }
    PlayerContext& player() { return player_; }
    // The current world's part of the host: a restart replaces it.
    WorldContext& world() { return *world_.context; }
    Generation generation() const { return generation_; }

    // Ends the old world (its done hooks run), frees it, then boots the game
    // afresh; answers the first "look", with the old world's errors first.
    Answer restart();
    // Takes back up to `steps` steps: the screen of then, or an error.
    Answer undo(long long steps) { return history_.undo(session(), steps); }
    // Runs the game's files again from disk and carries the running game's
    // state over: the state is kept as a save text, a new world boots beside
    // the running one and loads it, and only when all of that worked does the
    // new world take over (answering a fresh "look"). Otherwise the running
    // game stays as it was and the answer holds the error.
    Answer reload();
    // Ends the current world; answers its errors.
    std::vector<std::string> finish() { return session().finish(); }

    const History& history() const { return history_; }

private:
    // One world; its parts go in the reverse order of their making.
    struct World {
        std::unique_ptr<WorldContext> context;
        std::unique_ptr<Engine> engine;
        std::unique_ptr<Session> session;

        void drop();
    };
    // A new world, its pointer taken over from `before` when given.
    World make_world(const InputDevices* before);
    void take_over(World& world);

    PlayerContext& player_;
    Generation generation_;
    std::string main_file_;
    History history_;
    World world_;
};

// The main file of a generation: "main3.lua" or "main.lua".
const char* main_file_name(Generation generation);

} // namespace narvel
