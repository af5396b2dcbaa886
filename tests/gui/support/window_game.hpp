// Helpers of the window tests: a fixture game played in a real window in this
// process (the tests run under a virtual X server and SDL's dummy sound
// driver), events sent through SDL's own queue, pictures made for fixtures,
// and comparison of what the window shows with golden pictures.
#pragma once

#include "../../host/support.hpp"

#include "app/options.hpp"
#include "core/pixel_buffer.hpp"
#include "engine/game.hpp"
#include "frontend/frontend.hpp"
#include "gui/player.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace narvel::test {

// Whether a window can be opened here (a display is set); the tests skip
// with the reason otherwise.
bool windows_available();

using gui::Area;
using Files = std::map<std::string, std::string>;

class WindowGame {
public:
    // `files` are written into a fresh game folder: "main3.lua" makes a vorn3
    // game, "main.lua" a vorn2 one. `copy` is a folder of the repository
    // copied in first (such as "games/sample").
    explicit WindowGame(const Files& files, const std::string& copy = "");
    ~WindowGame();

    // Starts the game in its window; fails the test when it cannot.
    bool open(bool offer_resume = false);

    gui::Player& player() { return *player_; }
    PlayerContext& host() { return host_; }
    Session& session() { return game_->session(); }
    const TempDir& dir() const { return root_; }
    std::string game_dir() const { return root_.path() + "/game"; }
    std::string save_dir() const { return root_.path() + "/saves"; }

    // Handles what came, a few times, so the window settles.
    void settle(int rounds = 3);
    // A press and a release of the left button at the middle of the link
    // whose text is `text`; false when no such link is shown.
    bool click(const std::string& text, int button = 1);
    // The same for a link of the inventory.
    bool click_inventory(const std::string& text);
    bool click_at(int x, int y, int button = 1);
    // A press and a release of a key by SDL's name ("Space", "F1", "A").
    void key(const std::string& name);
    // The text of the scene panel, markup removed.
    std::string scene_text();

private:
    TempDir root_;
    std::string old_cwd_;
    PlayerContext host_;
    Options options_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<FrontendContext> ctx_;
    std::unique_ptr<gui::Player> player_;
};

// A picture for fixtures: colour ramps with a dark frame.
PixelBuffer fixture_picture(int width, int height);
void write_png_file(const std::string& file, const PixelBuffer& picture);

// Whether `got` equals tests/gui/golden/NAME.png, each channel within
// `tolerance` (a few pixels may differ more, for the edges of letters).
// NARVEL_UPDATE_GOLDEN=1 writes the golden picture from `got`.
::testing::AssertionResult matches_golden(const PixelBuffer& got, const std::string& name, int tolerance = 24);

// The folder of the repository.
std::string source_dir();

} // namespace narvel::test
