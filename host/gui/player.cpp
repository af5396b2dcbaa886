/*
 * Plays a game in an SDL window: input events, timer ticks and commands go to the session, and
 * show turns the answers into panels, sound and requests such as a restart. One call of step is a
 * turn of the loop: wait, handle the queued events, tick, paint. With the menu closed, the game is
 * offered a key or click before links, scrolling and the menu get it. Changes set dirty_ (paint)
 * or layout_dirty_ (lay out, then paint), and redraw_if_needed does that work once a turn. After
 * quit the world is finished, so quitting_ is tested wherever game code may have run.
 */
#include "gui/player.hpp"

#include "core/image_load.hpp"
#include "core/input_devices.hpp"
#include "core/sound_mixer.hpp"
#include "core/sprite_store.hpp"
#include "frontend/catalogue.hpp"
#include "gui/screenshot.hpp"
#include "render/links.hpp"
#include "terminal/saves.hpp"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>
#include <fstream>
#include <iostream>

namespace narvel::gui {

namespace {

// Frames of direct mode, where the game draws every frame.
constexpr int frame_ms = 16;

// Null and values of other types count as no text, so a status field the game left out simply
// empties its panel.
std::string text_of(const json& v) { return v.is_string() ? v.get<std::string>() : std::string(); }

// The flag must be a boolean and true; null, a number or a text is no step.
bool is_step(const Answer& a) { return a.flag.is_boolean() && a.flag.get<bool>(); }

// The command word of a link target: "go", "act", "obj/act", "use"; empty
// for a vorn2 target that is a bare object number.
std::string word_of(const std::string& target)
{
    // For example "go 5" gives "go", while "12,3" has no blank and gives an empty word.
    size_t blank = target.find(' ');
    return blank == std::string::npos ? "" : target.substr(0, blank);
}

// The name the game's key handlers get: SDL's name in small letters
// ("return", "space", "left shift", "f1", "a").
std::string key_name(SDL_Keycode key)
{
    // SDL gives an empty name for a key it does not know, and on_key drops those. The cast to
    // unsigned char matters for names outside ASCII: tolower is not defined for negative values.
    std::string name = SDL_GetKeyName(key);
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

} // namespace

// The mixer is given a function and not a sound store, since a restart brings a new world: a
// handle is looked up in the world of the moment.
Player::Player(FrontendContext& ctx)
    : ctx_(ctx)
    , game_(ctx.game)
    , audio_([this](const std::string& handle) { return world().sound().source(handle); })
{
}

Player::~Player()
{
    // The probe set in listen_to_world holds a pointer to this Player, so the world must lose it
    // before the Player is gone.
    if (opened_)
        world().sound().set_probe(nullptr);
    // The world ends before the window goes, so its done hooks still find it.
    if (opened_ && !quitting_)
        game_.finish();
}

std::string Player::game_name()
{
    const std::string& dir = player().folders.game;
    std::string main = dir + "/" + main_file_name(session().generation());
    // The catalogue's name wins; otherwise the last part of the folder serves, so "games/castle"
    // gives "castle".
    if (auto name = catalogue::game_name(main, player().settings.lang))
        return *name;
    size_t slash = dir.find_last_of('/');
    return slash == std::string::npos ? dir : dir.substr(slash + 1);
}

// Asks the game a yes or no question. An error means no, no value at all means yes, and a null
// that was really returned means no. Any other value except false means yes, even 0 or an empty
// text.
bool Player::query_true(const std::string& name)
{
    CallResult r = session().query(name, {});
    if (r.error)
        return false;
    json v = r.value(0);
    if (v.is_null())
        return r.values.empty(); // a runtime without the query does not forbid
    return !(v.is_boolean() && !v.get<bool>());
}

// Read from the world at each call, because a game may change its theme at any step. The cast is
// there because world() is not const.
Theme Player::theme() const { return read_theme(const_cast<Player*>(this)->world().theme); }

std::optional<std::string> Player::open(bool offer_resume)
{
    // What the runtime prints goes to the log in the save folder, begun
    // afresh at each start, as in the terminal player; under --debug it goes
    // to stderr.
    RuntimeOutput& target = player().settings.runtime_output;
    // Standard error is the fallback, kept under debug and when the log cannot be opened. The
    // target has to be set before the session starts, or the game's first output would go
    // elsewhere.
    target.kind = RuntimeOutput::Kind::process_stderr;
    std::string log = save_dir() + "/" + terminal::runtime_log_name;
    // Opening the stream does two jobs: it tests that the folder can be written to, and it empties
    // the old log.
    if (!ctx_.options.debug && std::ofstream(log, std::ios::trunc)) {
        target.kind = RuntimeOutput::Kind::file;
        target.file = log;
        target.with_stderr = true;
    }
    // The game starts before there is a window, because the window's size comes from the theme the
    // game sets. opened_ follows at once, so that the destructor ends the world even if the window
    // then fails.
    Answer first = session().start();
    opened_ = true;
    Theme t = theme();
    if (auto problem = window_.open(game_name(), t.screen_w, t.screen_h, ctx_.options.fullscreen))
        return problem;
    if (!audio_.open() && ctx_.options.debug)
        std::cerr << "narvel: no sound (" << audio_.problem() << "); the game plays on silently\n";
    listen_to_world();
    show(first, true);
    bool resumable = offer_resume && first.errors.empty() &&
                     terminal::file_exists(terminal::slot_path(save_dir(), terminal::autosave_slot)) &&
                     terminal::starts_like_a_save(terminal::slot_path(save_dir(), terminal::autosave_slot)) &&
                     query_true("isEnableSave");
    if (resumable)
        open_menu(Menu::Page::resume);
    return std::nullopt;
}

int Player::run()
{
    const Options& o = ctx_.options;
    // With a commands file or a screenshot there is nobody to answer the offer to resume, and its
    // menu would cover the picture.
    bool scripted = !o.screenshot.empty() || !o.commands.empty();
    if (auto problem = open(!scripted)) {
        std::cerr << "narvel: " << *problem << "\n";
        // The world is ended here, and quitting_ keeps the destructor from ending it a second
        // time.
        game_.finish();
        quitting_ = true;
        return 1;
    }
    // Tested before playing, so that an unreadable file ends the program with code 2;
    // play_commands_file itself would just add a note and go on.
    if (!o.commands.empty() && !std::ifstream(o.commands)) {
        std::cerr << "narvel: cannot read the commands file " << o.commands << "\n";
        quit(false);
        return 2;
    }
    if (!o.commands.empty())
        play_commands_file(o.commands);
    if (!o.screenshot.empty()) {
        // Events that came with the opening (the first exposure, the size)
        // are taken first, so the picture shows the window as it settled.
        step(0);
        std::optional<PixelBuffer> shot = frame();
        int code = 0;
        if (!shot) {
            std::cerr << "narvel: the window could not be read back\n";
            code = 1;
        } else if (!write_png(o.screenshot, *shot)) {
            std::cerr << "narvel: cannot write the screenshot " << o.screenshot << "\n";
            code = 1;
        }
        quit(false);
        return code;
    }
    // Off until now, so the screenshot above is painted at once and not faded in.
    animate_ = true;
    while (step(-1)) {
    }
    return 0;
}

void Player::play_commands_file(const std::string& file)
{
    std::ifstream in(file);
    if (!in) {
        note("Cannot read the commands file " + file + ".", true);
        return;
    }
    std::string line;
    // A command can end the game, so quitting_ is looked at before the next line is read.
    while (!quitting_ && std::getline(in, line)) {
        // getline leaves the carriage return of a file with Windows line ends. Empty lines are not
        // skipped: they are sent as empty commands.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        run_command(line);
    }
}

void Player::close() { quit(true); }

// ---- answers ----

void Player::note(const std::string& text, bool error)
{
    // A note stays until the next answer that changes the panels, since show starts with an empty
    // list of notes.
    panels_.add_note({text, error});
    layout_dirty_ = true;
}

void Player::run_command(const std::string& command) { show(session().command(command)); }

// Works on a copy of the present content, so an answer with nothing but an error keeps title, text
// and inventory on the screen. With fresh set, the answer counts as a new scene whatever its flag
// says.
void Player::show(const Answer& answer, bool fresh)
{
    SceneContent c = panels_.content();
    bool step_made = is_step(answer) || fresh;
    c.notes.clear();
    if (answer.ran()) {
        // A field missing from the status becomes null and then an empty text, so its panel is
        // cleared and does not keep the last scene's value.
        const json& s = answer.status;
        c.title = text_of(s.value("title", json()));
        c.picture = text_of(s.value("picture", json()));
        c.ways = text_of(s.value("ways", json()));
        c.inv = text_of(s.value("inv", json()));
    }
    // A step's text is the whole new screen. An answer that made no step
    // (a refusal, a reaction that changed nothing) is shown above the scene,
    // whose links stay valid, so the player need not ask for the scene again.
    std::string text = text_of(answer.text);
    if (step_made) {
        c.text = text;
        // The scene is kept apart from what is shown, so refusals replace each other and do not
        // pile up: after "Hall", the answers "No." and "Locked." leave "Locked." above "Hall".
        scene_text_ = text;
    } else if (!text.empty()) {
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        c.text = scene_text_.empty() ? text : text + "\n\n" + scene_text_;
    }
    for (const auto& w : answer.warnings)
        c.notes.push_back({"warning: " + w, false});
    if (!answer.errors.empty()) {
        c.notes.push_back({"error: " + answer.error_text(), true});
        // Also for the author at a terminal: in direct mode the panels are
        // not shown.
        std::cerr << "error: " << answer.error_text() << "\n";
    }
    // An answer that neither ran nor failed leaves the panels and the player's choice untouched.
    if (answer.ran() || !answer.errors.empty()) {
        panels_.set(std::move(c), step_made);
        chosen_target_.clear();
        chosen_part_ = chosen_link_ = -1;
        // The links are new: the one under the pointer is found again when
        // it moves.
        hot_part_ = hot_link_ = -1;
        layout_dirty_ = true;
    }
    if (answer.ran()) {
        // The fade's strength, as the game gives it, in tenths of a fifth of
        // a second: the default 4 fades in 200 ms.
        const json& fading = answer.status.value("fading", json());
        // A value of 4 gives 200 ms and 30 would give 1500, cut to 1000. True stands for the
        // default; false or nothing leaves fade_ms_ as it is.
        if (fading.is_number())
            fade_ms_ = std::clamp(static_cast<int>(fading.get<double>() * 50), 0, 1000);
        else if (fading.is_boolean() && fading.get<bool>())
            fade_ms_ = 200;
        audio_.set_game_volume(world().sound().volume(std::nullopt));
        audio_.set_panning(world().sound().pannings());
        audio_.apply(answer.status);
        // Requests come last because they can replace what was just shown: a restart calls show
        // again for the new game.
        honour_requests(answer);
    }
}

void Player::honour_requests(const Answer& answer)
{
    const Requests& asked = answer.requests;
    // The order counts: an autosave must be written while this world still runs, as a quit or
    // restart asked for in the same answer ends it. An empty name means the autosave slot.
    if (asked.autosave)
        save(asked.autosave->empty() ? terminal::autosave_slot : *asked.autosave, true);
    if (asked.menu) {
        // A name not listed here opens the main page, and so does "toggle" when the menu is
        // closed.
        const std::string& name = *asked.menu;
        if (name == "save")
            open_menu(Menu::Page::save);
        else if (name == "load")
            open_menu(Menu::Page::load);
        else if (name == "quit" || name == "exit")
            quit();
        else if (name == "toggle" && menu_.open())
            menu_.close();
        else
            open_menu(Menu::Page::main);
    }
    if (asked.restart)
        restart();
}

// ---- saves ----

std::vector<SaveEntry> Player::saves()
{
    std::vector<SaveEntry> out;
    for (const auto& s : terminal::list_saves(save_dir())) {
        char when[32] = "";
        std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", std::localtime(&s.saved));
        out.push_back({s.slot, when, s.name});
    }
    return out;
}

void Player::save(const std::string& slot, bool quiet)
{
    // The name is checked before a path is made from it. This problem is noted even for a quiet
    // save, and so is an error from the save itself; quiet hides the refusal and the success.
    if (std::string problem = terminal::slot_problem(slot); !problem.empty()) {
        note(problem);
        return;
    }
    if (!query_true("isEnableSave")) {
        if (!quiet)
            note("This game cannot be saved now.");
        return;
    }
    Answer a = session().command("save " + terminal::slot_path(save_dir(), slot));
    if (!a.errors.empty())
        note(a.error_text(), true);
    else if (!quiet)
        note("Saved as \"" + slot + "\".");
}

void Player::load(const std::string& slot)
{
    std::string path = terminal::slot_path(save_dir(), slot);
    // Everything that can be known beforehand is checked here, so a wrong name or a foreign file
    // never reaches the running game.
    if (!terminal::valid_slot(slot) || !terminal::file_exists(path) || !terminal::starts_like_a_save(path)) {
        note("There is no saved game \"" + slot + "\".");
        return;
    }
    Answer a = session().command("load " + path);
    if (!a.errors.empty()) {
        // The runtime went back to the game as it was: its scene comes again.
        std::string error = a.error_text();
        // Must come before the two notes, because show throws the old notes away. The error was
        // copied first, as it belongs to the failed answer.
        show(session().command("look"), true);
        note(error, true);
        note("The game was not loaded.");
        return;
    }
    show(a, true);
}

// The world's sounds are heard, and the game asks whether they still play:
// the mixer knows. Each world has a mixer of its own.
void Player::listen_to_world()
{
    // Runs once for each new world, in open and in restart: volume and probe belong to the world
    // and would be missing in the next one.
    audio_.set_game_volume(world().sound().volume(std::nullopt));
    if (audio_.available())
        world().sound().set_probe([this](int channel) -> std::optional<bool> {
            // No value means that the mixer cannot tell, which differs from false, a channel that
            // is silent.
            if (channel < 0 || channel >= audio_.channels())
                return std::nullopt;
            return audio_.channel_playing(channel);
        });
}

void Player::restart()
{
    audio_.forget();
    Answer a = game_.restart();
    // Before show, so that the new world has its probe when its first answer is dealt with.
    listen_to_world();
    // If the new game uses direct mode too, redraw_if_needed sees the difference to the world's
    // flag and switches back.
    direct_ = false;
    show(a, true);
}

bool Player::autosave_allowed()
{
    // The player's option goes first, so with autosaves turned off the game is not asked at all.
    return !ctx_.options.noautosave && query_true("isEnableAutosave") && query_true("isEnableSave");
}

// The autosave comes first: it must see the world before its end.
void Player::quit(bool autosave)
{
    // A second call does nothing, so the world is finished once even when several events ask for
    // the end.
    if (quitting_)
        return;
    if (autosave && autosave_allowed())
        save(terminal::autosave_slot, true);
    // The game's closing code runs here and may fail. No frame is painted after this, so the
    // errors go to standard error.
    std::vector<std::string> errors = game_.finish();
    for (const auto& e : errors)
        std::cerr << "error: " << e << "\n";
    audio_.stop_all();
    quitting_ = true;
}

// ---- the menu ----

void Player::open_menu(Menu::Page page)
{
    menu_.set_volume(audio_.volume());
    menu_.set_message("");
    bool can_save = query_true("isEnableSave");
    // F2 and the game's own request come here without asking first; if saving is forbidden they
    // get the main page.
    if (page == Menu::Page::save && !can_save)
        page = Menu::Page::main;
    std::vector<SaveEntry> list;
    if (page == Menu::Page::save || page == Menu::Page::load) {
        list = saves();
        // The autosave slot is not offered for saving over, but it stays in the list for loading.
        if (page == Menu::Page::save)
            std::erase_if(list, [](const SaveEntry& s) { return s.slot == terminal::autosave_slot; });
    }
    menu_.show(page, std::move(list), can_save);
    // The number belongs to the links of the page before and would light up some other link on
    // this one.
    menu_hot_ = -1;
    dirty_ = true;
    layout_dirty_ = true;
}

void Player::menu_action(const std::string& target)
{
    // The target must begin with "@menu ", which is cut off by length without a test. The rest is
    // an action and perhaps an argument.
    std::string action = target.substr(std::string("@menu ").size());
    std::string arg;
    // Split at the first blank alone, so slot names may have blanks: "@menu load-slot my cave"
    // gives the action "load-slot" and the argument "my cave".
    if (size_t blank = action.find(' '); blank != std::string::npos) {
        arg = action.substr(blank + 1);
        action = action.substr(0, blank);
    }
    if (action == "close" || action == "resume-no") {
        menu_.close();
    } else if (action == "main") {
        open_menu(Menu::Page::main);
    } else if (action == "save") {
        open_menu(Menu::Page::save);
    } else if (action == "load") {
        open_menu(Menu::Page::load);
    } else if (action == "restart") {
        open_menu(Menu::Page::restart);
    } else if (action == "restart-yes") {
        // Closed before the restart and not after it: the new game's first answer may ask for a
        // menu, which would then be shut at once.
        menu_.close();
        restart();
    } else if (action == "quit") {
        menu_.close();
        quit();
    } else if (action == "save-new" || action == "save-slot") {
        std::string slot = action == "save-new" ? new_slot_name(saves()) : arg;
        menu_.close();
        save(slot);
    } else if (action == "load-slot") {
        menu_.close();
        load(arg);
    } else if (action == "resume-yes") {
        menu_.close();
        load(terminal::autosave_slot);
    } else if (action == "quieter" || action == "louder") {
        audio_.set_volume(audio_.volume() + (action == "louder" ? 10 : -10));
        // The menu shows the volume read back from the mixer, so the two agree whatever the mixer
        // made of the step of 10.
        menu_.set_volume(audio_.volume());
    }
    dirty_ = true;
    layout_dirty_ = true;
}

// ---- input ----

std::pair<int, int> Player::to_pixels(int x, int y) const
{
    auto [pw, ph] = window_.points();
    auto [xw, xh] = window_.pixels();
    // SDL gives mouse positions in window points, the layout counts pixels. With 800 points on
    // 1600 pixels, 100 becomes 200. A window without size leaves the position alone, as it would
    // divide by zero.
    if (pw <= 0 || ph <= 0)
        return {x, y};
    // Multiplied first, because these are integers: 3 * 1200 / 800 is 4, while 1200 / 800 alone
    // would already be cut to 1.
    return {x * xw / pw, y * xh / ph};
}

std::pair<double, double> Player::to_game_screen(int px, int py) const
{
    if (direct_) {
        Sprite* s = const_cast<Player*>(this)->world().sprites().find(SpriteStore::screen);
        auto [w, h] = window_.pixels();
        if (!s || w <= 0 || h <= 0)
            return {static_cast<double>(px), static_cast<double>(py)};
        // The reverse of the placing in draw_direct. A screen of 400 by 300 in a window of 1000 by
        // 600 has scale 2 and a left margin of 100, so pixel 300 is column 100. Points in the
        // margins come out negative or past the screen's size.
        double scale = std::min(static_cast<double>(w) / s->width(), static_cast<double>(h) / s->height());
        double ox = (w - s->width() * scale) / 2, oy = (h - s->height() * scale) / 2;
        return {(px - ox) / scale, (py - oy) / scale};
    }
    Geometry g = geometry();
    return {g.theme_x(px), g.theme_y(py)};
}

// Offers an event to the game and answers whether the game took it, in which case the player's own
// meaning of the key or click is not used.
bool Player::to_game(const json& event)
{
    Answer a = session().input(event);
    if (!a.ran() && a.errors.empty())
        return false;
    // Shown whatever the verdict: a handler may let the event pass and still have changed the ways
    // or the inventory.
    show(a);
    // A handler that let the event pass (no text, no step) leaves it to
    // the player: a click on a link, Esc for the menu.
    return !a.errors.empty() || is_step(a) || !text_of(a.text).empty();
}

void Player::handle(const SDL_Event& e)
{
    // Leaving while the offer to resume is open keeps the autosave as it is:
    // an autosave of the fresh game would replace the one not taken up.
    bool keep_autosave = menu_.open() && menu_.page() == Menu::Page::resume;
    switch (e.type) {
    case SDL_QUIT: quit(!keep_autosave); break;
    // When the last window closes, SDL sends this event and SDL_QUIT as well; quit ignores the
    // second.
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE)
            quit(!keep_autosave);
        else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
            layout_dirty_ = true;
        else if (e.window.event == SDL_WINDOWEVENT_EXPOSED)
            dirty_ = true;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: on_key(e); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // SDL also reports a touch as a mouse event. Those are left out here and for motion, or
        // the game would get one touch twice, as mouse and as finger.
        if (e.button.which != SDL_TOUCH_MOUSEID)
            on_button(e);
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) {
            auto [x, y] = to_pixels(e.motion.x, e.motion.y);
            on_motion(x, y);
        }
        break;
    case SDL_MOUSEWHEEL: on_wheel(e.wheel.y); break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP: on_finger(e); break;
    default: break;
    }
}

