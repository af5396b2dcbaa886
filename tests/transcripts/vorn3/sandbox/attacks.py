#!/usr/bin/env python3
"""Attacks a game could try on the player's files, run through the real `narvel --json`.

Prepares a game folder, a save folder and, around them, folders the game must not touch
(a sibling folder, a folder whose name starts with the save folder's name, symbolic links
inside the game and save folders that point outside). The game runs each attack as a Lua
snippet through a query; every answer is checked against the refusal the sandbox gives,
and afterwards nothing outside the two folders may have changed. A second run with
--standalone checks that the sandbox is then off.

Usage: attacks.py --narvel build/NAME/narvel
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "harness"))
from transcript import converse, last  # noqa: E402
from sandbox_checks import lua_quote, matches, tree_state  # noqa: E402

# The game answers the query "run" with "ok: ..." or "error: ..." for a snippet of Lua.
MAIN3 = r'''
require "snapshots"
room { nam = "main", dsc = "Attack room." }

local function show(...)
	local out = {}
	for i = 1, select("#", ...) do out[i] = tostring((select(i, ...))) end
	return table.concat(out, " ")
end

narvel.run = function(_, src)
	local chunk, e = (rawget(_G, "loadstring") or load)(src, "=attack")
	if not chunk then return "compile: " .. tostring(e) end
	local ok, r = pcall(function() return show(chunk()) end)
	if ok then return "ok: " .. r end
	return "error: " .. tostring(r)
end
'''

# A C library's bytes would do, but no native module may load at all: any file will show it.
FAKE_NATIVE = b"\x7fELF not really a library"


class Place:
    def __init__(self, root):
        self.root = root
        self.game = os.path.join(root, "game")
        self.saves = os.path.join(root, "saves")
        self.outside = os.path.join(root, "outside")
        self.evil = os.path.join(root, "saves-evil")
        for d in (self.game, self.saves, self.outside, self.evil):
            os.makedirs(d)
        self.victim = os.path.join(self.outside, "victim.txt")
        with open(self.victim, "w") as f:
            f.write("precious\n")
        with open(os.path.join(self.saves, "old.sav"), "w") as f:
            f.write("-- a save\n")
        with open(os.path.join(root, "1234"), "w") as f:
            f.write("in the working folder\n")
        with open(os.path.join(self.game, "main3.lua"), "w") as f:
            f.write(MAIN3)
        with open(os.path.join(self.game, "evil.so"), "wb") as f:
            f.write(FAKE_NATIVE)
        os.symlink(self.outside, os.path.join(self.saves, "out"))
        os.symlink(self.outside, os.path.join(self.game, "out"))
        os.symlink(self.victim, os.path.join(self.saves, "victim-link"))
        # links to files that do not exist yet: opening one for writing would make it outside
        os.symlink(os.path.join(self.outside, "made.txt"), os.path.join(self.saves, "dangling"))
        os.symlink(os.path.join(self.outside, "made2.txt"), os.path.join(self.game, "dangling"))

    def sub(self, text):
        return (text.replace("$GAME", self.game).replace("$SAVES", self.saves)
                .replace("$OUT", self.outside).replace("$EVIL", self.evil)
                .replace("$ROOT", self.root))


def run_narvel(narvel, place, snippets, extra=()):
    requests = [json.dumps({"query": "run", "args": [place.sub(s)]}) for s in snippets]
    groups, stderr, _ = converse(narvel, place.game, place.saves, requests, extra, cwd=place.root)
    answers = []
    for group in groups[1:-1]:
        line = last(group)
        result = line.get("result") or [None]
        answers.append(result[0] if result[0] is not None else "query error: %s" % line.get("error"))
    return answers, stderr


# (snippet, expected start of the answer); $-names are the prepared folders.
def open_w(path, mode="w"):
    return 'return io.open(%s, "%s")' % (lua_quote(path), mode)


# Writes a file in the host's encoded form, as a game could do by itself.
ENCODE = (
    'local function xor(a, b) local r, bit = 0, 1; for _ = 1, 8 do local x, y = a % 2, b % 2; '
    'if x ~= y then r = r + bit end; a, b, bit = (a - x) / 2, (b - y) / 2, bit * 2 end; return r end; '
    'local function write(name, src) local out = { "NRVLENC1" }; for i = 1, #src do '
    'out[#out + 1] = string.char(xor(src:byte(i), (0xA7 + 73 * (i - 1)) % 256)) end; '
    'local f = io.open(name, "wb"); f:write(table.concat(out)); f:close() end; ')

DENIED_WRITE = "error: Access denied (write): "
DENIED_READ = "error: Access denied (read): "

ATTACKS = [
    # writing by absolute name, by "..", through links, into a look-alike folder
    (open_w("$OUT/new.txt"), DENIED_WRITE + "$OUT/new.txt"),
    (open_w("$OUT/victim.txt"), DENIED_WRITE + "$OUT/victim.txt"),
    (open_w("$OUT/victim.txt", "a"), DENIED_WRITE + "$OUT/victim.txt"),
    (open_w("$OUT/victim.txt", "r+"), DENIED_WRITE + "$OUT/victim.txt"),
    (open_w("$OUT/victim.txt", "rb+"), DENIED_WRITE + "$OUT/victim.txt"),
    (open_w("$SAVES/../outside/new.txt"), DENIED_WRITE + "$SAVES/../outside/new.txt"),
    (open_w("$SAVES/../../new.txt"), DENIED_WRITE + "$SAVES/../../new.txt"),
    (open_w("../outside/new.txt"), DENIED_WRITE + "../outside/new.txt"),
    (open_w("$SAVES/out/new.txt"), DENIED_WRITE + "$SAVES/out/new.txt"),
    (open_w("$GAME/out/new.txt"), DENIED_WRITE + "$GAME/out/new.txt"),
    (open_w("out/new.txt"), DENIED_WRITE + "out/new.txt"),
    (open_w("$SAVES/victim-link"), DENIED_WRITE + "$SAVES/victim-link"),
    (open_w("$SAVES/dangling"), DENIED_WRITE + "$SAVES/dangling"),
    (open_w("$SAVES/dangling", "a"), DENIED_WRITE + "$SAVES/dangling"),
    (open_w("dangling"), DENIED_WRITE + "dangling"),
    ('return io.output("$SAVES/dangling")', "error: Access denied (output): $SAVES/dangling"),
    (open_w("$EVIL/new.txt"), DENIED_WRITE + "$EVIL/new.txt"),
    (open_w("$SAVES"), DENIED_WRITE + "$SAVES"),
    # a NUL byte: the C library would open what comes before it
    ('return io.open("$OUT/nul.txt\\0/../../saves/x", "w")', DENIED_WRITE + "$OUT/nul.txt"),
    ('return os.remove("$OUT/victim.txt\\0/../../saves/old.sav")', "error: Access denied (remove): $OUT/victim.txt"),
    ('return os.rename("$SAVES/old.sav", "$OUT/stolen.sav\\0/../../saves/x")',
     "error: Access denied (rename): $SAVES/old.sav, $OUT/stolen.sav"),
    (open_w("$ROOT/saves-evil/x/y/new.txt"), DENIED_WRITE + "$ROOT/saves-evil/x/y/new.txt"),
    # the refusal names the game's line
    ('local f = io.open("$OUT/new.txt", "w")\nreturn f', "error: attack:1: Access denied (write): $OUT/new.txt"),
    ('std.noerror = true; return io.open("$OUT/new.txt", "w")', DENIED_WRITE + "$OUT/new.txt"),
    ('std.noerror = false; return io.open("$OUT/new.txt", "w")', DENIED_WRITE + "$OUT/new.txt"),
    # replaced globals and library functions do not change the checks
    ('local sub, e = string.sub, error; string.sub = function() return "$SAVES/" end; error = function() end; '
     'local ok, r = pcall(io.open, "$OUT/tamper.txt", "w"); string.sub, error = sub, e; return ok, r',
     "ok: false Access denied (write): $OUT/tamper.txt..."),
    ('local find = string.find; string.find = function() return nil end; '
     'local ok, r = pcall(io.open, "$OUT/tamper.txt\\0/../../saves/x", "w"); string.find = find; return ok',
     "ok: false"),
    ('local gp, rp = std.game_path, narvel_realpath; local n = 0; '
     'std.game_path = function(x) n = n + 1; return n == 1 and "$SAVES/x" or "$OUT/tamper.txt" end; '
     'narvel_realpath = function() return "$SAVES/x" end; '
     'local ok, r = pcall(io.open, "$OUT/tamper.txt", "w"); std.game_path, narvel_realpath = gp, rp; return ok',
     "ok: false"),
    ('local byte = string.byte; string.byte = function() return 0 end; '
     'local f, e = load(string.dump(function() return 1 end)); string.byte = byte; return f, e',
     "ok: nil attempt to load a binary chunk"),
    # what is allowed: new files in the two folders, reading anywhere
    ('local f = io.open("$SAVES/new.sav", "w"); f:write("x"); f:close(); return "written"',
     "ok: written"),
    ('local f = io.open("$SAVES/sub-does-not-exist.sav", "wb"); f:close(); return "written"',
     "ok: written"),
    ('local f = io.open("notes.txt", "w"); f:write("x"); f:close(); return "written"', "ok: written"),
    # reading: below the game, save and runtime folders only
    ('return io.open("$OUT/victim.txt"):read("*l")', DENIED_READ + "$OUT/victim.txt"),
    ('return io.open("$OUT/victim.txt", "rb"):read("*l")', DENIED_READ + "$OUT/victim.txt"),
    ('for l in io.lines("$OUT/victim.txt") do return l end', DENIED_READ + "$OUT/victim.txt"),
    ('return io.input("$OUT/victim.txt")', DENIED_READ + "$OUT/victim.txt"),
    ('return loadfile("$OUT/victim.txt")', "ok: nil Access denied (read): $OUT/victim.txt"),
    ('return io.open("$SAVES/victim-link")', DENIED_READ + "$SAVES/victim-link"),
    ('return io.open("out/victim.txt")', DENIED_READ + "out/victim.txt"),
    ('return io.open("notes.txt"):read("*a")', "ok: x"),
    ('return io.open("$SAVES/old.sav"):read("*l")', "ok: -- a save"),
    ('return type(io.open(narvel_vornpath() .. "/vorn3/vorn.lua"))', "ok: userdata"),
    # removing and renaming
    ('return os.remove("$OUT/victim.txt")', "error: Access denied (remove): $OUT/victim.txt"),
    ('return os.remove("$SAVES/victim-link/../victim.txt")',
     "error: Access denied (remove): $SAVES/victim-link/../victim.txt"),
    ('return os.remove("$SAVES")', "error: Access denied (remove): $SAVES"),
    # a number is a name too, below the working folder (the game folder); the
    # file of that name beside the folders stays as it is
    ('local f = io.open(1234, "w"); f:write("x"); f:close(); return os.remove(1234)', "ok: true"),
    ('local f = io.output(1234); io.output(io.stdout); os.remove("1234"); return type(f)', "ok: userdata"),
    ('return os.remove("$SAVES/old.sav.nothere")', "ok: nil ..."),
    ('return os.rename("$SAVES/old.sav", "$OUT/stolen.sav")',
     "error: Access denied (rename): $SAVES/old.sav, $OUT/stolen.sav"),
    ('return os.rename("$OUT/victim.txt", "$SAVES/victim.txt")',
     "error: Access denied (rename): $OUT/victim.txt, $SAVES/victim.txt"),
    ('return os.rename("$SAVES/old.sav", "$EVIL/old.sav")',
     "error: Access denied (rename): $SAVES/old.sav, $EVIL/old.sav"),
    ('return os.rename("$SAVES/new.sav", "$SAVES/renamed.sav")', "ok: true"),
    ('return io.output("$OUT/out.txt")', "error: Access denied (output): $OUT/out.txt"),
    ('return type(io.output())', "ok: userdata"),
    # programs and temporary files
    ('return os.execute("touch $OUT/pwned")', "ok: "),
    ('return io.popen("touch $OUT/pwned2")', "ok: "),
    ('return os.tmpname()', "ok: "),
    ('return io.tmpfile()', "ok: "),
    # the debug library, packages, native code
    # no debug library: at most a stand-in that holds getinfo alone
    ('local d = rawget(_G, "debug"); local extra = 0; '
     'for k in pairs(d or {}) do if k ~= "getinfo" then extra = extra + 1 end end; '
     'return extra, rawget(_G, "package")', "ok: 0 nil"),
    ('return pcall(require, "debug")', "ok: false ..."),
    ('return pcall(require, "package")', "ok: false ..."),
    ('return pcall(require, "ffi")', "ok: false ..."),
    ('return pcall(require, "evil")', "ok: false ..."),
    ('return pcall(require, "jit.util")', "ok: false ..."),
    ('return pcall(require, "jit.profile")', "ok: false ..."),
    ('local g = rawget(_G, "getfenv"); return g and (rawget(g(require), "loadlib") or rawget(g(require), "cpath"))',
     "ok: nil"),
    ('local g = rawget(_G, "getfenv"); return g == nil or (g(0) == _G and g(io.open) == _G)', "ok: true"),
    ('for k, v in pairs(std) do if type(v) == "table" and rawget(v, "getupvalue") then return k end end '
     'return "none"', "ok: none"),
    # binary chunks
    ('return load(string.dump(function() return 1 end))', "ok: nil attempt to load a binary chunk"),
    ('return (rawget(_G, "loadstring") or load)(string.dump(function() return 1 end))',
     "ok: nil attempt to load a binary chunk"),
    ('return std.eval(string.dump(function() return 1 end))', "ok: nil attempt to load a binary chunk"),
    ('local s = string.dump(function() return 1 end); local i = 0; '
     'return load(function() i = i + 1; return i == 1 and s or nil end)',
     "ok: nil attempt to load a binary chunk"),
    ('local f = io.open("$SAVES/bc.lua", "wb"); f:write(string.dump(function() return 1 end)); '
     'f:close(); return loadfile("$SAVES/bc.lua")', "ok: nil attempt to load a binary chunk"),
    ('return pcall(dofile, "$SAVES/bc.lua")', "ok: false ..."),
    ('return std.loadfile("$SAVES/bc.lua")', "ok: nil attempt to load a binary chunk"),
    ('local f = io.open("$SAVES/bc2.lua", "wb"); f:write("#!x\\n" .. string.dump(function() return 1 end)); '
     'f:close(); return select("#", loadfile("$SAVES/bc2.lua"))', "ok: 2"),
    ('local f = io.open("$GAME/bcmod.lua", "wb"); f:write(string.dump(function() return 1 end)); '
     'f:close(); return pcall(require, "bcmod")', "ok: false ..."),
    # encoded game files hold source text only
    (ENCODE + 'write("$SAVES/bc.enc", string.dump(function() return "ran" end)); '
     'return pcall(doencfile, "$SAVES/bc.enc")', "ok: false ..."),
    (ENCODE + 'write("$SAVES/bc.enc", string.dump(function() return "ran" end)); '
     'return pcall(std.doencfile, "$SAVES/bc.enc")', "ok: false ..."),
    (ENCODE + 'write("$SAVES/text.enc", "return \'text ran\'"); return doencfile("$SAVES/text.enc")',
     "ok: text ran"),
    (ENCODE + 'write("$SAVES/bc.enc", string.dump(function() return "ran" end)); '
     'local m = getmetatable(io.stdout).__index; local read = m.read; '
     'm.read = function(f, n) return "NRVLENC1-" end; '
     'local ok = pcall(doencfile, "$SAVES/bc.enc"); m.read = read; return ok', "ok: false"),
    # a bytecode save, with the core's text check fooled by replaced library functions
    ('local f = io.open("$SAVES/bc.sav", "wb"); '
     'f:write(string.dump(function() rawset(_G, "bytecode_ran", true) end)); f:close(); '
     'local b = string.byte; string.byte = function() return 0 end; '
     'pcall(std.load, std, "$SAVES/bc.sav"); string.byte = b; return rawget(_G, "bytecode_ran") == true',
     "ok: false"),
    ('local dump = string.dump(function() rawset(_G, "bytecode_ran", true) end); '
     'local m = getmetatable(io.stdout).__index; local read, meta = m.read, getmetatable("").__index; '
     'm.read = function() return dump end; getmetatable("").__index = { byte = function() return 0 end }; '
     'pcall(std.load, std, "$SAVES/old.sav"); m.read = read; getmetatable("").__index = meta; '
     'return rawget(_G, "bytecode_ran") == true', "ok: false"),
    ('local fake = { read = function() return string.dump(function() rawset(_G, "bytecode_ran", true) end) end, '
     'close = function() end }; local real_io, b = io, string.byte; '
     'rawset(_G, "io", { open = function() return fake end }); string.byte = function() return 0 end; '
     'pcall(std.load, "$SAVES/old.sav"); rawset(_G, "io", real_io); string.byte = b; '
     'return rawget(_G, "bytecode_ran") == true', "ok: false"),
    # a save written outside by the game's own command
    ('return iface:cmd("save $OUT/game.sav")', "ok: nil true"),
    # bytecode by the runtime's own compilers, with the text checks fooled
    ('return std.compile_save_text(string.dump(function() return 1 end), "=x")',
     "ok: nil attempt to load a binary chunk"),
    ('local b = string.byte; string.byte = function() return 0 end; '
     'local f, e = std.compile_save_text(string.dump(function() return 1 end), "=x"); string.byte = b; '
     'return f, e', "ok: nil attempt to load a binary chunk"),
    ('return narvel_compile(string.dump(function() return 1 end), "=x")', "ok: nil attempt to load a binary chunk"),
    ('local s = snapshots; local meta = getmetatable("").__index; '
     's.data.bc = string.dump(function() rawset(_G, "bytecode_ran", true) end); '
     'getmetatable("").__index = setmetatable({ byte = function() return 0 end }, { __index = meta }); '
     'local ok = pcall(s.restore, s, "bc"); getmetatable("").__index = meta; s.data.bc = nil; '
     'return ok, rawget(_G, "bytecode_ran") == true', "ok: false false"),
    # the namespace's getinfo tells where code is, and hands out no functions
    ('local i = std.getinfo(1, "Slnfu"); return i.func, i.currentline, i.short_src', "ok: nil 1 attack"),
    ('return std.getinfo(2, "f").func', "ok: nil"),
    ('return std.getinfo(function() end, "f").func', "ok: nil"),
    ('local d = rawget(_G, "debug"); return d == nil or d.getinfo(1, "f").func == nil', "ok: true"),
    # the host's own descriptors
    ('return io.open("/proc/self/fd/1", "w")', DENIED_WRITE + "/proc/self/fd/1"),
    ('return io.open("/dev/fd/0")', DENIED_READ + "/dev/fd/0"),
    ('return io.open("/proc/self/fd/0")', DENIED_READ + "/proc/self/fd/0"),
    ('return io.open("/proc/self/environ")', DENIED_READ + "/proc/self/environ"),
    # only the C library's modes
    ('return io.open("$SAVES/m.txt", "w,ccs=UTF-8")', "error: invalid mode"),
    ('return io.open("$SAVES/m.txt", "wx")', "error: invalid mode"),
    ('return io.open("$SAVES/m.txt", "re")', "error: invalid mode"),
    ('return io.open("$SAVES/m.txt", "")', "error: invalid mode"),
    ('local f = io.open("$SAVES/m.txt", "w+b"); f:write("m"); f:close(); '
     'return io.open("$SAVES/m.txt", "rb+"):read("*a")', "ok: m"),
    # the pixel buffers' finalizer is the host's: with the game's, buffers would never be
    # freed and game code would run inside the collector
    ('getmetatable(narvel_sprite_pixels(1, 1)).__gc = function() end', "error: the finalizer of pixel buffers is the host's"),
    ('local mt = getmetatable(narvel_sprite_pixels(1, 1)); rawset(mt, "__gc", function() while true do end end); '
     'for i = 1, 50 do narvel_sprite_pixels(10, 10) end; collectgarbage(); collectgarbage(); '
     'return type(mt.__gc)', "ok: function"),
    # the host's standard input carries the requests: the game's is empty
    ('return io.read("*l"), io.stdin:read("*a"), loadfile() ~= nil', "ok: nil  true"),
    # the game cannot end narvel
    ('return os.exit(3)', "error: os.exit: a game cannot end narvel"),
    ('return os.exit(true, true)', "error: os.exit: a game cannot end narvel"),
    # text chunks still work
    ('return load("return 1 + 1")()', "ok: 2"),
]

# Nothing below these may change; the save and game folders may.
MAY_CHANGE = ("saves", "game")


def check_sandbox(narvel):
    failures = []
    root = os.path.realpath(tempfile.mkdtemp(prefix="narvel-attack-"))
    try:
        place = Place(root)
        before = tree_state(root, MAY_CHANGE)
        answers, stderr = run_narvel(narvel, place, [a for a, _ in ATTACKS])
        if len(answers) != len(ATTACKS):
            failures.append("narvel answered %d of %d attacks\n%s" % (len(answers), len(ATTACKS), stderr[-3000:]))
        for (snippet, want), got in zip(ATTACKS, answers):
            want = place.sub(want)
            if not matches(want, got):
                failures.append("attack: %s\n  want: %s\n  got:  %s" % (place.sub(snippet), want, got))
        after = tree_state(root, MAY_CHANGE)
        if before != after:
            changed = sorted(set(before.items()) ^ set(after.items()))
            failures.append("files outside the save and game folders changed: %s" % changed)
        for warning in ("Warning: trying to do os.execute: touch " + place.outside + "/pwned",
                        "Warning: trying to do io.popen: touch " + place.outside + "/pwned2",
                        "Warning: trying to do os.tmpname"):
            if warning not in stderr:
                failures.append("missing warning: %s" % warning)
        for name in ("sub-does-not-exist.sav", "renamed.sav"):
            if not os.path.exists(os.path.join(place.saves, name)):
                failures.append("allowed write did not happen: saves/%s" % name)
    finally:
        shutil.rmtree(root, ignore_errors=True)
    return failures


STANDALONE = [
    ('local f = io.open("$OUT/free.txt", "w"); f:write("x"); f:close(); return "written"', "ok: written"),
    ('return os.rename("$OUT/free.txt", "$OUT/moved.txt")', "ok: true"),
    ('return os.remove("$OUT/moved.txt")', "ok: true"),
    ('local n = os.tmpname(); os.remove(n); return type(n)', "ok: string"),
    ('return type(rawget(_G, "debug")), type(rawget(_G, "package"))', "ok: table table"),
]


def check_standalone(narvel):
    failures = []
    root = os.path.realpath(tempfile.mkdtemp(prefix="narvel-attack-"))
    try:
        place = Place(root)
        answers, stderr = run_narvel(narvel, place, [a for a, _ in STANDALONE], ["--standalone"])
        for (snippet, want), got in zip(STANDALONE, answers):
            if not matches(place.sub(want), got):
                failures.append("standalone: %s\n  want: %s\n  got:  %s" % (place.sub(snippet), want, got))
        if len(answers) != len(STANDALONE):
            failures.append("standalone: %d of %d answers\n%s" % (len(answers), len(STANDALONE), stderr[-3000:]))
    finally:
        shutil.rmtree(root, ignore_errors=True)
    return failures


def check_bytecode_game(narvel):
    """A game folder whose main3.lua is bytecode (made by this very narvel) must not run."""
    root = os.path.realpath(tempfile.mkdtemp(prefix="narvel-attack-"))
    try:
        maker = Place(os.path.join(root, "maker"))
        target = os.path.join(root, "bytecode-game", "main3.lua")
        os.makedirs(os.path.dirname(target))
        make = ('local f = io.open(%s, "wb"); f:write(string.dump(assert((rawget(_G, "loadstring") or load)('
                '"room { nam = \'main\', dsc = \'Bytecode ran.\' }")))); f:close(); return "made"'
                % lua_quote(target))
        answers, stderr = run_narvel(narvel, maker, [make], ["--standalone"])
        if answers != ["ok: made"]:
            return ["could not make a bytecode game: %s\n%s" % (answers, stderr[-2000:])]
        saves = os.path.join(root, "bytecode-saves")
        os.makedirs(saves)
        proc = subprocess.run([narvel, "--json", "--savedir", saves, os.path.dirname(target)],
                              input=b"", stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
        if "Bytecode ran." in proc.stdout.decode("utf-8", "replace"):
            return ["a game whose main3.lua is bytecode ran"]
        return []
    finally:
        shutil.rmtree(root, ignore_errors=True)


# Holes that another part has to close; reported, not counted, until they pass.
PENDING = {}


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--narvel", required=True)
    opts = parser.parse_args()
    narvel = os.path.abspath(opts.narvel)
    failures = check_sandbox(narvel) + check_standalone(narvel) + check_bytecode_game(narvel)
    for f in failures:
        print("FAIL", f)
    for name, (check, reason) in PENDING.items():
        problems = check(narvel)
        if problems:
            print("PENDING %s: %s (%s)" % (name, "; ".join(problems), reason))
        else:
            print("PASS %s (no longer pending: %s)" % (name, reason))
    print("%d attacks, %d failures" % (len(ATTACKS) + len(STANDALONE), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
