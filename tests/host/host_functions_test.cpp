// The native functions as Lua sees them, in a state set up by the engine
// (no runtime needed).
#include "support.hpp"

#include "core/encoding.hpp"
#include "core/input_devices.hpp"
#include "core/sound_mixer.hpp"
#include "engine/engine.hpp"
#include "lua/json.hpp"

#include <gtest/gtest.h>

namespace narvel::test {

namespace {

// Runs snippets of Lua against a host context that the tests can also read and change from C++.
// GoogleTest builds a new fixture for each test, so a timer, seed or sound left by one test does
// not reach the next.
class HostFunctions : public ::testing::Test {
protected:
    // Runs `code` and answers its results, or {"error": message}.
    json eval(const std::string& code)
    {
        lua_State* L = engine_.state();
        // The stack height on entry marks where the results begin, and both ways out return to it,
        // so repeated calls do not pile values up.
        int base = lua_gettop(L);
        // A failed load skips the call, and either failure leaves its message on top of the stack.
        // LUA_MULTRET keeps all the results instead of a fixed number.
        if (luaL_loadstring(L, code.c_str()) != 0 || lua_pcall(L, 0, LUA_MULTRET, 0) != 0) {
            json e = {{"error", lua::to_text(L, -1)}};
            lua_settop(L, base);
            return e;
        }
        // Results come back as an array even when there is one or none: "return 5" gives [5].
        // Expected values must therefore be arrays too.
        json out = json::array();
        for (int i = base + 1; i <= lua_gettop(L); ++i)
            out.push_back(lua::to_json(L, i));
        lua_settop(L, base);
        return out;
    }

    bool raises(const std::string& code, const std::string& message)
    {
        // Only a failure makes eval answer an object, since a table returned by the code sits
        // inside the array. The message is searched, not compared, because Lua may put the chunk
        // name and line before it.
        json r = eval(code);
        return r.is_object() && r["error"].get<std::string>().find(message) != std::string::npos;
    }