bool Player::own_key(const std::string& name)
{
    // While the menu is open the keys end in this branch, so the scene behind it neither scrolls
    // nor changes its focus.
    if (menu_.open()) {
        if (name == "escape") {
            if (menu_.page() == Menu::Page::main || menu_.page() == Menu::Page::resume)
                menu_.close();
            else
                open_menu(Menu::Page::main);
            dirty_ = true;
            return true;
        }
        // The arrows and Tab walk the menu's links, Enter takes one.
        int n = menu_.link_count();
        int by = name == "up" || name == "left" ? -1 : name == "down" || name == "right" || name == "tab" ? 1 : 0;
        if (by != 0 && n > 0) {
            // The remainder of a negative number is negative in C++, hence the second + n: with 3
            // links, one back from 0 is ((0 - 1) % 3 + 3) % 3 = 2. With nothing marked, forward
            // begins at the first link and back at the last.
            menu_hot_ = menu_hot_ < 0 ? (by > 0 ? 0 : n - 1) : ((menu_hot_ + by) % n + n) % n;
            dirty_ = true;
            return true;
        }
        if ((name == "return" || name == "keypad enter") && menu_hot_ >= 0) {
            menu_action(menu_.target(menu_hot_));
            return true;
        }
        return false;
    }
    bool moved = false;
    if (name == "escape" || name == "f10" || name == "menu") {
        // The first Escape puts a chosen thing back; the menu opens when there is none.
        if (!chosen_target_.empty()) {
            chosen_target_.clear();
            chosen_part_ = chosen_link_ = -1;
            update_cursor();
        } else
            open_menu(Menu::Page::main);
        dirty_ = true;
        return true;
    }
    // Up and down walk the links when there are some, and scroll by a line in a scene without
    // links.
    bool links_shown = !panels_.links(false).empty() || !panels_.links(true).empty();
    // Home and End further down use scroll_pages too, with a count far beyond any text, and rely
    // on its clamp to stop at the edge.
    if (name == "pageup")
        moved = panels_.scroll_pages(-1);
    else if (name == "pagedown" || name == "space")
        moved = panels_.scroll_pages(1);
    else if ((name == "up" || name == "left") && links_shown) {
        move_focus(-1);
        return true;
    } else if ((name == "down" || name == "right") && links_shown) {
        move_focus(1);
        return true;
    } else if (name == "tab") {
        // The mark is cleared so that move_focus begins at the first link of the other side.
        focus_inventory_ = !focus_inventory_;
        hot_part_ = hot_link_ = -1;
        move_focus(1);
        return true;
    } else if (name == "return" || name == "keypad enter") {
        // The focused link is dressed up as a hit, so Enter takes the same way as the mouse,
        // including picking up a thing of the inventory for a use.
        if (hot_link_ >= 0) {
            Hit h;
            h.kind = Hit::Kind::link;
            h.part = hot_part_;
            h.link = hot_link_;
            h.target = panels_.target(hot_part_, hot_link_);
            h.in_inventory = hot_part_ == Panels::inv;
            click(h);
        }
        return true;
    } else if (name == "f5") {
        run_command("look");
        return true;
    } else if (name == "up")
        moved = panels_.scroll(-1);
    else if (name == "down")
        moved = panels_.scroll(1);
    else if (name == "home")
        moved = panels_.scroll_pages(-100000);
    else if (name == "end")
        moved = panels_.scroll_pages(100000);
    else if (name == "f2") {
        open_menu(Menu::Page::save);
        return true;
    } else if (name == "f3") {
        open_menu(Menu::Page::load);
        return true;
    } else
        return false;
    if (moved)
        dirty_ = true;
    return true;
}

