// The game session every front-end drives: it starts the game, runs
// commands, raw events and timer ticks through the boot script's driver, and
// after each command asks the host queries. Front-ends only format answers.
#pragma once

#include "engine/engine.hpp"

#include <optional>
#include <string>
#include <vector>

namespace narvel {

// What the game asks of the front-end with an answer, beside its text.
struct Requests {
    std::optional<std::string> menu; // a menu by its name ("save", "load", "quit", ...)
    bool restart = false;
    std::optional<std::string> autosave; // the slot to save into; empty for the autosave slot
};

struct Answer {
    json cmd = nullptr;              // the command that ran, null when none did
    json text = nullptr;             // the answer's text (markup) or null
    json flag = nullptr;             // true, false or null
    std::vector<std::string> errors; // the command's error first, then the queries'
    // Mistakes of the game the runtime noticed that do not stop it, each told
    // once: front-ends show them to the author (stderr, or the screen).
    std::vector<std::string> warnings;
    json status = json::object(); // title, ways, inv, ... in the documented order
    // The commands of the status' sound worth telling a player: stops when
    // nothing was played since the last stop of every channel are left out.
    std::string sound_heard;
    // The channel of the status' sound; -1 for any.
    int sound_channel = -1;
    // Set when the status was asked: the name of the music it has playing,
    // empty when none plays (none given, or stopped with a loop of -1).
    std::optional<std::string> music;
    // Read from the status, as the music is.
    Requests requests;
    // Set by the start when the game's main file does not compile: the game
    // cannot run, and a front-end that serves no author at a screen ends.
    bool cannot_run = false;
    // The steps an undo took back (its answer is the screen of then).
    int undone = 0;

    bool ran() const { return !cmd.is_null(); }
    std::string error_text() const;
};

// The music a status has playing: its name, or empty when there is none or
// it is stopped (a loop of -1).
std::string playing_music(const json& status);

// What a status asks of the front-end.
Requests requests_of(const json& status);

// The fields of Answer::status, in their order.
const std::vector<std::string>& status_fields();

class History;

// What a front-end tells of the music, answer by answer: the name when it
// starts or changes, empty when it stops, nothing when it goes on as it was.
class MusicNews {
public:
    std::optional<std::string> take(const Answer& answer);
    // After a new screen that tells everything again.
    void forget() { told_.clear(); }

private:
    std::string told_;
};

class Session {
public:
    Session(Engine& engine, Generation generation, std::string main_file);

    Answer start();
    Answer command(const std::string& text);
    // `event` is [kind, args...]; a command text that comes back is run.
    Answer input(const json& event);
    Answer tick();
    CallResult query(const std::string& name, const std::vector<json>& args);
    // The driver's text of the whole scene, without a turn.
    CallResult scene() { return engine_.call("scene"); }
    // Runs the game's render callback of direct mode; answers its error.
    std::optional<std::string> render() { return engine_.render(); }
    // Ends the game's world (its done hooks run) once; later calls do nothing.
    // Answers the errors it raised.
    std::vector<std::string> finish();

    Engine& engine() { return engine_; }
    Generation generation() const { return generation_; }

    // The history that keeps the steps of this session to take back; none
    // by default.
    void keep_history(History* history) { history_ = history; }
    // The status queries after a command, into `answer`; the warnings that
    // come with them wait for the next command's answer.
    void ask_status(Answer& answer);

private:
    Answer run_command(const std::string& text);
    Answer run_returned(const CallResult& produced);
    void take_call(Answer& answer, CallResult&& r);
    void take_warnings(Answer& answer);
    void keep_warnings(const json& taken);
    void track_devices(const json& event);
    std::string audible_part(const std::string& text, int channel);

    Engine& engine_;
    Generation generation_;
    std::string main_file_;
    bool started_ = false;
    bool finished_ = false;
    bool sound_since_stop_ = false;
    History* history_ = nullptr;
    // What the last status answered, kept for its room.
    std::vector<QueryResult> queries_;
    // Warnings the status brought that no answer has taken yet.
    std::vector<std::string> warnings_;
};

} // namespace narvel
