/*
 * Plays what each answer's status asks for through SDL_mixer and reports what is sounding. apply()
 * passes sound text to play_sound_text() and music to play_music(), which starts a piece or parks
 * it in pending_ while the old one fades. A parked piece starts only from take_music_finished(),
 * so the caller must keep polling that. The mixer's callback touches nothing but one atomic flag.
 * Volumes set before open() are kept and applied once it succeeds.
 */
#include "gui/audio.hpp"

#include "core/sound_text.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>

namespace narvel::gui {

namespace {

// The mixer tells of the music's end on its own thread.
std::atomic<bool> music_finished{false};

void on_music_finished() { music_finished = true; }

// Channels the games may name; more are made when a game names a higher one,
// up to this.
constexpr int first_channels = 8;
constexpr int most_channels = 32;

// Gives the fallback for anything but a JSON number, even the text "3". Clamping comes before the
// cast because converting a double outside int's range is undefined: 5000000.0 becomes 1000000.
int number(const json& v, int fallback)
{
    if (v.is_number_integer())
        return static_cast<int>(std::clamp<long long>(v.get<long long>(), -1000000, 1000000));
    if (v.is_number())
        return static_cast<int>(std::clamp(v.get<double>(), -1e6, 1e6));
    return fallback;
}

// A loop count of the game (1: once, 0 or less: for ever) as the mixer's
// (the repeats after the first play, -1: for ever).
int mixer_loops(int loops) { return loops <= 0 ? -1 : loops - 1; }

} // namespace

Audio::Audio(HandleSource handles)
    : handles_(std::move(handles))
{
}

Audio::~Audio()
{
    if (!open_)
        return;
    // The hook goes first, so the halts below no longer raise the flag. Playback stops before
    // samples and music are freed, and they are freed while the mixer is still open.
    Mix_HookMusicFinished(nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_)
        Mix_FreeMusic(music_);
    for (auto& [name, c] : chunks_)
        if (c)
            Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Audio::open()
{
    if (open_)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        problem_ = SDL_GetError();
        return false;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_FLAC | MIX_INIT_MOD | MIX_INIT_MID);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        problem_ = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    channels_ = Mix_AllocateChannels(first_channels);
    Mix_HookMusicFinished(on_music_finished);
    open_ = true;
    apply_volume();
    return true;
}

// Keeps each sample under the name the game used, not the file its handle resolves to. Null means
// it could not be loaded. chunks_ owns the pointer until forget() or the destructor.
Mix_Chunk* Audio::chunk(const std::string& sound)
{
    auto it = chunks_.find(sound);
    if (it != chunks_.end())
        return it->second;
    std::string file = sound;
    if (auto source = handles_ ? handles_(sound) : std::nullopt)
        file = *source;
    Mix_Chunk* c = Mix_LoadWAV(file.c_str());
    // A sound that cannot be read is not tried again at each request.
    chunks_[sound] = c;
    return c;
}

void Audio::play_sound_text(const std::string& text, int channel, int loops)
{
    if (!open_)
        return;
    for (const SoundCommand& c : parse_sound_text(text, channel)) {
        int ch = c.channel;
        // Grows just far enough: with 8 channels, naming 11 makes 12. Numbers from 32 up, or below
        // -1, are skipped by the next check.
        if (ch >= channels_ && ch < most_channels)
            channels_ = Mix_AllocateChannels(ch + 1);
        if (ch >= channels_ || ch < -1)
            continue; // no channel of that number
        // An empty sound is a stop, and its count is then a fade in milliseconds, not a number of
        // loops. Channel -1 means all of them.
        if (c.sound.empty()) {
            int fade = c.count.value_or(0);
            if (fade > 0)
                Mix_FadeOutChannel(ch, fade);
            else
                Mix_HaltChannel(ch);
            if (ch < 0) {
                if (fade <= 0)
                    on_channel_.clear();
            } else if (fade <= 0)
                on_channel_.erase(ch);
            continue;
        }
        Mix_Chunk* sample = chunk(c.sound);
        if (!sample)
            continue;
        int n = c.count.value_or(loops);
        int used = Mix_PlayChannel(ch, sample, mixer_loops(n));
        // For channel -1 the mixer picks a free one, so the record goes under the number it
        // returned; a negative result means nothing was started.
        if (used >= 0) {
            on_channel_[used] = c.sound;
            loops_[used] = n <= 0 ? 0 : n;
        }
    }
}

void Audio::click(const std::string& sound)
{
    if (!sound.empty())
        play_sound_text(sound, -1, 1);
}

void Audio::stop_music(int fade_ms)
{
    if (fade_ms > 0 && Mix_PlayingMusic())
        Mix_FadeOutMusic(fade_ms);
    else
        Mix_HaltMusic();
    // The name goes at once, even while the fade is still heard, so take_music_finished() does not
    // report this end. Dropping pending_ keeps a parked piece from starting afterwards.
    music_name_.clear();
    music_loop_ = -1;
    pending_.reset();
}

// No object, an empty name or loop -1 stops the music; a missing loop counts as 0, for ever. The
// same name and loop change nothing, so a status that repeats them does not restart the piece.
void Audio::play_music(const json& music)
{
    std::string name = music.is_object() && music["name"].is_string() ? music["name"].get<std::string>() : "";
    int loop = music.is_object() ? number(music.value("loop", json()), 0) : -1;
    // Music that is stopped is gone from the status, its fade with it: the
    // fade the game last asked for is kept.
    if (music.is_object())
        music_fadeout_ = number(music.value("fadeout", json()), -1);
    int fadeout = music_fadeout_;
    int fadein = music.is_object() ? number(music.value("fadein", json()), -1) : -1;
    if (name.empty() || loop == -1) {
        if (!music_name_.empty())
            stop_music(fadeout);
        return;
    }
    if (name == music_name_ && loop == music_loop_)
        return;
    // A new piece: the old one goes, faded when asked; the new one starts
    // once the old has faded (the window goes on meanwhile).
    if (Mix_PlayingMusic() && fadeout > 0) {
        // A third piece asked for during the fade replaces the parked one, and the fade runs on
        // without starting over.
        if (Mix_FadingMusic() != MIX_FADING_OUT)
            Mix_FadeOutMusic(fadeout);
        music_name_ = name;
        music_loop_ = loop;
        pending_ = Pending{name, loop, fadein};
        return;
    }
    Mix_HaltMusic();
    music_name_ = name;
    music_loop_ = loop;
    start_music(name, loop, fadein);
}

void Audio::start_music(const std::string& name, int loop, int fadein)
{
    pending_.reset();
    if (music_)
        Mix_FreeMusic(music_);
    music_ = Mix_LoadMUS(name.c_str());
    // Cleared once the old piece is gone: halting or freeing it can raise the flag, which would
    // pass for the new piece's end.
    music_finished = false;
    if (!music_)
        return;
    // Music counts plays where channels count repeats: 2 stays 2 here, while mixer_loops() turns
    // it into 1.
    int loops = loop <= 0 ? -1 : loop;
    if (fadein > 0)
        Mix_FadeInMusic(music_, loops, fadein);
    else
        Mix_PlayMusic(music_, loops);
}

void Audio::apply(const json& status)
{
    if (!open_ || !status.is_object())
        return;
    const json& sound = status.value("sound", json());
    if (sound.is_object() && sound["sound"].is_string())
        play_sound_text(sound["sound"].get<std::string>(), number(sound.value("channel", json()), -1),
                        number(sound.value("loop", json()), 1));
    if (status.contains("music"))
        play_music(status["music"]);
}

void Audio::set_volume(int percent)
{
    volume_ = std::clamp(percent, 0, 100);
    apply_volume();
}

void Audio::set_game_volume(int volume)
{
    volume = std::clamp(volume, 0, 127);
    if (volume == game_volume_)
        return;
    game_volume_ = volume;
    apply_volume();
}

void Audio::apply_volume()
{
    if (!open_)
        return;
    // Whole-number steps from left to right: 50 percent with a game volume of 64 gives 128 * 50 /
    // 100 = 64, then 64 * 64 / 127 = 32.
    int v = MIX_MAX_VOLUME * volume_ / 100 * game_volume_ / 127;
    Mix_Volume(-1, v);
    Mix_VolumeMusic(v);
}

bool Audio::take_music_finished()
{
    // Reads and clears in one step, so an end signalled meanwhile by the mixer's thread is not
    // lost.
    if (!music_finished.exchange(false))
        return false;
    // The piece that faded out for the next one: the next one starts now.
    if (pending_) {
        Pending next = *pending_;
        start_music(next.name, next.loop, next.fadein);
        return false;
    }
    // Music the game stopped is no end to tell it of.
    return !music_name_.empty();
}

void Audio::stop_all()
{
    if (!open_)
        return;
    Mix_HaltChannel(-1);
    on_channel_.clear();
    stop_music(0);
}

void Audio::forget()
{
    stop_all();
    if (!open_)
        return;
    for (auto& [name, c] : chunks_)
        if (c)
            Mix_FreeChunk(c);
    chunks_.clear();
}

bool Audio::channel_playing(int channel) const
{
    return open_ && channel >= 0 && channel < channels_ && Mix_Playing(channel);
}

std::string Audio::channel_sound(int channel) const
{
    if (!channel_playing(channel))
        return "";
    auto it = on_channel_.find(channel);
    return it == on_channel_.end() ? "" : it->second;
}

// The count stays after the sound has ended, until the next play on that channel; -1 where none
// was recorded.
int Audio::channel_loops(int channel) const
{
    auto it = loops_.find(channel);
    return it == loops_.end() ? -1 : it->second;
}

bool Audio::channel_fading_out(int channel) const
{
    return channel_playing(channel) && Mix_FadingChannel(channel) == MIX_FADING_OUT;
}

bool Audio::music_playing() const { return open_ && Mix_PlayingMusic(); }

bool Audio::music_fading_out() const { return open_ && Mix_PlayingMusic() && Mix_FadingMusic() == MIX_FADING_OUT; }

} // namespace narvel::gui

namespace narvel::gui {

bool Audio::music_fading_in() const { return open_ && Mix_PlayingMusic() && Mix_FadingMusic() == MIX_FADING_IN; }

} // namespace narvel::gui

namespace narvel::gui {

// An unchanged map returns early. Key -1 pans the whole mix through MIX_CHANNEL_POST, and a
// channel not yet made is allocated first, below the limit of 32.
void Audio::set_panning(const std::map<int, std::pair<int, int>>& pannings)
{
    if (!open_ || pannings == pannings_)
        return;
    for (const auto& [channel, lr] : pannings) {
        if (channel < -1 || channel >= most_channels)
            continue;
        if (channel >= channels_)
            channels_ = Mix_AllocateChannels(channel + 1);
        int l = std::clamp(lr.first, 0, 255), r = std::clamp(lr.second, 0, 255);
        Mix_SetPanning(channel < 0 ? MIX_CHANNEL_POST : channel, static_cast<Uint8>(l), static_cast<Uint8>(r));
    }
    pannings_ = pannings;
}

std::pair<int, int> Audio::panning(int channel) const
{
    auto it = pannings_.find(channel);
    return it == pannings_.end() ? std::pair<int, int>{255, 255} : it->second;
}

} // namespace narvel::gui