void Player::move_focus(int by)
{
    auto links = panels_.links(focus_inventory_);
    // A side without links hands the focus to the other one, so the arrows work even when the
    // inventory is empty.
    if (links.empty()) {
        focus_inventory_ = !focus_inventory_;
        links = panels_.links(focus_inventory_);
        if (links.empty())
            return;
    }
    // The marked link may belong to the other side or to none; at then stays -1 and the walk
    // starts from an end of the list.
    int at = -1;
    for (size_t i = 0; i < links.size(); ++i)
        if (links[i].first == hot_part_ && links[i].second == hot_link_)
            at = static_cast<int>(i);
    int n = static_cast<int>(links.size());
    at = at < 0 ? (by > 0 ? 0 : n - 1) : ((at + by) % n + n) % n;
    hot_part_ = links[static_cast<size_t>(at)].first;
    hot_link_ = links[static_cast<size_t>(at)].second;
    // The next link may be outside the view, so the panel scrolls to it.
    panels_.reveal(hot_part_, hot_link_);
    dirty_ = true;
}

void Player::on_key(const SDL_Event& e)
{
    bool pressed = e.type == SDL_KEYDOWN;
    std::string name = key_name(e.key.keysym.sym);
    if (name.empty())
        return;
    // The engine's menu keeps the keys while it is open; otherwise the game
    // has them first, and what it does not take is the player's.
    if (!menu_.open()) {
        if (!(pressed && e.key.repeat && direct_) && to_game(json::array({"kbd", pressed, name})))
            return;
    }
    // The game is told of presses and releases, but the player's own keys act on the press, or
    // each would work twice.
    if (pressed)
        own_key(name);
}

