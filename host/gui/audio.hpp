// Sound and music of the window through SDL2_mixer: the sound text of each
// answer on the mixer's channels (loops, stops, fades), the music with its
// loops and fades, the theme's click. Without a sound device the player goes
// on silently: every request is then ignored.
#pragma once

#include "engine/session.hpp"

#include <functional>
#include <map>
#include <optional>
#include <string>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace narvel::gui {

class Audio {
public:
    // The file a sound handle ("snd:N") was loaded from; nullopt for a name
    // that is no handle.
    using HandleSource = std::function<std::optional<std::string>(const std::string&)>;

    explicit Audio(HandleSource handles);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Opens the sound device; false (and silence) when there is none.
    bool open();
    bool available() const { return open_; }
    const std::string& problem() const { return problem_; }

    // Carries out the sound and music of an answer's status.
    void apply(const json& status);
    void play_sound_text(const std::string& text, int channel, int loops);
    void click(const std::string& sound);

    // The player's volume, 0..100, over the game's (0..127).
    void set_volume(int percent);
    int volume() const { return volume_; }
    void set_game_volume(int volume);
    // The game's panning of its channels (left, right: 0..255 each).
    void set_panning(const std::map<int, std::pair<int, int>>& pannings);
    std::pair<int, int> panning(int channel) const;

    // Whether music that was to end has ended since the last call.
    bool take_music_finished();
    // Stops everything, at once.
    void stop_all();
    // The game's world is gone (a restart, the end): what it played stops.
    void forget();

    // What plays now, for the player's own checks and the tests.
    bool channel_playing(int channel) const;
    std::string channel_sound(int channel) const;
    int channel_loops(int channel) const; // the loops asked for: 0 forever
    bool channel_fading_out(int channel) const;
    std::string music() const { return music_name_; }
    int music_loops() const { return music_loop_; }
    bool music_playing() const;
    bool music_fading_out() const;
    bool music_fading_in() const;
    int channels() const { return channels_; }

private:
    Mix_Chunk* chunk(const std::string& sound);
    void play_music(const json& music);
    void start_music(const std::string& name, int loop, int fadein);
    void stop_music(int fade_ms);
    void apply_volume();

    HandleSource handles_;
    bool open_ = false;
    std::string problem_;
    int channels_ = 0;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<int, std::string> on_channel_;
    std::map<int, int> loops_;
    Mix_Music* music_ = nullptr;
    std::string music_name_;
    int music_loop_ = -1;
    int music_fadeout_ = -1;
    // The music that starts when the one fading out has gone.
    struct Pending {
        std::string name;
        int loop = 0;
        int fadein = -1;
    };
    std::optional<Pending> pending_;
    int volume_ = 100;
    int game_volume_ = 127;
    std::map<int, std::pair<int, int>> pannings_;
};

} // namespace narvel::gui
