/*
 * Builds a small game in a temporary folder, plays it through the GUI player inside the test
 * process, and compares pictures with stored PNGs. Input takes the path a user's would: clicks and
 * keys are pushed onto SDL's event queue, and settle() then steps the player so that it handles
 * them. The constructor only prepares the game, so open() has to succeed before clicks or keys
 * mean anything. The process's working folder is shared state, changed by the constructor and put
 * back by the destructor.
 */
#include "window_game.hpp"

#include "core/image_decode.hpp"
#include "render/markup.hpp"

#include <SDL.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace narvel::test {

namespace fs = std::filesystem;

std::string source_dir() { return fs::path(real_vorn_dir()).parent_path().string(); }

bool windows_available()
{
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

WindowGame::WindowGame(const Files& files, const std::string& copy)
{
    root_.mkdir("game");
    root_.mkdir("saves");
    // The copy comes before the fixture files because fs::copy without an overwrite option throws
    // when a target file already exists.
    if (!copy.empty())
        fs::copy(source_dir() + "/" + copy, game_dir(), fs::copy_options::recursive);
    for (const auto& [name, content] : files)
        root_.write("game/" + name, content);
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd))
        old_cwd_ = cwd;
    host_.folders.game = game_dir();
    host_.folders.save = save_dir();
    host_.folders.vorn = real_vorn_dir();
    // Relative paths resolve in the game folder from here on, for the whole process, so objects
    // whose lifetimes overlap must be destroyed in reverse order.
    if (chdir(game_dir().c_str()) != 0)
        throw std::runtime_error("cannot enter " + game_dir());
    // main3.lua wins when both main files are present; with neither, the game is still set up as
    // vorn2.
    bool vorn3 = fs::exists(game_dir() + "/main3.lua");
    game_ =
        std::make_unique<Game>(host_, vorn3 ? Generation::vorn3 : Generation::vorn2, vorn3 ? "main3.lua" : "main.lua");
    options_.gui = true;
    options_.game_dir = game_dir();
    ctx_ = std::make_unique<FrontendContext>(FrontendContext{*game_, options_});
    player_ = std::make_unique<gui::Player>(*ctx_);
}

WindowGame::~WindowGame()
{
    // The player goes before the game it was built on, and both end while the game folder is still
    // the working folder.
    player_.reset();
    game_.reset();
    if (!old_cwd_.empty() && chdir(old_cwd_.c_str()) != 0)
        std::perror("chdir");
}

bool WindowGame::open(bool offer_resume)
{
    if (auto problem = player_->open(offer_resume)) {
        ADD_FAILURE() << "the window did not open: " << *problem;
        return false;
    }
    settle();
    return true;
}

void WindowGame::settle(int rounds)
{
    // Stops early once the player has left, so a click that quits the game is not followed by more
    // steps.
    for (int i = 0; i < rounds && !player_->left(); ++i)
        player_->step(10);
}

bool WindowGame::click_at(int x, int y, int button)
{
    SDL_Window* w = SDL_GetKeyboardFocus();
    // SDL may report no focused window, for instance on a display without a window manager; window
    // id 1 is tried then.
    if (!w)
        w = SDL_GetWindowFromID(1);
    Uint32 id = w ? SDL_GetWindowID(w) : 0;
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = id;
    motion.motion.x = x;
    motion.motion.y = y;
    // The pointer is moved first, so the press arrives with the pointer already at that place.
    SDL_PushEvent(&motion);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = id;
        e.button.button = static_cast<Uint8>(button);
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    settle();
    return true;
}

bool WindowGame::click(const std::string& text, int button)
{
    // One step lets pending changes reach the layout before the link's box is looked up.
    settle(1);
    auto box = player_->link_box(text);
    if (!box)
        return false;
    return click_at(box->x + box->w / 2, box->y + box->h / 2, button);
}

bool WindowGame::click_inventory(const std::string& text)
{
    settle(1);
    auto box = player_->link_box(text, true);
    if (!box)
        return false;
    return click_at(box->x + box->w / 2, box->y + box->h / 2);
}

void WindowGame::key(const std::string& name)
{
    // An unknown name gives SDLK_UNKNOWN, and the events are pushed all the same. No text input
    // event is made, only key down and key up.
    SDL_Keycode code = SDL_GetKeyFromName(name.c_str());
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = code;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
        SDL_PushEvent(&e);
    }
    settle();
}

std::string WindowGame::scene_text() { return markup::plain_text(markup::parse(player_->content().text)); }

PixelBuffer fixture_picture(int width, int height)
{
    PixelBuffer p(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The frame is three pixels wide, so a picture up to 6 pixels in either direction is
            // all frame.
            bool frame = x < 3 || y < 3 || x >= width - 3 || y >= height - 3;
            // For width 100, x = 50 gives red 50 * 255 / 100 = 127; since x stays below width, the
            // value fits in a byte.
            Rgba c =
                frame ? Rgba{20, 20, 60, 255}
                      : Rgba{static_cast<uint8_t>(x * 255 / width), static_cast<uint8_t>(y * 255 / height), 160, 255};
            p.set(x, y, c);
        }
    return p;
}

void write_png_file(const std::string& file, const PixelBuffer& picture)
{
    if (!stbi_write_png(file.c_str(), picture.width(), picture.height(), 4, picture.data(), picture.width() * 4))
        throw std::runtime_error("cannot write " + file);
}

::testing::AssertionResult matches_golden(const PixelBuffer& got, const std::string& name, int tolerance)
{
    std::string file = source_dir() + "/tests/gui/golden/" + name + ".png";
    const char* update = std::getenv("NARVEL_UPDATE_GOLDEN");
    // Only the exact value "1" updates, and then nothing is compared.
    if (update && std::string(update) == "1") {
        write_png_file(file, got);
        return ::testing::AssertionSuccess() << "wrote " << file;
    }
    DecodedImage golden = decode_image_file(file);
    if (!golden.picture)
        return ::testing::AssertionFailure()
               << "no golden picture " << name << ".png (" << golden.error << "); NARVEL_UPDATE_GOLDEN=1 writes it";
    const PixelBuffer& want = *golden.picture;
    std::string made = (fs::temp_directory_path() / ("narvel-window-" + name + ".png")).string();
    // Sizes must match exactly, and this comes before the loop because it reads both pictures at
    // the same coordinates.
    if (want.width() != got.width() || want.height() != got.height()) {
        write_png_file(made, got);
        return ::testing::AssertionFailure()
               << name << ": " << got.width() << "x" << got.height() << " made, " << want.width() << "x"
               << want.height() << " expected; the picture made is " << made;
    }
    // The edges of letters may come out a little otherwise with another
    // FreeType: a few pixels in ten thousand may differ by more.
    long long off = 0;
    int worst = 0;
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x) {
            Rgba p = got.get(x, y), q = want.get(x, y);
            // The largest of the three colour differences counts, and alpha is ignored: (10, 20,
            // 30) against (12, 50, 30) gives 30, over a tolerance of 24.
            int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            worst = std::max(worst, d);
            off += d > tolerance;
        }
    // 640x480 allows 307200 / 2000 = 153 pixels; a picture under 2000 pixels allows none.
    long long allowed = static_cast<long long>(got.width()) * got.height() / 2000;
    if (off <= allowed)
        return ::testing::AssertionSuccess();
    write_png_file(made, got);
    return ::testing::AssertionFailure() << name << ": " << off << " pixels differ by more than " << tolerance
                                         << " (worst " << worst << ", at most " << allowed
                                         << " may); the picture made is " << made;
}

} // namespace narvel::test
