// The steps a player can take back. After the start and after each step the
// game's state is kept as the text of a saved game, which holds only what
// changed since the game's files made the world, beside the screen the player
// saw then and the link numbers of that screen. Taking steps back loads an
// older text through the runtime's own load, which compiles it first and goes
// back to the running game when it fails; the screen of then is shown again.
// The texts live in memory, bounded by count and by bytes: the oldest go first.
#pragma once

#include "engine/session.hpp"

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

namespace narvel {

struct HistoryLimits {
    size_t steps = 100;              // steps that can be taken back
    size_t bytes = 64 * 1024 * 1024; // of the kept texts and screens together
};

class History {
public:
    explicit History(HistoryLimits limits = {})
        : limits_(limits)
    {
    }

    // The start (or a restart) begins a new history.
    void started(Session& session, const Answer& answer);
    // A command or an event of the player that ran: when it made a step
    // (its answer is a whole new screen) and changed the state, it is a step
    // to take back; a change without a step joins the last step.
    void stepped(Session& session, const Answer& answer);
    // A timer tick belongs to the step it follows: what it changed joins it.
    void ticked(Session& session, const Answer& answer);
    // After a reload: the state of the new world is the current one, its
    // screen the one the player sees; the steps before it stay.
    void reloaded(Session& session, const Answer& answer);

    // Takes back up to `steps` steps; answers the screen of then, with the
    // status asked afresh and `undone` set, or an error (and nothing changed).
    Answer undo(Session& session, long long steps);

    // The game's state as a save text made now, or the reason there is none.
    static std::optional<std::string> state_text(Session& session, std::string& why);
    // Loads a save text into the running game; answers the error, if any.
    static std::optional<std::string> load_state(Session& session, const std::string& text, const char* name);

    size_t steps() const { return entries_.empty() ? 0 : entries_.size() - 1; }
    size_t bytes() const { return bytes_; }
    void clear();

private:
    struct Entry {
        std::string state;
        Answer screen; // the last whole screen up to this state
        json links;    // the link keys of the runtime then, or null
        size_t size = 0;
    };

    void record(Session& session, const Answer& answer, bool joins_last);
    Entry make_entry(Session& session, std::string state, const Answer& answer);
    void push(Entry entry);
    void trim();
    static size_t size_of(const Entry& entry);

    HistoryLimits limits_;
    std::deque<Entry> entries_;
    size_t bytes_ = 0;
};

} // namespace narvel
