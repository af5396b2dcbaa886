// The sound and music a game asks for are played through the mixer (SDL's
// dummy driver here): sounds on their channels with their loops, stops with
// and without a fade, music that starts, stops and, played a number of
// times, ends and is reported to the game; the theme's click sound; and a
// game that plays on, silently, when there is no sound device.
#include "../support/window_game.hpp"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace narvel::test {
namespace {

// A short WAV file: 8-bit mono at 22050 Hz, a square wave.
void write_wav(const std::string& file, double seconds)
{
    int n = static_cast<int>(22050 * seconds);
    std::string data;
    for (int i = 0; i < n; ++i)
        data.push_back(static_cast<char>((i / 25) % 2 ? 200 : 56));
    auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto le16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    std::string wav = "RIFF" + le32(36 + n) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(22050) + le32(22050) +
                      le16(1) + le16(8) + "data" + le32(n) + data;
    std::ofstream(file, std::ios::binary) << wav;
}

const std::string vorn3_sounds = R"LUA(
require "snd"
require "theme"
room { nam = "main", title = "Sounds", obj = { "bell", "chime", "hush", "fade", "tune", "once", "silence", "softly", "ask", "left" } }
-- Each thing shows its link in every scene.
local function thing(t) t.dsc = "{" .. t.nam .. "|" .. t.nam .. "}"; return obj(t) end
thing { nam = "bell", act = function() snd.play("bell.wav", 2, 0) return "Ring." end }
thing { nam = "chime", act = function() snd.play("bell.wav", 3, 2) return "Chime." end }
thing { nam = "hush", act = function() snd.stop(2) return "Hush." end }
thing { nam = "fade", act = function() snd.stop(2, 3000) return "Fading." end }
thing { nam = "tune", act = function() snd.music("tune.wav", 0) return "Music." end }
thing { nam = "once", act = function() snd.music("short.wav", 1) return "Once." end }
thing { nam = "ask", act = function() return "Channel 3 plays: " .. tostring(snd.playing(3)) .. "." end }
thing { nam = "left", act = function() snd.pan(3, 255, 40) return "To the left." end }
thing { nam = "silence", act = function() snd.stop_music() return "Silence." end }
thing { nam = "softly", act = function() snd.music_fading(1000, 2000); snd.music("tune.wav", 0) return "Softly." end }
)LUA";

const std::string vorn2_sounds = R"LUA(narvel_version "1.6.3"
main = room { nam = "Sounds", dsc = "", obj = { "bell", "tune" } }
bell = obj { nam = "bell", dsc = "A {bell}.", act = function() add_sound("bell.wav", 1, 0) return "Ring." end }
tune = obj { nam = "tune", dsc = "A {tune}.", act = function() set_music("tune.wav", 0) return "Music." end }
)LUA";

class MixerState : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!windows_available())
            GTEST_SKIP() << "no display";
    }

    std::unique_ptr<WindowGame> start(const std::string& file, const std::string& source)
    {
        auto game = std::make_unique<WindowGame>(Files{{file, source}});
        write_wav(game->game_dir() + "/bell.wav", 2.0);
        write_wav(game->game_dir() + "/tune.wav", 3.0);
        write_wav(game->game_dir() + "/short.wav", 0.2);
        write_wav(game->game_dir() + "/click.wav", 1.0);
        EXPECT_TRUE(game->open());
        return game;
    }
};

TEST_F(MixerState, SoundsOnTheirChannelsAndTheirStops)
{
    auto game = start("main3.lua", vorn3_sounds);
    gui::Audio& audio = game->player().audio();
    ASSERT_TRUE(audio.available()) << audio.problem();
    ASSERT_TRUE(game->click("bell"));
    EXPECT_EQ(audio.channel_sound(2), "bell.wav");
    EXPECT_EQ(audio.channel_loops(2), 0) << "a loop count of 0 plays for ever";
    ASSERT_TRUE(game->click("chime"));
    EXPECT_EQ(audio.channel_sound(3), "bell.wav");
    EXPECT_EQ(audio.channel_loops(3), 2);
    EXPECT_TRUE(audio.channel_playing(2)) << "another channel leaves this one be";
    // The game hears from the mixer whether its sound still plays.
    ASSERT_TRUE(game->click("ask"));
    EXPECT_NE(game->scene_text().find("Channel 3 plays: true."), std::string::npos) << game->scene_text();

    ASSERT_TRUE(game->click("left"));
    EXPECT_EQ(audio.panning(3), (std::pair<int, int>{255, 40}));

    ASSERT_TRUE(game->click("hush"));
    EXPECT_FALSE(audio.channel_playing(2));
    EXPECT_TRUE(audio.channel_playing(3));

    ASSERT_TRUE(game->click("bell"));
    ASSERT_TRUE(game->click("fade"));
    EXPECT_TRUE(audio.channel_fading_out(2));
}