void Player::on_motion(int x, int y)
{
    // Kept in window pixels for those that get no position of their own: the wheel, the title
    // click and the search for the hot link after a layout.
    mouse_x_ = x;
    mouse_y_ = y;
    if (direct_) {
        auto [gx, gy] = to_game_screen(x, y);
        world().devices().mouse_x = gx;
        world().devices().mouse_y = gy;
        return;
    }
    if (menu_.open()) {
        bool inside = false;
        int link = -1;
        menu_.hit(x, y, inside, &link);
        // Painting waits for a change of link; moving about within one costs nothing.
        if (link != menu_hot_) {
            menu_hot_ = link;
            dirty_ = true;
        }
        return;
    }
    Hit h = panels_.hit(x, y);
    int part = h.kind == Hit::Kind::link ? h.part : -1;
    int link = h.kind == Hit::Kind::link ? h.link : -1;
    if (part != hot_part_ || link != hot_link_) {
        hot_part_ = part;
        hot_link_ = link;
        dirty_ = true;
    }
}

void Player::on_button(const SDL_Event& e)
{
    bool pressed = e.type == SDL_MOUSEBUTTONDOWN;
    auto [x, y] = to_pixels(e.button.x, e.button.y);
    // Brings the stored position and the hot link up to this event first, as a click may come
    // without a motion before it, and click looks for the title at the stored position.
    on_motion(x, y);
    if (menu_.open()) {
        // The menu acts on the release; the press is swallowed, so the game does not see it.
        if (pressed)
            return;
        bool inside = false;
        std::string target = menu_.hit(x, y, inside);
        // A click outside closes the menu, except on the resume page, which waits for a plain yes
        // or no.
        if (!target.empty())
            menu_action(target);
        else if (!inside && menu_.page() != Menu::Page::resume)
            menu_.close();
        dirty_ = true;
        return;
    }
    Theme t = theme();
    Geometry g = geometry();
    // Found before the game gets the event, so it describes what was on the screen when the button
    // moved, even if the handler changes the scene.
    Hit h = direct_ ? Hit{} : panels_.hit(x, y);
    auto [gx, gy] = to_game_screen(x, y);
    // Rounded down and not towards zero: -0.5, just outside the screen, has to become -1 and not
    // column 0.
    json event = json::array({"mouse", pressed, static_cast<int>(e.button.button), static_cast<int>(std::floor(gx)),
                              static_cast<int>(std::floor(gy))});
    // A click on the scene's picture adds two more numbers to the event, the place within the
    // picture.
    if (h.kind == Hit::Kind::picture) {
        event.push_back(h.picture_x);
        event.push_back(h.picture_y);
    }
    world().devices().mouse_x = gx;
    world().devices().mouse_y = gy;
    if (pressed) {
        // Both are kept for the release, which needs to know where the press was and whether the
        // game took it.
        pressed_ = h;
        press_taken_ = to_game(event);
        return;
    }
    bool release_taken = to_game(event);
    // If the game took either half, the click is used up. Its handler may also have ended the
    // game, and then nothing more may be run.
    if (press_taken_ || release_taken || direct_ || quitting_)
        return;
    // The menu's button, drawn in the corner the theme gives it.
    Area button{g.map_x(t.menu_button_x), g.map_y(t.menu_button_y), static_cast<int>(20 * g.density),
                static_cast<int>(20 * g.density)};
    // The menu is asked again because the handler just called may have opened it. Where a link
    // lies under the button, the link wins.
    if (!menu_.open() && button.contains(x, y) && h.kind != Hit::Kind::link) {
        open_menu(Menu::Page::main);
        return;
    }
    if (e.button.button == SDL_BUTTON_RIGHT) {
        chosen_target_.clear();
        chosen_part_ = chosen_link_ = -1;
        update_cursor();
        dirty_ = true;
        return;
    }
    if (e.button.button != SDL_BUTTON_LEFT)
        return;
    // A click is a press and a release on the same link.
    if (h.kind == Hit::Kind::link && !(pressed_.kind == Hit::Kind::link && pressed_.target == h.target))
        return;
    // The other kinds, such as a scroll arrow or the title, act on the release without a matching
    // press.
    click(h);
}

