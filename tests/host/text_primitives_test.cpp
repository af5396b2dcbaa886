// The formatter's native scans (host/api/text_primitives.cpp) against the Lua
// versions in vorn/vorn3/core/text.lua: the same game runs in-process twice,
// once as the host sets it up and once with the narvel_text_* functions
// removed before the runtime loads, and every case must come out byte for
// byte the same in both. A few cases pin the native functions' own results.
#include "engine/engine.hpp"
#include "engine/host_context.hpp"
#include "engine/session.hpp"
#include "support.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace narvel::test {

namespace {

// Holds the targets the probe texts refer to: plain names, a tag on the knife, and a coin inside
// the box that is reached only by its tag. "$up" answers its last argument in capitals, so it
// shows which arguments arrived, and "$no" answers false.
const char* fixture_game = R"LUA(
room { nam = "main", dsc = "A room.", obj = { "apple", "knife", "box" } }
obj { nam = "apple", dsc = "An {apple} lies here.", act = "Crunch." }
obj { nam = "knife", tag = "#blade", dsc = "A {knife}." }
obj { nam = "box", dsc = "A box.", obj = { obj { nam = "coin", tag = "#coin" } } }
obj { nam = "$up", act = function(s, ...) local a = { ... } return a[#a]:upper() end }
obj { nam = "$no", act = function() return false end }
)LUA";

// Lua helpers run in the game's state: each answers one text that shows every
// result (with its type) or the error, so two runs compare as texts.
const char* probes = R"LUA(
local std = vorn
local function show(ok, ...)
	if not ok then return 'error: ' .. tostring((...)) end
	local out = {}
	for i = 1, select('#', ...) do
		local v = select(i, ...)
		out[#out + 1] = type(v) .. ':' .. tostring(v)
	end
	return table.concat(out, ' | ')
end
-- fn answers a text, nothing, a number and false in turn, and logs its groups.
local function each(name, s)
	local log, n = {}, 0
	local r = show(pcall(std[name], s, function(g)
		n = n + 1
		log[#log + 1] = g
		local k = n % 4
		if k == 1 then return '<' .. g .. '>' elseif k == 2 then return nil
		elseif k == 3 then return n else return false end
	end))
	return r .. ' || ' .. table.concat(log, ' ; ')
end
rawset(_G, '__probe', function(kind, s, flag)
	if kind == 'fmt' then return show(pcall(std.fmt, s, nil, flag)) end
	if kind == 'xref' then return show(pcall(std 'apple'.__xref, std 'apple', s, flag)) end
	return each(kind, s)
end)
)LUA";

// One game in its own Lua state, started with its first "look".
class Game {
public:
    // The order matters. The random source is fixed before the engine is built, so both games
    // start from the same numbers. The native functions are removed after the engine exists but
    // before the session starts. The probes go in last, because they need the `vorn` that the
    // started game provides.
    Game(const std::string& dir, bool native)
    {
        host_.folders = {dir + "/saves", dir, dir, real_vorn_dir(), dir, dir};
        host_.random.fix(1);
        engine_ = std::make_unique<Engine>(host_);
        if (!native)
            drop_native_scans();
        session_ = std::make_unique<Session>(*engine_, Generation::vorn3, "main3.lua");
        start_ = session_->start();
        // The probe chunk returns nothing, so a successful load leaves an empty string here.
        probes_loaded_ = run(probes);
    }

    // Empty when the probes were installed, else why not.
    const std::string& probes_loaded() const { return probes_loaded_; }

    const Answer& start() const { return start_; }
    Session& session() { return *session_; }

    // Runs a chunk that answers a text; a failure gives "chunk failed: ...".
    std::string run(const std::string& chunk)
    {
        lua_State* L = engine_->state();
        // The stack height is noted so that the result or the error message can be dropped
        // whichever way the call ends.
        int top = lua_gettop(L);
        std::string result;
        // A chunk that fails to load is not called; in either case the message is on top of the
        // stack. A result that is not a string gives an empty string.
        if (luaL_loadstring(L, chunk.c_str()) != 0 || lua_pcall(L, 0, 1, 0) != 0)
            result = std::string("chunk failed: ") + lua_tostring(L, -1);
        else if (lua_type(L, -1) == LUA_TSTRING)
            result = lua_tostring(L, -1);
        // Done only after the text was copied, since Lua may free the string once it is off the
        // stack.
        lua_settop(L, top);
        return result;
    }

    // __probe(kind, text, flag) with the text given byte for byte.
    std::string probe(const std::string& kind, const std::string& text, bool flag = false)
    {
        lua_State* L = engine_->state();
        int top = lua_gettop(L);
        // Lua expects the function first and then its arguments in order. Passing the length with
        // each string lets any byte through without quoting it in a chunk.
        lua_getglobal(L, "__probe");
        lua_pushlstring(L, kind.data(), kind.size());
        lua_pushlstring(L, text.data(), text.size());
        lua_pushboolean(L, flag);
        // __probe catches the errors of the functions it tests and shows them as text, so "probe
        // failed" means that the helper itself broke.
        std::string result =
            lua_pcall(L, 3, 1, 0) == 0 ? lua_tostring(L, -1) : "probe failed: " + std::string(lua_tostring(L, -1));
        lua_settop(L, top);
        return result;
    }

private:
    void drop_native_scans()
    {
        // A native scan missing from this list would stay active in the plain game, and the
        // comparison would then set the native version against itself.
        for (const char* name :
             {"narvel_text_layout", "narvel_text_find_unescaped", "narvel_text_top_level", "narvel_text_for_each_xref",
              "narvel_text_for_each_xref_outer", "narvel_text_hide_refs"}) {
            lua_pushnil(engine_->state());
            lua_setglobal(engine_->state(), name);
        }
    }

    // Members are destroyed in reverse order, so the session goes before the engine it uses, and
    // the engine before its host context.
    HostContext host_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Session> session_;
    Answer start_;
    std::string probes_loaded_;
};

// Repeats a sentence with references, a nested call, line breaks and escapes until the text has at
// least 50000 bytes. It must stay above `texts`, which copies it during static initialisation.
const std::string long_scene = [] {
    std::string s;
    while (s.size() < 50000)
        s += "A {apple|red apple}, a {knife} and {$up|loud} words^^  by \\{the\\} sea \\| ";
    return s;
}();

// Covers empty text, runs of blanks, breaks at either end, escapes, references with and without a
// label, nested and unbalanced braces, Cyrillic text and invalid UTF-8. Each backslash is doubled
// in the source: "a\\^b" is the four characters a\^b.
const std::vector<std::string> texts = {
    "",
    "plain words",
    "runs  of \t blanks\n\nand\tnewlines",
    "  leading and trailing  ",
    "a^b",
    "a ^ b ^^ c",
    "a\\^b",
    "\\\\^",
    "^^start",
    "end ^",
    "end \\",
    "\\",
    "{apple|the apple}",
    "{apple}",
    "{ apple |padded}",
    "{}",
    "{|x}",
    "{{apple|x}}",
    "{apple|{$up|word}}",
    "{$up|shout} and {$no|quiet}",
    "{knife|a} {apple|b} {knife|a}",
    "{# 1|n} {#blade|tag} {#coin|inside}",
    "{nothing|missing}",
    "\\{apple\\}",
    "\\{apple|x}",
    "\\\\{apple|x}",
    "{apple\\}|x}",
    "{apple|a \\| b}",
    "a \\| b",
    "{apple|two|bars}",
    "{apple|x",
    "x} {apple",
    "}{",
    "{a{b}c}",
    "{{{x}}}",
    "{a\\{b}",
    "{@ walk main|go}",
    "\xd0\x81\xd0\xbb\xd0\xba\xd0\xb0 {apple|\xd1\x8f\xd0\xb1\xd0\xbb\xd0\xbe\xd0\xba\xd0\xbe} ^ "
    "\xd1\x82\xd1\x83\xd1\x82",
    "\xff\xfe{\xff|\xfe}\xc3",
    long_scene,
};

// Settings a game may change that the scans depend on.
const std::vector<std::string> settings = {
    "std.debug_xref = false",
    "std.debug_xref = true",
    "std.debug_xref = false; std.delim = '/'",
    "std.debug_xref = false; std.delim = '::'",
    "std.debug_xref = false; std.delim = ''",
    "std.debug_xref = false; std.space_delim = '_'",
    "std.debug_xref = false; std.space_delim = '%%'",
    "std.debug_xref = false; std.space_delim = '\\n '",
    "std.debug_xref = false; std.noerror = true",
};

// Runs two games side by side on one game folder, native_ with the host's functions and plain_
// without them. A chunk that changes state must go to both, or later comparisons no longer start
// from the same point.
class TextPrimitives : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = root_.mkdir("game");
        root_.write("game/main3.lua", fixture_game);
        root_.mkdir("game/saves");
        old_dir_ = std::string(getcwd(cwd_, sizeof cwd_));
        // The session is given "main3.lua" without a folder, so the game folder must be the
        // current one before either game is created.
        ASSERT_EQ(chdir(dir_.c_str()), 0);
        native_ = std::make_unique<Game>(dir_, true);
        plain_ = std::make_unique<Game>(dir_, false);
        // A game that failed to start, or lacks its probes, could match the other one through
        // equal error texts, so the fixture stops here.
        ASSERT_TRUE(native_->start().errors.empty()) << native_->start().error_text();
        ASSERT_TRUE(plain_->start().errors.empty()) << plain_->start().error_text();
        ASSERT_EQ(native_->probes_loaded(), "");
        ASSERT_EQ(plain_->probes_loaded(), "");
    }

    void TearDown() override
    {
        // Both games are closed while their folder is still current; the process then leaves it
        // before root_ removes it.
        native_.reset();
        plain_.reset();
        if (!old_dir_.empty())
            (void)chdir(old_dir_.c_str());
    }

    // Both games answer `chunk` alike; the common answer.
    std::string same(const std::string& chunk)
    {
        // Also used for chunks that only change a setting: both then give an empty string, and an
        // error raised alike in both counts as agreement.
        std::string a = native_->run(chunk), b = plain_->run(chunk);
        EXPECT_EQ(a, b) << chunk;
        return a;
    }

    TempDir root_;
    std::string dir_, old_dir_;
    char cwd_[4096];
    std::unique_ptr<Game> native_, plain_;
};

// Guards the other tests: if both games had the same functions, comparing them would show nothing.
TEST_F(TextPrimitives, OnlyTheHostsGameHasTheNativeScans)
{
    const std::string chunk = "return type(narvel_text_layout) .. type(narvel_text_hide_refs)";
    EXPECT_EQ(native_->run(chunk), "functionfunction");
    EXPECT_EQ(plain_->run(chunk), "nilnil");
}

TEST_F(TextPrimitives, EveryScanAgreesWithTheLuaVersion)
{
    // The flag goes to fmt and to __xref, so those two run with both values. The for_each_xref
    // probes ignore it and run once.
    const std::vector<std::pair<std::string, bool>> kinds = {
        {"fmt", true},  {"fmt", false},           {"xref", false},
        {"xref", true}, {"for_each_xref", false}, {"for_each_xref_outer", false},
    };
    for (const std::string& setting : settings) {
        // Settings stay in the Lua state from one round to the next, so the delimiters and noerror
        // are put back first. debug_xref is not in this list because every entry of `settings`
        // sets it.
        same("std.delim = '|'; std.space_delim = ' '; std.noerror = false; " + setting);
        for (const std::string& text : texts)
            for (const auto& [kind, flag] : kinds) {
                std::string a = native_->probe(kind, text, flag), b = plain_->probe(kind, text, flag);
                // Stops at the first difference and shows at most 80 bytes of the text, as the
                // long scene would flood the report.
                ASSERT_EQ(a, b) << setting << "; " << kind << " " << flag << " of \"" << text.substr(0, 80) << "\"";
            }
    }
}

// The values are pasted into a chunk as Lua source, because probe() can only pass strings.
TEST_F(TextPrimitives, TextsThatAreNotStringsAgree)
{
    for (const std::string& value : {"nil", "42", "{}", "true"})
        for (const std::string& kind : {"fmt", "xref", "for_each_xref", "for_each_xref_outer"})
            same("return __probe('" + kind + "', " + value + ", true)");
}

TEST_F(TextPrimitives, UnpairedBraceIsReportedOnceEitherWay)
{
    // With noerror off the scan raises an error, which the probe turns into text.
    std::string raised = same("return __probe('for_each_xref_outer', 'a {b {c} d')");
    EXPECT_NE(raised.find("Unpaired '{' in:a {b {c} d"), std::string::npos) << raised;
    same("std.noerror = true");
    std::string reported = same("return __probe('for_each_xref_outer', 'x {y} {z')");
    // The probe wraps the first group it is given, so "{y}" becomes "<{y}>". The unfinished "{z"
    // stays as it was, and the log after "||" shows that the callback saw one group.
    EXPECT_EQ(reported, "string:x <{y}> {z || {y}");
}

TEST_F(TextPrimitives, ScreensOfASessionAgree)
{
    for (const std::string& command : {"look", "act apple", "act 1", "inv", "way", "look"}) {
        // Both games get each command in the same order, so the closing "look" compares them after
        // the earlier commands had their effect.
        Answer a = native_->session().command(command), b = plain_->session().command(command);
        EXPECT_EQ(a.text, b.text) << command;
        EXPECT_EQ(a.status, b.status) << command;
    }
}

TEST_F(TextPrimitives, AGameMayReplaceTheFormatterAndTheScanners)
{
    same("std.fmt = function(s, filter, state) return 'mine: ' .. #s end");
    Answer a = native_->session().command("look");
    EXPECT_EQ(a.text, plain_->session().command("look").text);
    // rfind with position 0 tests for a prefix: the replaced formatter must have produced the text
    // the session answers with.
    EXPECT_EQ(a.text.get<std::string>().rfind("mine: ", 0), 0u) << a.text;
    std::string own = same("std.for_each_xref = function(s, fn) return 'own' end; "
                           "return std.for_each_xref('{a}', print)");
    EXPECT_EQ(own, "own");
}

// The native functions on their own, where a fault in both versions would hide.
TEST_F(TextPrimitives, NativeResultsOfTrickyInputs)
{
    // The chunks are unescaped twice, by C++ and then by Lua: 'a\\\\|b|c' reaches the function as
    // a\|b|c, where the bar at 3 is escaped and the one at 5 is found. With two backslashes before
    // it, the bar at 4 counts, because the first escapes the second. hide_refs appends to the
    // table it is given, so with 'old' in place the next reference gets number 2.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"return narvel_text_layout('a  b^ c \\\\^ d\\t\\n', ' ')", "a b\nc ^ d"},
        {"return narvel_text_layout('x ^ ^ y', '_')", "x_\n_\n_y"},
        {"return tostring(narvel_text_layout('a b', '%1'))", "nil"},
        {"return tostring(narvel_text_find_unescaped('a\\\\|b|c', '|'))", "5"},
        {"return tostring(narvel_text_find_unescaped('a\\\\\\\\|b', '|'))", "4"},
        {"return tostring(narvel_text_find_unescaped('ab|', '|', -1))", "3"},
        {"return tostring((narvel_text_find_unescaped('abc\\\\', '|')))", "nil"},
        {"return narvel_text_top_level('a{b{c}d}e\\\\{f}g')", "ae\\{f}g"},
        {"return narvel_text_top_level('a{b')", "a"},
        {"local r = {} local s = narvel_text_hide_refs('{a|x} {b} {|c} {} \\\\{d}', r, '|') "
         "return s .. ' ' .. table.concat(r, ',')",
         "{1|x} {2|} {|c} {} \\{d} a,b"},
        {"local r = {'old'} return narvel_text_hide_refs('{a::b}', r, '::') .. r[2]", "{2::b}a"},
        {"return select('#', narvel_text_for_each_xref_outer('{a', print)) .. "
         "tostring(select(2, narvel_text_for_each_xref_outer('{a', print)))",
         "2true"},
    };
    for (const auto& [chunk, want] : cases)
        EXPECT_EQ(native_->run(chunk), want) << chunk;
}

} // namespace

} // namespace narvel::test