    // Must stay declared before engine_, which is built from it: members are built in this order
    // and destroyed in reverse, so the context outlives the engine.
    HostContext host_;
    Engine engine_{host_};
};

TEST_F(HostFunctions, EveryNamedFunctionExists)
{
    // A function missing from the Lua state has type "nil" and fails under its own name. New
    // functions are checked only once they are added here.
    const char* names[] = {
        "narvel_savepath",         "narvel_gamepath",      "narvel_gamespath",
        "narvel_vornpath",         "narvel_exepath",       "narvel_themespath",
        "narvel_realpath",         "narvel_readdir",       "narvel_random",
        "narvel_srandom",          "narvel_ticks",         "narvel_timer",
        "narvel_clipboard",        "narvel_theme_var",     "narvel_theme_name",
        "narvel_wait_use",         "narvel_grab_events",   "doencfile",
        "table_get_maxn",          "narvel_busy",          "narvel_sound_load",
        "narvel_sound_load_mem",   "narvel_sound_free",    "narvel_sounds_free",
        "narvel_sound_channel",    "narvel_sound_volume",  "narvel_sound_panning",
        "narvel_music_callback",   "narvel_is_sound",      "narvel_sound",
        "narvel_screen_size",      "narvel_font_load",     "narvel_font_free",
        "narvel_font_scaled_size", "narvel_sprite_alpha",  "narvel_sprite_dup",
        "narvel_sprite_scale",     "narvel_sprite_rotate", "narvel_sprite_text",
        "narvel_sprite_text_size", "narvel_sprite_draw",   "narvel_sprite_copy",
        "narvel_sprite_compose",   "narvel_sprite_fill",   "narvel_sprite_pixel",
        "narvel_sprite_load",      "narvel_sprite_free",   "narvel_sprite_size",
        "narvel_sprite_colorkey",  "narvel_sprite_pixels", "narvel_sprites_free",
        "narvel_mouse_pos",        "narvel_mouse_show",    "narvel_mouse_filter",
        "narvel_finger_pos",       "narvel_noise1",        "narvel_noise2",
        "narvel_noise3",           "narvel_noise4",        "narvel_render_callback",
        "narvel_direct",
    };
    for (const char* name : names)
        EXPECT_EQ(eval(std::string("return type(") + name + ")"), json{"function"}) << name;
    // The parentheses round the expected value are needed: the preprocessor would otherwise split
    // the macro's arguments at the commas inside the braces.
    EXPECT_EQ(eval("return DEBUG, LANG, STANDALONE"), (json{false, "en", false}));
}

TEST_F(HostFunctions, RandomFollowsTheLanguagesConventions)
{
    // lo and hi start at the wrong ends, so the first draw moves them. With 600 throws, missing
    // one of six faces is practically impossible, so #dice must be 6, while the checks of 0 and 7
    // catch a range that is off by one. The last call has a range of a single value and must give
    // 5.
    json r =
        eval("local lo, hi = 1, 0\n"
             "for i = 1, 2000 do local v = narvel_random(); lo = math.min(lo, v); hi = math.max(hi, v) end\n"
             "local dice = {}\n"
             "for i = 1, 600 do local v = narvel_random(6); dice[v] = true end\n"
             "local ok = true\n"
             "for i = 1, 300 do local v = narvel_random(-2, 2); ok = ok and v >= -2 and v <= 2 and v % 1 == 0 end\n"
             "return lo >= 0, hi < 1, #dice, dice[0] == nil and dice[7] == nil, ok, narvel_random(5, 5)");
    EXPECT_EQ(r, (json{true, true, 6, true, true, 5}));
    // One argument means the range from 1 up to it, so 0 leaves nothing to draw from, just as 3 to
    // 2 does.
    EXPECT_TRUE(raises("return narvel_random(0)", "interval is empty"));
    EXPECT_TRUE(raises("return narvel_random(3, 2)", "interval is empty"));
    EXPECT_TRUE(raises("return narvel_random('x')", "number expected"));
}

TEST_F(HostFunctions, ReseedingRepeatsUnlessTheRunIsFixed)
{
    // The wide range matters: two unrelated draws up to 1e9 would agree about once in a billion,
    // so equality shows that the seed was repeated.
    EXPECT_EQ(
        eval("narvel_srandom(9); local a = narvel_random(1e9); narvel_srandom(9); return a == narvel_random(1e9)"),
        json{true});
    host_.random.fix(1);
    json a = eval("return narvel_random(1e9)");
    json b = eval("narvel_srandom(1); return narvel_random(1e9)"); // ignored: the sequence goes on
    // Fixing again restarts the sequence, so the next draw equals a, the first one; b was the
    // second draw.
    host_.random.fix(1);
    EXPECT_EQ(eval("return narvel_random(1e9)"), a);
    EXPECT_NE(a, b);
}

TEST_F(HostFunctions, TimerClipboardThemeAndSwitches)
{
    // Setting the timer answers the interval it replaces: 0 at the start, then 100. The second
    // call also leaves the timer at 0, which the next check reads from the host side.
    EXPECT_EQ(eval("return narvel_timer(100), narvel_timer(0)"), (json{0, 100}));
    EXPECT_EQ(host_.timer_interval, 0);
    eval("narvel_timer(40)");
    EXPECT_EQ(host_.timer_interval, 40);
    EXPECT_EQ(eval("narvel_clipboard('hello'); return narvel_clipboard(), narvel_clipboard_get()"),
              (json{"hello", "hello"}));
    // Theme values are text even when they hold numbers, and an unknown name answers nil, not an
    // error.
    EXPECT_EQ(eval("return narvel_theme_var('scr.w'), narvel_theme_var('no.such'), narvel_theme_name()"),
              (json{"800", nullptr, "default"}));
    // The number 12 is accepted but read back as the text "12".
    EXPECT_EQ(eval("narvel_theme_var('win.col.fg', 12); return narvel_theme_var('win.col.fg')"), json{"12"});
    EXPECT_EQ(eval("local t1 = narvel_ticks(); return type(t1), t1 >= 0"), (json{"number", true}));
    // With an argument the switch is set and its former value answered; without one it is only
    // read.
    EXPECT_EQ(eval("return narvel_wait_use(true), narvel_wait_use()"), (json{false, true}));
    eval("narvel_busy(true)");
    EXPECT_TRUE(host_.busy);
}

TEST_F(HostFunctions, EveryThemeVariableHasADefault)
{
    const char* names[] = {
        "scr.w",
        "scr.h",
        "scr.col.bg",
        "scr.gfx.bg",
        "scr.gfx.mode",
        "scr.gfx.pad",
        "scr.gfx.cursor.normal",
        "scr.gfx.cursor.use",
        "scr.gfx.cursor.x",
        "scr.gfx.cursor.y",
        "win.x",
        "win.y",
        "win.w",
        "win.h",
        "win.col.fg",
        "win.col.link",
        "win.col.alink",
        "win.fnt.name",
        "win.fnt.size",
        "win.fnt.height",
        "win.gfx.up",
        "win.up.x",
        "win.up.y",
        "win.gfx.down",
        "win.down.x",
        "win.down.y",
        "win.scroll.mode",
        "inv.x",
        "inv.y",
        "inv.w",
        "inv.h",
        "inv.col.fg",
        "inv.col.link",
        "inv.col.alink",
        "inv.fnt.name",
        "inv.fnt.size",
        "inv.fnt.height",
        "inv.gfx.up",
        "inv.up.x",
        "inv.up.y",
        "inv.gfx.down",
        "inv.down.x",
        "inv.down.y",
        "inv.mode",
        "menu.bw",
        "menu.col.fg",
        "menu.col.bg",
        "menu.col.alpha",
        "menu.col.link",
        "menu.col.alink",
        "menu.fnt.name",
        "menu.fnt.size",
        "menu.fnt.height",
        "menu.gfx.button",
        "menu.button.x",
        "menu.button.y",
        "snd.click",
    };
    // Sizes and positions are text as well, so "string" is right for each name; a variable without
    // a default would answer nil, as 'no.such' does above.
    for (const char* name : names)
        EXPECT_EQ(eval(std::string("return type(narvel_theme_var('") + name + "'))"), json{"string"}) << name;
}

TEST_F(HostFunctions, TableGetMaxn)
{
    // The answer is the largest numeric key, not a count: the lone key 10 gives 10 and a fraction
    // such as 2.5 counts. Text keys are passed over, and an empty table gives 0.
    EXPECT_EQ(eval("return table_get_maxn({}), table_get_maxn({1, 2, 3}), table_get_maxn({[10] = 1, x = 2}),"
                   " table_get_maxn({[-5] = 1, [2.5] = 1})"),
              (json{0, 3, 10, 2.5}));
    EXPECT_TRUE(raises("return table_get_maxn(5)", "table expected"));
}

TEST_F(HostFunctions, SoundHandlesAreDistinctAndFreed)
{
    // Equal samples still get two handles. Freeing a twice answers true, then false, and leaves b
    // alone, whose own free still succeeds. A file that cannot be loaded gives nil.
    json r = eval("local a = narvel_sound_load_mem(22050, 1, {0, 1})\n"
                  "local b = narvel_sound_load_mem(22050, 1, {0, 1})\n"
                  "return a ~= b, narvel_sound_free(a), narvel_sound_free(a), narvel_sound_free(b),"
                  " narvel_sound_load('no-such-file.ogg')");
    EXPECT_EQ(r, (json{true, true, false, true, nullptr}));
    EXPECT_EQ(host_.sound().loaded_count(), 0u);
}

TEST_F(HostFunctions, ChannelsFollowPlayedSounds)
{
    SoundMixer& m = host_.sound();
    // Semicolons part the sounds and @ names the channel. The sound with ",0" counts as playing on
    // channel 2, while the one without it does not on channel 3.
    m.play("loop.ogg@2,0;once.ogg@3");
    EXPECT_EQ(eval("return narvel_sound_channel(2), narvel_sound_channel(3), narvel_is_sound()"),
              (json{true, false, true}));
    // A channel with no sound name before it stops that channel.
    m.play("@2");
    EXPECT_EQ(eval("return narvel_sound_channel(2), narvel_is_sound(), narvel_sound()"), (json{false, false, false}));
    std::string h = eval("return narvel_sound_load_mem(8000, 1, {})")[0];
    // The handle of a loaded sound stands where a file name otherwise would.
    m.play(h + ",0");
    EXPECT_TRUE(m.any_playing());
    eval("narvel_sound_free('" + h + "')");
    EXPECT_FALSE(m.any_playing()); // freeing a sound stops it
    m.play("a.ogg,0;b.ogg@5,0");
    // Channel -1 reaches all channels: both the sound without a channel and the one on 5 stop.
    m.play("@-1,500");
    EXPECT_FALSE(m.any_playing());
    // The setter answers the former volume, 127, and the plain call then reads the new 64.
    EXPECT_EQ(eval("return narvel_sound_volume(64), narvel_sound_volume()"), (json{127, 64}));
}

TEST_F(HostFunctions, SpritesAndPixels)
{
    // Lua cuts a call to one value unless it stands last in the list. So select(2, ...) adds only
    // the height 4 of the sprite made from pixels, while the failed load at the end adds both nil
    // and its message. Doubling the 10 by 20 sprite gives 20 by 40, and the second free of s
    // answers false.
    json r = eval("local s = narvel_sprite_load('blank:10x20')\n"
                  "local w, h = narvel_sprite_size(s)\n"
                  "narvel_sprite_fill(s, 0, 0, -1, -1, '#ff0000')\n"
                  "local r, g, b, a = narvel_sprite_pixel(s, 3, 3)\n"
                  "local big = narvel_sprite_scale(s, 2)\n"
                  "local bw, bh = narvel_sprite_size(big)\n"
                  "local p = narvel_sprite_pixels(4, 4)\n"
                  "p:val(1, 1, 9, 8, 7)\n"
                  "local pr = select(1, p:val(1, 1))\n"
                  "local from_p = narvel_sprite_load(p)\n"
                  "return s:sub(1, 4), w, h, r, g, b, a, bw, bh, pr, select(2, narvel_sprite_size(from_p)),"
                  " narvel_sprite_free(s), narvel_sprite_free(s), narvel_sprite_load('missing.png')");
    EXPECT_EQ(
        r, (json{"spr:", 10, 20, 255, 0, 0, 255, 20, 40, 9, 4, true, false, nullptr, "missing.png: cannot be read"}));
    // The width 39 is expected twice, once measured and once from the drawn sprite: the two must
    // agree, or text laid out by measuring would not fit.
    json f = eval("local f = narvel_font_load('sans', 16)\n"
                  "local w, h = narvel_sprite_text_size(f, 'abcd')\n"
                  "local t = narvel_sprite_text(f, 'abcd', '#000000')\n"
                  "return w, h, select(1, narvel_sprite_size(t)), narvel_screen_size()");
    EXPECT_EQ(f, (json{39, 19, 39, 800, 600})); // DejaVu Sans at 16 pixels
    // Changing the theme's size also resizes the sprite named 'screen', whose height is read back
    // as 768. A number and a text are both taken.
    EXPECT_EQ(eval("narvel_theme_var('scr.w', 1024); narvel_theme_var('scr.h', '768')\n"
                   "return narvel_screen_size(), select(2, narvel_sprite_size('screen'))"),
              (json{1024, 768})); // the first call keeps only its first value
    EXPECT_TRUE(raises("narvel_sprite_dup('spr:999')", "sprite expected"));
    // Pixels count from 0, so (4, 3) is the far corner of a 5 by 4 box; its alpha is the 128 given
    // at the end of the name.
    EXPECT_EQ(eval("local b = narvel_sprite_load('box:5x4,red,128')\n"
                   "return select(2, narvel_sprite_size(b)), narvel_sprite_pixel(b, 4, 3)"),
              (json{4, 255, 0, 0, 128}));
    // Without colour and alpha a box is opaque black.
    EXPECT_EQ(eval("return narvel_sprite_pixel(narvel_sprite_load('box:2x2'), 0, 0)"), (json{0, 0, 0, 255}));
}

TEST_F(HostFunctions, NoiseIsSmoothAndRepeatable)
{
    // Properties are checked instead of exact values: the same point gives the same result, a step
    // of 0.0001 moves it by less than 0.01, and noise in one dimension is 0 at the whole number 2.
    json r = eval(
        "local a, b = narvel_noise2(1.25, 3.5), narvel_noise2(1.25, 3.5)\n"
        "local near = narvel_noise2(1.2501, 3.5)\n"
        "return a == b, math.abs(a - near) < 0.01, narvel_noise1(2), math.abs(narvel_noise4(0.3, 0.6, 0.9, 0.2)) <= 2");
    EXPECT_EQ(r, (json{true, true, 0, true}));
}

TEST_F(HostFunctions, MouseAndFingers)
{
    // With arguments the call places the pointer, without them it answers where it is.
    EXPECT_EQ(eval("narvel_mouse_pos(10, 20); return narvel_mouse_pos()"), (json{10, 20}));
    EXPECT_EQ(eval("return narvel_finger_pos(1)"), json{nullptr});
    // The finger is put down on the host side, as an input event would do it; before that, the
    // same query answers nil.
    host_.devices().finger_down(1, Finger{5, 6, 1});
    EXPECT_EQ(eval("return narvel_finger_pos(1)"), (json{5, 6, 1}));
    // The first answer is the filter's starting value, 400, the second the 100 just set.
    EXPECT_EQ(eval("return narvel_mouse_filter(100), narvel_mouse_filter()"), (json{400, 100}));
}

// The chunk `code` compiles to, dumped by this very Lua.
std::string bytecode_of(lua_State* L, const std::string& code)
{
    // string.dump is called through the Lua stack: its table, the function and the compiled chunk
    // are pushed, the call replaces the last two with the dump, and the final settop clears the
    // rest. The text must be copied out before that.
    int base = lua_gettop(L);
    lua_getglobal(L, "string");
    lua_getfield(L, -1, "dump");
    EXPECT_EQ(luaL_loadstring(L, code.c_str()), 0);
    EXPECT_EQ(lua_pcall(L, 1, 1, 0), 0);
    std::string dumped = lua::to_string(L, -1);
    lua_settop(L, base);
    return dumped;
}

TEST_F(HostFunctions, DoencfileRunsSourceTextOnly)
{
    TempDir dir;
    struct Case {
        std::string plain;
        json expected;
    };
    // The kind of the expected value picks the check below: an array must match exactly, an object
    // means that the run must fail.
    std::vector<Case> cases = {
        {"return 'ran', 2", json{"ran", 2}},
        {bytecode_of(engine_.state(), "return 'bytecode ran'"), json{{"error", "precompiled"}}},
    };
    for (const auto& c : cases) {
        std::string file = dir.path() + "/script.enc";
        // Both scripts are stored encoded, so the bytecode can be recognised only after decoding,
        // not from the file's first bytes.
        encoding::write_file(file, encoding::encode(c.plain));
        json got = eval("return doencfile('" + file + "')");
        if (c.expected.is_object()) {
            // Has to stop the test when the script ran after all: got would then be an array, and
            // looking up "error" in it would throw.
            ASSERT_TRUE(got.is_object()) << got.dump();
            EXPECT_NE(got["error"].get<std::string>().find("precompiled"), std::string::npos) << got.dump();
        } else {
            EXPECT_EQ(got, c.expected);
        }
    }
}

TEST_F(HostFunctions, FoldersAreFunctionsWithoutTrailingSlash)
{
    // Set after the engine was built, so the path functions must read the context when called and
    // not keep a copy from the start.
    host_.folders.save = "/saves/game";
    host_.folders.game = "/games/game";
    // The dots are resolved in the text: /a/../b/./c becomes /b/c. The number 5 gives nil although
    // Lua would readily turn it into text. Paths holding a zero byte are refused too, since a C
    // string would end there and '/tmp\0/x' would quietly become /tmp.
    EXPECT_EQ(eval("return narvel_savepath(), narvel_gamepath(), narvel_realpath('/a/../b/./c'),"
                   " narvel_realpath(5), narvel_realpath('/tmp\\0/x'), narvel_readdir('/\\0')"),
              (json{"/saves/game", "/games/game", "/b/c", nullptr, nullptr, nullptr}));
}

} // namespace

} // namespace narvel::test