void Player::on_finger(const SDL_Event& e)
{
    bool pressed = e.type == SDL_FINGERDOWN;
    auto [w, h] = window_.pixels();
    // SDL gives touches as fractions of the window: 0.25 in a window 1600 pixels wide is 400.
    int px = static_cast<int>(e.tfinger.x * w), py = static_cast<int>(e.tfinger.y * h);
    auto [gx, gy] = to_game_screen(px, py);
    json event = json::array({"finger", pressed, static_cast<long long>(e.tfinger.fingerId),
                              static_cast<int>(std::floor(gx)), static_cast<int>(std::floor(gy))});
    if (!direct_) {
        Hit hit = panels_.hit(px, py);
        if (hit.kind == Hit::Kind::picture) {
            event.push_back(hit.picture_x);
            event.push_back(hit.picture_y);
        }
    }
    to_game(event);
}

void Player::on_wheel(int dy)
{
    if (direct_ || menu_.open() || dy == 0)
        return;
    Theme t = theme();
    Area inv = geometry().map(t.inv.area);
    // SDL counts the wheel positive away from the user, while the panels count down as positive,
    // hence the minus: one notch up goes two lines up. The pointer's place decides which area
    // moves.
    bool moved =
        !t.inv_hidden && inv.contains(mouse_x_, mouse_y_) ? panels_.scroll_inventory(-dy * 2) : panels_.scroll(-dy * 2);
    if (moved)
        dirty_ = true;
}

