/*
 * Runs a small Lua game inside the test process and hands its sprites and pixel buffers to the
 * picture tests as plain pixels. An expression travels from picture() through eval() to the game's
 * probe, and the string that comes back goes to pixels(), which finds the sprite in the host's
 * store. The constructor moves the whole process into the game folder and the destructor moves it
 * back, so relative paths depend on whether a game is alive. The free functions make, write and
 * compare pictures without a game, golden files included.
 */
#include "picture_support.hpp"

#include "core/image_decode.hpp"
#include "core/sprite_store.hpp"

#include <stb_image_write.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace narvel::test {

namespace {

// A buffer is put in PIXELS under a key numbered by the length of `kept`, which only grows, so no
// key is used twice. Other values are answered as tostring gives them, which for a sprite is the
// string pixels() looks up.
const char* game_source = R"LUA(
require "sprite"
require "theme"

room { nam = "main", dsc = "A room for pictures." }

-- What the tests keep: G.src and G.f are seen as src and f by the probe.
rawset(_G, "G", {})
rawset(_G, "PIXELS", {})
local kept = {}
rawset(_G, "keep", function(v)
	kept[#kept + 1] = v
	if type(v) == "userdata" then
		PIXELS["pixels:" .. #kept] = v
		return "pixels:" .. #kept
	end
	return tostring(v)
end)

narvel.probe = function(_, src)
	return assert((rawget(_G, "loadstring") or load)("local src, f = G.src, G.f; return " .. src))()
end
)LUA";

// Found from the path of this source file, so golden pictures are read from and updated in the
// source tree.
std::string golden_dir() { return (std::filesystem::path(__FILE__).parent_path() / "golden").string(); }

} // namespace

// A folder that cannot be entered throws, while a game that starts with errors only marks the test
// as failed and leaves the object usable.
PictureGame::PictureGame(const std::string& extra)
{
    root_.mkdir("game");
    root_.mkdir("saves");
    root_.write("game/main3.lua", std::string(game_source) + extra);
    char cwd[4096];
    // If the folder cannot be read, old_cwd_ stays empty and the destructor changes no folder.
    if (getcwd(cwd, sizeof cwd))
        old_cwd_ = cwd;
    host_.folders.game = game_dir();
    host_.folders.save = root_.path() + "/saves";
    host_.folders.vorn = real_vorn_dir();
    host_.settings.runtime_output.kind = RuntimeOutput::Kind::process_stderr;
    if (chdir(game_dir().c_str()) != 0)
        throw std::runtime_error("cannot enter " + game_dir());
    engine_ = std::make_unique<Engine>(host_);
    session_ = std::make_unique<Session>(*engine_, Generation::vorn3, "main3.lua");
    Answer first = session_->start();
    if (!first.errors.empty())
        ADD_FAILURE() << "the picture game does not start: " << first.error_text();
}

PictureGame::~PictureGame()
{
    // The session was built on the engine, so it goes first. Both end here, while the process is
    // still in the game folder; left to the members' own destruction they would end after the
    // chdir below.
    session_.reset();
    engine_.reset();
    if (!old_cwd_.empty() && chdir(old_cwd_.c_str()) != 0)
        std::perror("chdir");
}

json PictureGame::eval(const std::string& expression)
{
    CallResult r = session_->query("probe", {expression});
    // An error becomes an object and a success an array, even for a single value, so callers tell
    // them apart with is_array().
    if (r.error)
        return json{{"error", *r.error}};
    json out = json::array();
    for (const json& v : r.values)
        out.push_back(v);
    return out;
}

PixelBuffer PictureGame::pixels(const std::string& kept)
{
    if (kept.rfind("pixels:", 0) == 0) {
        // A sprite made of the buffer shares its pixels: read them that way.
        json r = eval("narvel_sprite_load(PIXELS['" + kept + "'])");
        if (!r.is_array() || r.empty() || !r[0].is_string())
            throw std::runtime_error("no pixel buffer " + kept + ": " + r.dump());
        return pixels(r[0].get<std::string>());
    }
    Sprite* s = host_.sprites().find(kept);
    if (!s)
        throw std::runtime_error("no sprite " + kept);
    return *s->pixels;
}

PixelBuffer PictureGame::picture(const std::string& expression)
{
    json r = eval(expression);
    // An error object, no value at all and a first value that is no string all end here, with the
    // answer in the message.
    if (!r.is_array() || r.empty() || !r[0].is_string())
        throw std::runtime_error(expression + " gave " + r.dump());
    return pixels(r[0].get<std::string>());
}

void write_png(const std::string& file, const PixelBuffer& picture)
{
    if (!stbi_write_png(file.c_str(), picture.width(), picture.height(), 4, picture.data(), picture.width() * 4))
        throw std::runtime_error("cannot write " + file);
}

PixelBuffer test_pattern(int width, int height)
{
    PixelBuffer p(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Spreads 0 to n - 1 over 0 to 255: with a width of 24, x = 12 gives 12 * 255 / 23 =
            // 133 and x = 23 gives 255. A side of one pixel gives 0 rather than a division by
            // zero.
            auto ramp = [](int v, int n) { return static_cast<uint8_t>(n > 1 ? v * 255 / (n - 1) : 0); };
            // With a height of 16 the half transparent band is rows 8 to 11.
            uint8_t a = y >= height / 2 && y < height * 3 / 4 ? 128 : 255;
            if (x < width / 4 && y < height / 4)
                a = 0;
            p.set(x, y, Rgba{ramp(x, width), ramp(y, height), static_cast<uint8_t>(255 - ramp(x, width)), a});
        }
    return p;
}

int max_difference(const PixelBuffer& a, const PixelBuffer& b)
{
    if (a.width() != b.width() || a.height() != b.height())
        return -1;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            Rgba p = a.get(x, y), q = b.get(x, y);
            // The colour of a wholly transparent pixel is never seen.
            if (p.a == 0 && q.a == 0)
                continue;
            // The channels are subtracted as ints, so 10 - 200 is -190 and counts as 190 instead
            // of wrapping round.
            for (int d : {p.r - q.r, p.g - q.g, p.b - q.b, p.a - q.a})
                worst = std::max(worst, std::abs(d));
        }
    return worst;
}

::testing::AssertionResult matches_golden(const PixelBuffer& got, const std::string& name, int tolerance)
{
    std::string file = golden_dir() + "/" + name + ".png";
    const char* update = std::getenv("NARVEL_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        write_png(file, got);
        return ::testing::AssertionSuccess() << "wrote " << file;
    }
    DecodedImage golden = decode_image_file(file);
    if (!golden.picture)
        return ::testing::AssertionFailure()
               << "no golden picture " << name << ".png (" << golden.error << "); NARVEL_UPDATE_GOLDEN=1 writes it";
    int diff = max_difference(got, *golden.picture);
    // Sizes that differ give -1, which would pass as within the tolerance without the check for
    // diff >= 0.
    if (diff >= 0 && diff <= tolerance)
        return ::testing::AssertionSuccess();
    std::string made = (std::filesystem::temp_directory_path() / ("narvel-" + name + ".png")).string();
    write_png(made, got);
    auto result = ::testing::AssertionFailure() << name << ": ";
    if (diff < 0)
        result << got.width() << "x" << got.height() << " made, " << golden.picture->width() << "x"
               << golden.picture->height() << " expected";
    else
        result << "a channel differs by " << diff << " (at most " << tolerance << " allowed)";
    return result << "; the picture made is " << made;
}

} // namespace narvel::test