TEST_F(MixerState, MusicStartsStopsAndEnds)
{
    auto game = start("main3.lua", vorn3_sounds);
    gui::Audio& audio = game->player().audio();
    ASSERT_TRUE(audio.available()) << audio.problem();
    ASSERT_TRUE(game->click("tune"));
    EXPECT_EQ(audio.music(), "tune.wav");
    EXPECT_TRUE(audio.music_playing());
    ASSERT_TRUE(game->click("silence"));
    EXPECT_FALSE(audio.music_playing());
    EXPECT_EQ(audio.music(), "");

    // Faded in when the game asks, and out when it stops.
    ASSERT_TRUE(game->click("softly"));
    EXPECT_TRUE(audio.music_fading_in());
    std::this_thread::sleep_for(std::chrono::milliseconds(2300)); // the fade in is over
    ASSERT_TRUE(game->click("silence"));
    EXPECT_TRUE(audio.music_fading_out());

    // Music played once ends; the game is told, and marks it stopped. It
    // waits for the old music's fade, and the window goes on meanwhile.
    ASSERT_TRUE(game->click("once"));
    EXPECT_EQ(audio.music(), "short.wav");
    EXPECT_TRUE(audio.music_fading_out());
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (audio.music_playing() && std::chrono::steady_clock::now() < give_up)
        game->settle(1);
    // The game hears of the end on a later frame; a loaded machine may need several.
    CallResult r = game->session().query("get_music", {});
    while (!r.error && r.value(1) != json(-1) && std::chrono::steady_clock::now() < give_up) {
        game->settle(1);
        r = game->session().query("get_music", {});
    }
    ASSERT_FALSE(r.error) << *r.error;
    EXPECT_EQ(r.value(1), json(-1)) << "the game's music after its end: " << json(r.values).dump();
}

TEST_F(MixerState, Vorn2SoundAndMusic)
{
    auto game = start("main.lua", vorn2_sounds);
    gui::Audio& audio = game->player().audio();
    ASSERT_TRUE(audio.available()) << audio.problem();
    ASSERT_TRUE(game->click("bell"));
    EXPECT_EQ(audio.channel_sound(1), "bell.wav");
    ASSERT_TRUE(game->click("tune"));
    EXPECT_EQ(audio.music(), "tune.wav");
    EXPECT_TRUE(audio.music_playing());
}

TEST_F(MixerState, TheThemesClickSound)
{
    auto game = start("main3.lua", vorn3_sounds + "\ntheme.set('snd.click', 'click.wav')\n");
    gui::Audio& audio = game->player().audio();
    ASSERT_TRUE(audio.available()) << audio.problem();
    ASSERT_TRUE(game->click("hush"));
    bool clicked = false;
    for (int ch = 0; ch < audio.channels(); ++ch)
        clicked = clicked || audio.channel_sound(ch) == "click.wav";
    EXPECT_TRUE(clicked);
}

TEST_F(MixerState, NoSoundDeviceTheGamePlaysOnSilently)
{
    const char* before = std::getenv("SDL_AUDIODRIVER");
    std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto game = start("main3.lua", vorn3_sounds);
    if (saved.empty())
        unsetenv("SDL_AUDIODRIVER");
    else
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    gui::Audio& audio = game->player().audio();
    EXPECT_FALSE(audio.available());
    ASSERT_TRUE(game->click("bell"));
    EXPECT_NE(game->scene_text().find("Ring."), std::string::npos);
    ASSERT_TRUE(game->click("tune"));
    EXPECT_NE(game->scene_text().find("Music."), std::string::npos);
    EXPECT_FALSE(audio.music_playing());
}

} // namespace
} // namespace narvel::test