// A click on a link: a way, an act, a thing to act on; a thing of the
// inventory is picked up for a use, and the next click names what it is used
// on (the same thing again: on itself).
void Player::click(const Hit& h)
{
    bool vorn2 = session().generation() == Generation::vorn2;
    auto unchoose = [&] {
        chosen_target_.clear();
        chosen_part_ = chosen_link_ = -1;
        update_cursor();
        dirty_ = true;
    };
    switch (h.kind) {
    // The scroll stands before the or; the other way round, a frame that was dirty already would
    // skip it.
    case Hit::Kind::scroll_up: dirty_ = panels_.scroll_pages(-1) || dirty_; return;
    case Hit::Kind::scroll_down: dirty_ = panels_.scroll_pages(1) || dirty_; return;
    case Hit::Kind::inv_up: dirty_ = panels_.scroll_inventory(-3) || dirty_; return;
    case Hit::Kind::inv_down: dirty_ = panels_.scroll_inventory(3) || dirty_; return;
    // A click beside the links first puts a chosen thing back, and the title works as a button
    // when nothing is chosen.
    case Hit::Kind::none:
    case Hit::Kind::picture:
        if (!chosen_target_.empty())
            unchoose();
        else if (h.kind == Hit::Kind::none && panels_.on_title(mouse_x_, mouse_y_))
            run_command("look"); // the title shows the whole scene again
        return;
    case Hit::Kind::link: break;
    }
    audio_.click(theme().click_sound);
    if (!chosen_target_.empty()) {
        // Copied and compared before unchoose, which clears the target and both numbers.
        std::string first = chosen_target_;
        bool same = h.part == chosen_part_ && h.link == chosen_link_;
        unchoose();
        // For vorn2 the target is cut at its comma: "12,3" becomes "use 12".
        if (same) {
            // vorn2 uses a thing on itself by its number alone.
            run_command(vorn2 ? "use " + first.substr(0, first.find(',')) : markup::click_command(first));
            return;
        }
        // If one of the two cannot be used, the choice is dropped and the second link goes on
        // below as a plain click.
        if (markup::usable(first, vorn2) && markup::usable(h.target, vorn2)) {
            run_command(markup::use_command(first, h.target));
            return;
        }
    }
    // Picked up are inventory things whose target starts with "use", or in vorn2 has no command
    // word; the other inventory links act at once.
    bool pick = h.in_inventory && (vorn2 ? word_of(h.target).empty() : word_of(h.target) == "use");
    if (pick) {
        chosen_target_ = h.target;
        chosen_part_ = h.part;
        chosen_link_ = h.link;
        update_cursor();
        dirty_ = true;
        return;
    }
    run_command(markup::click_command(h.target));
}

// ---- time ----

void Player::tick()
{
    long long interval = world().timer_interval;
    if (interval != timer_interval_) {
        // A new interval starts the clock afresh and waits its full length before the first tick.
        timer_interval_ = interval;
        next_tick_ = Clock::now() + std::chrono::milliseconds(interval);
        return;
    }
    if (interval <= 0 || Clock::now() < next_tick_)
        return;
    // Counted from the time that was due and not from now, so small delays do not add up: at 1000
    // ms, a tick that comes 30 ms late leaves the next one due on time.
    next_tick_ += std::chrono::milliseconds(interval);
    if (next_tick_ < Clock::now()) // a slow step must not cause a burst of ticks
        next_tick_ = Clock::now() + std::chrono::milliseconds(interval);
    Answer a = session().tick();
    // A timer that fails the same way at each tick reports it once; the answer is shown without
    // its error after that.
    if (!a.errors.empty() && !tick_errors_shown_.insert(a.error_text()).second)
        a.errors.clear();
    if (!a.ran() && a.errors.empty())
        return;
    show(a);
}

int Player::wait_budget(int wait_ms)
{
    long long interval = world().timer_interval;
    int budget = wait_ms;
    // A negative budget means no limit, so the first limit given replaces it and later ones can
    // just shorten it.
    auto shorter = [&](int ms) { budget = budget < 0 ? ms : std::min(budget, ms); };
    if (interval > 0) {
        // A changed interval must not wait for an event: with no waiting, tick runs at once and
        // starts the new clock.
        if (interval != timer_interval_)
            shorter(0);
        else
            shorter(static_cast<int>(std::max<long long>(
                0, std::chrono::duration_cast<std::chrono::milliseconds>(next_tick_ - Clock::now()).count())));
    }
    if (direct_)
        shorter(frame_ms);
    if (audio_.music_playing() || audio_.available())
        shorter(250); // the music's end is looked for now and then
    return budget;
}

