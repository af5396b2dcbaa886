// The window player: runs one game in a desktop window. It shows each answer
// in the theme's panels, turns clicks on links into commands (a use is a
// click on a thing of the inventory, then on its target), hands keys, mouse
// and fingers to the game first, plays sound and music, keeps the timer,
// and offers the engine's menu; in direct mode the game's screen sprite is
// the window.
#pragma once

#include "engine/game.hpp"
#include "frontend/frontend.hpp"
#include "gui/audio.hpp"
#include "gui/menu.hpp"
#include "gui/panels.hpp"
#include "gui/window.hpp"

#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string>

union SDL_Event;

namespace narvel::gui {

class Player {
public:
    explicit Player(FrontendContext& ctx);
    ~Player();

    // The whole session, as the front-end runs it: exit code.
    int run();

    // The steps of run(), for tests that drive a window themselves.
    // Starts the game and opens the window; answers why it could not.
    std::optional<std::string> open(bool offer_resume = true);
    // Handles the events that came (waiting at most `wait_ms` for the
    // first), ticks the timer, draws when needed; false once the player left.
    bool step(int wait_ms);
    // Draws now and answers what the window shows.
    std::optional<PixelBuffer> frame();
    // Where the link with this text is shown, in window points.
    std::optional<Area> link_box(const std::string& text, bool in_inventory = false);
    std::optional<Area> picture_box();
    const SceneContent& content() const { return panels_.content(); }
    Audio& audio() { return audio_; }
    Window& window() { return window_; }
    Menu& menu() { return menu_; }
    bool left() const { return quitting_; }
    // Leaves as closing the window does (the autosave included).
    void close();

private:
    using Clock = std::chrono::steady_clock;

    Session& session() { return game_.session(); }
    PlayerContext& player() { return game_.player(); }
    WorldContext& world() { return game_.world(); }

    void listen_to_world();
    void show(const Answer& answer, bool fresh = false);
    void honour_requests(const Answer& answer);
    void note(const std::string& text, bool error = false);
    void run_command(const std::string& command);
    void play_commands_file(const std::string& file);

    void handle(const SDL_Event& e);
    void on_key(const SDL_Event& e);
    void on_button(const SDL_Event& e);
    void on_motion(int x, int y);
    void on_finger(const SDL_Event& e);
    void on_wheel(int dy);
    void click(const Hit& hit);
    void menu_action(const std::string& target);
    bool own_key(const std::string& name);
    // Moves the keyboard's choice among the links of the scene or the
    // inventory by `by`; Tab switches between them.
    void move_focus(int by);
    // An event for the game's input handlers; true when it took it.
    bool to_game(const json& event);

    void tick();
    int wait_budget(int wait_ms);
    void redraw_if_needed();
    void fade_in();
    void draw(PixelBuffer& canvas);
    void draw_direct(PixelBuffer& canvas);
    void run_render_callback();
    void lay_out();
    Geometry geometry() const;
    Theme theme() const;
    PictureLoader pictures();
    void update_cursor();

    void open_menu(Menu::Page page);
    void save(const std::string& slot, bool quiet = false);
    void load(const std::string& slot);
    void restart();
    void quit(bool autosave = true);
    bool autosave_allowed();
    bool query_true(const std::string& name);
    std::vector<SaveEntry> saves();
    std::string save_dir() { return player().folders.save; }
    std::string game_name();

    // A pointer position in window points as window pixels.
    std::pair<int, int> to_pixels(int x, int y) const;
    // A window pixel as the game's screen sees it (its theme, or the
    // screen sprite in direct mode).
    std::pair<double, double> to_game_screen(int px, int py) const;

    FrontendContext& ctx_;
    Game& game_;
    Window window_;
    Audio audio_;
    Panels panels_;
    Menu menu_;
    Fonts fonts_;
    std::map<std::string, Picture> picture_files_;
    PixelBuffer canvas_{1, 1};
    bool dirty_ = true;
    bool layout_dirty_ = true;
    bool quitting_ = false;
    bool opened_ = false;
    bool direct_ = false;
    // Whether a new scene fades in, as the game asks (a person at the
    // window; never for screenshots and tests, which want one picture).
    bool animate_ = false;
    int fade_ms_ = 0;
    PixelBuffer shown_{1, 1};
    std::string scene_text_; // the text of the last step: the scene // the last frame shown, that a fade starts from

    int hot_part_ = -1, hot_link_ = -1, menu_hot_ = -1;
    bool focus_inventory_ = false; // the keyboard's links: false the scene's
    std::string chosen_target_;    // the thing of the inventory picked for a use
    int chosen_part_ = -1, chosen_link_ = -1;
    bool press_taken_ = false;
    Hit pressed_;
    int mouse_x_ = 0, mouse_y_ = 0; // window pixels

    long long timer_interval_ = 0;
    Clock::time_point next_tick_;
    std::set<std::string> tick_errors_shown_;
    std::pair<int, int> last_pixels_{0, 0};
    std::string last_theme_key_;
};

} // namespace narvel::gui