namespace narvel::test {

namespace {

// Query answers can be whole game objects; conversion must stay finite.
TEST_F(HostFunctions, LuaValuesBecomeJson)
{
    // A nil keeps its place as null. Tables with list items become arrays and those with named
    // keys objects; an empty table could be either and becomes an array.
    EXPECT_EQ(eval("return nil, true, 3, 2.5, 'x', {1, 2}, {a = 1}, {}"),
              (json{nullptr, true, 3, 2.5, "x", {1, 2}, {{"a", 1}}, json::array()}));
    // A table that contains itself cannot be written out in full, so the inner reference becomes
    // null while the other fields stay.
    json cyclic = eval("local t = {name = 'me'}; t.self = t; return t");
    ASSERT_EQ(cyclic.size(), 1u);
    EXPECT_EQ(cyclic[0]["name"], "me");
    EXPECT_TRUE(cyclic[0]["self"].is_null());
    // 2^30 paths through shared tables: converted within the budget.
    json shared = eval("local t = {}; for i = 1, 30 do t = {t, t} end; return t");
    // Only the outermost level is checked, because how deep the conversion goes before its budget
    // ends is not fixed here. Coming back at all is the main point.
    EXPECT_TRUE(shared[0].is_array());
}

} // namespace

} // namespace narvel::test
