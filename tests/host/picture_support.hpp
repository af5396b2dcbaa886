// Helpers of the picture tests: a small vorn3 game run in this process (so
// its sprites can be looked at pixel by pixel), pictures written as files,
// and comparison with the golden pictures in tests/host/golden.
#pragma once

#include "support.hpp"

#include "core/pixel_buffer.hpp"
#include "engine/engine.hpp"
#include "engine/host_context.hpp"
#include "engine/session.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace narvel::test {

// A vorn3 game in a temporary folder, started in this process with the
// runtime as shipped. Its `narvel.probe` runs a Lua expression; `keep(v)`
// in that expression holds a sprite or buffer alive and answers its handle
// (or a key for a buffer) so that pixels() can read it; `G.src` and `G.f`,
// set by a test, are `src` and `f` there.
class PictureGame {
public:
    // `extra` is added to the game's main3.lua.
    explicit PictureGame(const std::string& extra = "");
    ~PictureGame();

    const TempDir& dir() const { return root_; }
    std::string game_dir() const { return root_.path() + "/game"; }

    // The values of a Lua expression; {"error": message} when it raised.
    json eval(const std::string& expression);
    // The pixels of what `keep` answered: a sprite handle or a buffer key.
    PixelBuffer pixels(const std::string& kept);
    // eval of an expression that gives one kept picture, and its pixels.
    PixelBuffer picture(const std::string& expression);

    HostContext& host() { return host_; }

private:
    TempDir root_;
    std::string old_cwd_;
    HostContext host_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Session> session_;
};

// A picture as a PNG file.
void write_png(const std::string& file, const PixelBuffer& picture);

// A test picture: colour ramps across and down, with a band of half
// transparency and a fully transparent corner.
PixelBuffer test_pattern(int width, int height);

// Whether `got` equals tests/host/golden/NAME.png, each channel within
// `tolerance`. With NARVEL_UPDATE_GOLDEN=1 in the environment the golden
// picture is written from `got` instead. On a difference the picture made is
// written beside the temporary files, and the message names it.
::testing::AssertionResult matches_golden(const PixelBuffer& got, const std::string& name, int tolerance = 3);

// The greatest difference of one channel between two pictures of one size;
// -1 when the sizes differ.
int max_difference(const PixelBuffer& a, const PixelBuffer& b);

} // namespace narvel::test