bool Player::step(int wait_ms)
{
    if (quitting_)
        return false;
    SDL_Event e;
    int budget = wait_budget(wait_ms);
    // A budget of 0 just looks for an event, which is how a caller takes what is queued without
    // waiting.
    bool got = budget < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, budget);
    // The whole queue is emptied before painting, so a burst of mouse motion costs one frame.
    while (got && !quitting_) {
        handle(e);
        got = SDL_PollEvent(&e);
    }
    if (quitting_)
        return false;
    tick();
    // The game may go on to other music here, so it is asked once for each end the mixer reports.
    if (audio_.take_music_finished()) {
        CallResult r = session().query("finish_music", {});
        if (r.error)
            note(*r.error, true);
    }
    // The tick may have brought a request to quit, and a finished world must not be asked to draw.
    if (quitting_)
        return false;
    redraw_if_needed();
    return !quitting_;
}

// ---- drawing ----

Geometry Player::geometry() const
{
    Theme t = theme();
    auto [pw, ph] = window_.points();
    auto [xw, xh] = window_.pixels();
    Geometry g;
    // Without a window size the theme's own is used, which makes density and stretch 1 and avoids
    // a division by zero.
    if (pw <= 0 || ph <= 0) {
        pw = xw = t.screen_w;
        ph = xh = t.screen_h;
    }
    g.width = xw;
    g.height = xh;
    // A theme 800 wide in a window of 1000 points and 2000 pixels has density 2 and stretch 1.25,
    // so theme column 100 lies at pixel 250.
    g.density = static_cast<double>(xw) / pw;
    g.stretch_x = static_cast<double>(pw) / t.screen_w;
    g.stretch_y = static_cast<double>(ph) / t.screen_h;
    return g;
}

PictureLoader Player::pictures()
{
    // The loader holds a pointer to this Player and must not be kept beyond its life.
    return [this](const std::string& name) -> Picture {
        if (Sprite* s = world().sprites().find(name))
            return s->pixels;
        // A name with this prefix means a sprite, so once the store does not have it, no file is
        // looked for.
        if (name.rfind("spr:", 0) == 0)
            return nullptr;
        auto it = picture_files_.find(name);
        if (it != picture_files_.end())
            return it->second;
        DecodedImage image = load_picture(name);
        // A failed load is stored as null, so a missing file is not read again at each frame.
        Picture p = image.picture ? std::make_shared<const PixelBuffer>(std::move(*image.picture)) : nullptr;
        // The cache is simply emptied once it is past 200 entries. Pictures in use live on, as
        // their users share ownership.
        if (picture_files_.size() > 200)
            picture_files_.clear();
        picture_files_.emplace(name, p);
        return p;
    };
}

void Player::lay_out()
{
    Theme t = theme();
    Geometry g = geometry();
    panels_.lay_out(t, g, fonts_, pictures());
    menu_.lay_out(t, g, fonts_);
    // A layout can bring a link under a pointer that has not moved. A link already marked, perhaps
    // with the keys, is left as it is.
    if (hot_link_ < 0 && !menu_.open()) {
        Hit h = panels_.hit(mouse_x_, mouse_y_);
        if (h.kind == Hit::Kind::link) {
            hot_part_ = h.part;
            hot_link_ = h.link;
        }
    }
    layout_dirty_ = false;
    dirty_ = true;
}

void Player::update_cursor()
{
    Theme t = theme();
    const std::string& name = chosen_target_.empty() ? t.cursor_normal : t.cursor_use;
    Picture p = name.empty() ? nullptr : pictures()(name);
    // Without a picture, or with one that does not load, a null picture and an empty name are
    // passed.
    window_.set_cursor(p.get(), t.cursor_x, t.cursor_y, p ? name : "");
}

void Player::run_render_callback()
{
    // In direct mode this runs for each frame, so an error is noted the first time its text
    // appears. The set is shared with tick.
    if (auto error = session().render())
        if (tick_errors_shown_.insert(*error).second)
            note(*error, true);
}

void Player::draw_direct(PixelBuffer& canvas)
{
    canvas.fill(0, 0, -1, -1, {0, 0, 0, 255});
    Sprite* s = world().sprites().find(SpriteStore::screen);
    if (!s || s->width() <= 0 || s->height() <= 0)
        return;
    // The smaller ratio fits the whole screen into the window; what is left over becomes equal
    // margins.
    double scale =
        std::min(static_cast<double>(canvas.width()) / s->width(), static_cast<double>(canvas.height()) / s->height());
    const PixelBuffer& screen = *s->pixels;
    int w = static_cast<int>(s->width() * scale), h = static_cast<int>(s->height() * scale);
    int ox = (canvas.width() - w) / 2, oy = (canvas.height() - h) / 2;
    if (w == s->width() && h == s->height()) {
        screen.copy_to(canvas, 0, 0, -1, -1, ox, oy, false);
    } else {
        // Each target pixel looks up its source, so no holes appear. At a scale of 2.5, columns 0
        // to 2 read source column 0, and 3 and 4 read column 1.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                canvas.set(ox + x, oy + y, screen.get(static_cast<int>(x / scale), static_cast<int>(y / scale)));
    }
    // The frame goes to the window opaque, whatever transparency the game's screen holds.
    for (int i = 0; i < canvas.width() * canvas.height(); ++i)
        canvas.data()[i].a = 255;
}

void Player::draw(PixelBuffer& canvas)
{
    Theme t = theme();
    Geometry g = geometry();
    canvas.fill(0, 0, -1, -1, t.background);
    if (!t.background_picture.empty()) {
        if (Picture bg = pictures()(t.background_picture)) {
            // Stretched by its own factor in each direction, so the picture fills the window but
            // may lose its proportions.
            Picture fitted = bg;
            if (bg->width() != canvas.width() || bg->height() != canvas.height())
                fitted = std::make_shared<const PixelBuffer>(
                    bg->scaled(static_cast<double>(canvas.width()) / bg->width(),
                               static_cast<double>(canvas.height()) / bg->height(), true));
            draw_picture(*fitted, canvas, 0, 0, 0, 0, canvas.width(), canvas.height());
        }
    }
    panels_.draw(canvas, hot_part_, hot_link_, chosen_part_, chosen_link_);
    // The menu's button: the theme's picture, else three bars.
    int bx = g.map_x(t.menu_button_x), by = g.map_y(t.menu_button_y);
    Picture button = t.menu_button.empty() ? nullptr : pictures()(t.menu_button);
    if (button) {
        draw_picture(*button, canvas, bx, by, 0, 0, canvas.width(), canvas.height());
    } else {
        // At density 1 the button is 20 pixels: bars 2 high and 13 wide, at 4, 10 and 16 from its
        // top. on_button expects clicks in a square of the same size.
        int s = static_cast<int>(std::lround(20 * g.density));
        int bar = std::max(2, s / 7);
        for (int i = 0; i < 3; ++i)
            canvas.fill(bx + s / 6, by + s / 5 + i * (s * 3 / 10), s * 2 / 3, bar, t.win.fg);
    }
    // Painted last, so the open menu covers the scene and the button.
    menu_.draw(canvas, menu_hot_);
    for (int i = 0; i < canvas.width() * canvas.height(); ++i)
        canvas.data()[i].a = 255;
}

void Player::redraw_if_needed()
{
    // The game can switch direct mode on or off in any step, so the flag is compared at each turn.
    // The panels may be out of date after it, hence the new layout.
    bool direct = world().devices().direct;
    if (direct != direct_) {
        direct_ = direct;
        dirty_ = true;
        layout_dirty_ = true;
    }
    // The size is compared here as well, so the layout follows even when no size event was
    // handled.
    auto size = window_.pixels();
    if (size != last_pixels_) {
        last_pixels_ = size;
        layout_dirty_ = true;
    }
    Theme t = theme();
    std::string theme_key = std::to_string(t.screen_w) + "x" + std::to_string(t.screen_h);
    if (theme_key != last_theme_key_) {
        // A game that sets another screen size gets a window of that size.
        if (!last_theme_key_.empty())
            window_.resize(t.screen_w, t.screen_h);
        last_theme_key_ = theme_key;
        layout_dirty_ = true;
    }
    bool shown = world().devices().mouse_shown;
    // SDL is asked for the cursor's state, so no copy of it can go stale.
    if (shown != (SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE))
        SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
    // Direct mode paints at each turn. Its layout_dirty_ stays set until the menu opens or the
    // panels return, since nothing shows them meanwhile.
    if (direct_) {
        run_render_callback();
        dirty_ = true;
    } else if (layout_dirty_) {
        lay_out();
    }
    if (!dirty_)
        return;
    // A window without size cannot be painted. dirty_ stays set, so the frame is made up for when
    // there is a size again.
    auto [w, h] = window_.pixels();
    if (w <= 0 || h <= 0)
        return;
    if (canvas_.width() != w || canvas_.height() != h)
        canvas_ = PixelBuffer(w, h);
    if (direct_) {
        draw_direct(canvas_);
        if (menu_.open()) {
            if (layout_dirty_)
                lay_out();
            menu_.draw(canvas_, menu_hot_);
        }
    } else
        draw(canvas_);
    // fade_in walks both frames with one index, so their sizes must be equal; after a resize the
    // new frame appears at once.
    if (animate_ && fade_ms_ > 0 && !direct_ && shown_.width() == canvas_.width() &&
        shown_.height() == canvas_.height())
        fade_in();
    // Cleared even if no fade took place, so that one meant for this scene does not start at some
    // later repaint.
    fade_ms_ = 0;
    window_.show(canvas_);
    if (animate_)
        shown_ = canvas_;
    dirty_ = false;
}

// The old frame gives way to the new one in steps of a frame's time.
void Player::fade_in()
{
    auto start = Clock::now();
    PixelBuffer mixed(canvas_.width(), canvas_.height());
    size_t n = static_cast<size_t>(canvas_.width()) * canvas_.height();
    while (true) {
        // Progress follows the clock, so a slow machine shows fewer steps in the same time. The
        // caller has made sure that fade_ms_ is above 0.
        double t = std::chrono::duration<double, std::milli>(Clock::now() - start).count() / fade_ms_;
        if (t >= 1)
            break;
        // As t is below 1, a lies between 0 and 255 and the two weights add up to 256, which the
        // shift divides out: halfway, a is 128 and a channel going from 0 to 200 stands at 100.
        int a = static_cast<int>(t * 256);
        const Rgba* from = shown_.data();
        const Rgba* to = canvas_.data();
        Rgba* out = mixed.data();
        for (size_t i = 0; i < n; ++i) {
            out[i].r = static_cast<uint8_t>((from[i].r * (256 - a) + to[i].r * a) >> 8);
            out[i].g = static_cast<uint8_t>((from[i].g * (256 - a) + to[i].g * a) >> 8);
            out[i].b = static_cast<uint8_t>((from[i].b * (256 - a) + to[i].b * a) >> 8);
            out[i].a = 255;
        }
        // The last step is never quite the new frame; redraw_if_needed shows that one itself after
        // the fade.
        window_.show(mixed);
        SDL_Delay(frame_ms);
    }
}

std::optional<PixelBuffer> Player::frame()
{
    dirty_ = true;
    redraw_if_needed();
    if (auto shown = window_.read_back())
        return shown;
    return canvas_;
}

std::optional<Area> Player::link_box(const std::string& text, bool in_inventory)
{
    // Brings a pending layout up to date first, so that the search does not compare new texts with
    // old boxes.
    redraw_if_needed();
    std::optional<Area> a = menu_.open() ? menu_.link_box(text) : panels_.link_box(text, in_inventory);
    if (!a)
        return a;
    auto [pw, ph] = window_.points();
    auto [xw, xh] = window_.pixels();
    // The panels answer in pixels, but mouse events count in points, so this is the reverse of
    // to_pixels. A thin link keeps a size of at least 1.
    if (xw > 0 && xh > 0 && (pw != xw || ph != xh)) {
        a->x = a->x * pw / xw;
        a->y = a->y * ph / xh;
        a->w = std::max(1, a->w * pw / xw);
        a->h = std::max(1, a->h * ph / xh);
    }
    return a;
}

std::optional<Area> Player::picture_box()
{
    // The picture's place comes from the last layout, so a pending one is done before asking.
    redraw_if_needed();
    return panels_.picture_box();
}

} // namespace narvel::gui
