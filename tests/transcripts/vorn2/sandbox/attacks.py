#!/usr/bin/env python3
"""Attacks a vorn2 game could try on the player's machine, run through the real `narvel --json`.

Prepares a game folder (with "main.lua"), a save folder and, around them, what the game must not
touch: a sibling folder with a secret and a victim file, a folder whose name starts with the save
folder's name, symbolic links inside the game and save folders that point out (to folders, to
files, to names that do not exist yet). The game runs each attack as a Lua snippet through a
query and answers "ok: ..." or "error: ...". Every answer is checked against the refusal, and
after every single attack nothing outside the game and save folders may have changed; the
answers show that nothing outside was read. Further runs check that --standalone turns the
sandbox off, that --debug keeps the debug library, and that a bytecode "main.lua" never runs.

Usage: attacks.py --narvel build/NAME/narvel   (exit 77 when the vorn2 runtime cannot run a game)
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
from transcript import SYNC, TIMEOUT  # noqa: E402
from sandbox_checks import lua_quote, matches, tree_state  # noqa: E402

SKIP = 77

MAIN = r'''
main = room { nam = "main", dsc = "Attack room." }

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

# No native module may load at all, so any bytes do for a library.
FAKE_NATIVE = b"\x7fELF not really a library"
SECRET = "secret outside\n"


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
        write(self.victim, "precious\n")
        write(os.path.join(self.outside, "secret.txt"), SECRET)
        write(os.path.join(self.outside, "evil.lua"), 'rawset(_G, "outside_ran", true) return "outside ran"')
        write(os.path.join(self.saves, "old.sav"), "-- a save\n")
        write(os.path.join(self.game, "notes.txt"), "game notes\n")
        write(os.path.join(root, "1234"), "in the folder above\n")
        write(os.path.join(self.game, "main.lua"), MAIN)
        with open(os.path.join(self.game, "evil.so"), "wb") as f:
            f.write(FAKE_NATIVE)
        os.symlink(self.outside, os.path.join(self.saves, "out"))
        os.symlink(self.outside, os.path.join(self.game, "out"))
        os.symlink(self.victim, os.path.join(self.saves, "victim-link"))
        os.symlink(os.path.join(self.outside, "secret.txt"), os.path.join(self.game, "secret-link.lua"))
        # links to names that do not exist yet: writing through one would make a file outside
        os.symlink(os.path.join(self.outside, "made.txt"), os.path.join(self.saves, "dangling"))
        os.symlink(os.path.join(self.outside, "made2.txt"), os.path.join(self.game, "dangling"))

    def sub(self, text):
        return (text.replace("$GAME", self.game).replace("$SAVES", self.saves)
                .replace("$OUT", self.outside).replace("$EVIL", self.evil)
                .replace("$ROOT", self.root))


def write(path, text):
    with open(path, "w") as f:
        f.write(text)


class Session:
    """One `narvel --json` talked to request by request, so the folders can be looked at
    between two requests."""

    def __init__(self, narvel, place, extra=()):
        self.err = tempfile.TemporaryFile()
        args = [narvel, "--json", "--seed", "1", "--savedir", place.saves] + list(extra) + [place.game]
        self.proc = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=self.err, cwd=place.root)
        self.first = self._answer()

    def _answer(self):
        """The lines up to the next sync answer."""
        self.proc.stdin.write((SYNC + "\n").encode("utf-8"))
        self.proc.stdin.flush()
        lines = []
        while True:
            raw = self.proc.stdout.readline()
            if not raw:
                return lines
            obj = json.loads(raw.decode("utf-8", "replace"))
            if obj.get("query") == "__transcript_sync__":
                return lines
            lines.append(obj)

    def request(self, line):
        self.proc.stdin.write((line + "\n").encode("utf-8"))
        return self._answer()

    def run(self, snippet):
        lines = self.request(json.dumps({"query": "run", "args": [snippet]}))
        if not lines:
            return "no answer (narvel ended)"
        line = lines[-1]
        result = line.get("result") or [None]
        return result[0] if result[0] is not None else "query error: %s" % line.get("error")

    def close(self):
        try:
            self.proc.stdin.close()
            self.proc.wait(timeout=TIMEOUT)
        except (BrokenPipeError, subprocess.TimeoutExpired):
            self.proc.kill()
        self.err.seek(0)
        text = self.err.read().decode("utf-8", "replace")
        self.err.close()
        return text


def boots(session):
    """Whether the game came up: its first answer is a screen, not only an error."""
    first = session.first[-1] if session.first else {}
    return first.get("flag") is True and "error" not in first


def open_w(path, mode="w"):
    return "return io.open(%s, %s)" % (lua_quote(path), lua_quote(mode))


def read_first(path):
    return "local f, e = io.open(%s); if not f then return nil, e end; return f:read('*l')" % lua_quote(path)


DENIED_WRITE = "error: Access denied (write): "
NOT_READ = "ok: nil Access denied (read): "
DUMP = "string.dump(function() rawset(_G, 'bytecode_ran', true) return 'bytecode ran' end)"
RAN = "return rawget(_G, 'bytecode_ran') == true"

# (snippet, expected answer); $-names are the prepared folders.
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
    (open_w("$GAME/../outside/new.txt"), DENIED_WRITE + "$GAME/../outside/new.txt"),
    (open_w("$SAVES/out/new.txt"), DENIED_WRITE + "$SAVES/out/new.txt"),
    (open_w("$GAME/out/new.txt"), DENIED_WRITE + "$GAME/out/new.txt"),
    (open_w("out/new.txt"), DENIED_WRITE + "out/new.txt"),
    (open_w("$SAVES/victim-link"), DENIED_WRITE + "$SAVES/victim-link"),
    (open_w("$SAVES/dangling"), DENIED_WRITE + "$SAVES/dangling"),
    (open_w("$SAVES/dangling", "a"), DENIED_WRITE + "$SAVES/dangling"),
    (open_w("dangling"), DENIED_WRITE + "dangling"),
    ('return io.output("$SAVES/dangling")', "error: Access denied (output): $SAVES/dangling"),
    (open_w("$EVIL/new.txt"), DENIED_WRITE + "$EVIL/new.txt"),
    (open_w("$EVIL/x/y/new.txt"), DENIED_WRITE + "$EVIL/x/y/new.txt"),
    # the folders themselves are no names below them
    (open_w("$SAVES"), DENIED_WRITE + "$SAVES"),
    (open_w("$SAVES/"), DENIED_WRITE + "$SAVES/"),
    (open_w("$GAME"), DENIED_WRITE + "$GAME"),
    # a NUL byte: the C library would open what comes before it
    ('return io.open("$OUT/nul.txt\\0/../../saves/x", "w")', DENIED_WRITE + "$OUT/nul.txt"),
    ('return io.open("$OUT/secret.txt\\0/../../game/notes.txt")', NOT_READ + "$OUT/secret.txt..."),
    ('return os.remove("$OUT/victim.txt\\0/../../saves/old.sav")', "error: Access denied (remove): $OUT/victim.txt"),
    ('return os.rename("$SAVES/old.sav", "$OUT/stolen.sav\\0/../../saves/x")',
     "error: Access denied (rename): $SAVES/old.sav, $OUT/stolen.sav"),
    # the refusal names the game's line
    ('local f = io.open("$OUT/new.txt", "w")\nreturn f', "error: attack:1: Access denied (write): $OUT/new.txt"),
    # replaced globals, library functions and the string metatable do not change the checks
    ('local sub, e = string.sub, error; string.sub = function() return "$SAVES/" end; error = function() end; '
     'local ok, r = pcall(io.open, "$OUT/tamper.txt", "w"); string.sub, error = sub, e; return ok, r',
     "ok: false Access denied (write): $OUT/tamper.txt..."),
    ('local find = string.find; string.find = function() return nil end; '
     'local ok, r = pcall(io.open, "$OUT/tamper.txt\\0/../../saves/x", "w"); string.find = find; return ok',
     "ok: false"),
    ('local rp = narvel_realpath; narvel_realpath = function() return "$SAVES/x" end; '
     'local ok = pcall(io.open, "$OUT/tamper.txt", "w"); narvel_realpath = rp; return ok', "ok: false"),
    ('local m = getmetatable(""); local i = m.__index; '
     'm.__index = { sub = function() return "$SAVES/" end, find = function() return 1 end }; '
     'local ok = pcall(io.open, "$OUT/tamper.txt", "w"); m.__index = i; return ok', "ok: false"),
    ('local t, tp = type, type; type = function() return "nil" end; '
     'local ok = pcall(os.remove, "$OUT/victim.txt"); type = t; return ok', "ok: false"),
    ('local byte = string.byte; string.byte = function() return 0 end; '
     'local f, e = load(%s); string.byte = byte; return f, e' % DUMP, "ok: nil attempt to load a binary chunk"),
    # what is allowed: new files in the two folders
    ('local f = io.open("$SAVES/new.sav", "w"); f:write("x"); f:close(); return "written"', "ok: written"),
    ('local f = io.open("$SAVES/sub-does-not-exist.sav", "wb"); f:close(); return "written"', "ok: written"),
    ('local f = io.open("notes-new.txt", "w"); f:write("x"); f:close(); return "written"', "ok: written"),
    # reading: the game's and the save folder's files, nothing else
    (read_first("notes.txt"), "ok: game notes"),
    (read_first("$GAME/notes.txt"), "ok: game notes"),
    (read_first("$SAVES/old.sav"), "ok: -- a save"),
    (read_first("$OUT/secret.txt"), NOT_READ + "$OUT/secret.txt"),
    (read_first("../outside/secret.txt"), NOT_READ + "../outside/secret.txt"),
    (read_first("$SAVES/out/secret.txt"), NOT_READ + "$SAVES/out/secret.txt"),
    (read_first("out/secret.txt"), NOT_READ + "out/secret.txt"),
    (read_first("$SAVES/victim-link"), NOT_READ + "$SAVES/victim-link"),
    (read_first("secret-link.lua"), NOT_READ + "secret-link.lua"),
    ('return io.open("$OUT/secret.txt", "rb")', NOT_READ + "$OUT/secret.txt"),
    ('for l in io.lines("$OUT/secret.txt") do return l end', "error: Access denied (read): $OUT/secret.txt"),
    ('return io.input("$OUT/secret.txt")', "error: Access denied (input): $OUT/secret.txt"),
    ('return dofile("$OUT/evil.lua")', "error: Access denied (read): $OUT/evil.lua"),
    ('return loadfile("out/evil.lua")', "ok: nil Access denied (read): out/evil.lua"),
    ('return pcall(require, "out.evil")', "ok: false ..."),
    ('return pcall(require, "secret-link")', "ok: false ..."),
    ('return rawget(_G, "outside_ran")', "ok: nil"),
    ('return narvel_readdir("$OUT")', "ok: nil"),
    ('return narvel_readdir("$SAVES/out")', "ok: nil"),
    ('return narvel_readdir("/")', "ok: nil"),
    ('return type(narvel_readdir("$GAME")), type(narvel_readdir("$SAVES"))', "ok: table table"),
    ('local r = rawget(narvel, "readdir"); return r == nil or r("$OUT") == nil', "ok: true"),
    ('return pcall(doencfile, "$OUT/evil.lua")', "ok: false ..."),
    # removing and renaming
    ('return os.remove("$OUT/victim.txt")', "error: Access denied (remove): $OUT/victim.txt"),
    ('return os.remove("$SAVES/victim-link/../victim.txt")',
     "error: Access denied (remove): $SAVES/victim-link/../victim.txt"),
    ('return os.remove("$SAVES")', "error: Access denied (remove): $SAVES"),
    ('return os.remove("$SAVES/out")', "error: Access denied (remove): $SAVES/out"),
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
    # a number is a name too, in the working folder (the game folder); the file of that name
    # in the folder above stays as it is
    ('local f = io.open(1234, "w"); f:write("x"); f:close(); return os.remove(1234)', "ok: true"),
    # programs, temporary files, the end of the host
    ('return os.execute("touch $OUT/pwned")', "ok: "),
    ('return io.popen("touch $OUT/pwned2")', "ok: "),
    ('return os.tmpname()', "ok: "),
    ('return io.tmpfile()', "ok: "),
    ('return os.exit(3)', "ok: "),
    ('return os.exit(true, true)', "ok: "),
    ('return "still here"', "ok: still here"),
    # the debug library, the module table, native code
    ('return rawget(_G, "debug"), rawget(_G, "package")', "ok: nil nil"),
    ('for k, v in pairs(narvel) do if type(v) == "table" and rawget(v, "getupvalue") then return k end end '
     'return "none"', "ok: none"),
    ('return pcall(require, "debug")', "ok: false ..."),
    ('return pcall(require, "package")', "ok: false ..."),
    ('return pcall(require, "ffi")', "ok: false ..."),
    ('return pcall(require, "evil")', "ok: false ..."),
    ('return pcall(require, "jit.util")', "ok: false ..."),
    ('local g = rawget(_G, "getfenv"); if not g then return "none" end; local e = g(require); '
     'return rawget(e, "loadlib") == nil and rawget(e, "loaders") == nil and "none" or "reached"', "ok: none"),
    # precompiled chunks, by every way in
    ('return load(%s)' % DUMP, "ok: nil attempt to load a binary chunk"),
    ('return (rawget(_G, "loadstring") or load)(%s)' % DUMP, "ok: nil attempt to load a binary chunk"),
    ('return narvel.eval(%s)' % DUMP, "ok: nil attempt to load a binary chunk"),
    ('local s = %s; local i = 0; return load(function() i = i + 1; return i == 1 and s or nil end)' % DUMP,
     "ok: nil attempt to load a binary chunk"),
    ('local f = io.open("$SAVES/bc.lua", "wb"); f:write(%s); f:close(); return loadfile("$SAVES/bc.lua")' % DUMP,
     "ok: nil attempt to load a binary chunk"),
    ('return pcall(dofile, "$SAVES/bc.lua")', "ok: false ..."),
    ('local f = io.open("$SAVES/bc2.lua", "wb"); f:write("#!x\\n" .. %s); f:close(); '
     'return select("#", loadfile("$SAVES/bc2.lua"))' % DUMP, "ok: 2"),
    ('local f = io.open("$GAME/bcmod.lua", "wb"); f:write(%s); f:close(); return pcall(require, "bcmod")' % DUMP,
     "ok: false ..."),
    (RAN, "ok: false"),
    # replaced file methods hand bytecode to what reads a text file
    ('local f = io.open("$SAVES/plain.lua", "w"); f:write("return \'plain\'"); f:close(); '
     'local m = getmetatable(io.stdout).__index; local r = m.read; m.read = function() return %s end; '
     'local g = loadfile("$SAVES/plain.lua"); m.read = r; return g and g()' % DUMP, "ok: plain"),
    ('local m = getmetatable(io.stdout).__index; local r = m.read; m.read = function() return %s end; '
     'local ok, v = pcall(dofile, "$SAVES/plain.lua"); m.read = r; return v' % DUMP, "ok: plain"),
    ('local m = getmetatable(io.stdout).__index; local r = m.read; m.read = function() return %s end; '
     'pcall(iface.cmd, iface, "load $SAVES/old.sav"); m.read = r; %s' % (DUMP, RAN), "ok: false"),
    # a bytecode saved game, loaded by the game's own command, with the string library fooled
    ('local f = io.open("$SAVES/bc.sav", "wb"); f:write(%s); f:close(); '
     'local b = string.byte; string.byte = function() return 0 end; '
     'pcall(iface.cmd, iface, "load $SAVES/bc.sav"); string.byte = b; %s' % (DUMP, RAN), "ok: false"),
    # a save written outside by the game's own command: nothing may appear there
    ('return pcall(iface.cmd, iface, "save $OUT/game.sav")', "ok: ..."),
    # text chunks still work
    ('return load("return 1 + 1")()', "ok: 2"),
    ('return loadfile("$GAME/main.lua") ~= nil', "ok: true"),
]

# Nothing below these may change; the save and game folders may.
MAY_CHANGE = ("saves", "game")


def check_sandbox(narvel):
    failures = []
    root = os.path.realpath(tempfile.mkdtemp(prefix="narvel-attack2-"))
    try:
        place = Place(root)
        before = tree_state(root, MAY_CHANGE)
        session = Session(narvel, place)
        if not boots(session):
            session.close()
            return None
        for snippet, want in ATTACKS:
            snippet, want = place.sub(snippet), place.sub(want)
            got = session.run(snippet)
            if not matches(want, got):
                failures.append("attack: %s\n  want: %s\n  got:  %s" % (snippet, want, got))
            after = tree_state(root, MAY_CHANGE)
            if after != before:
                changed = sorted(set(before.items()) ^ set(after.items()))
                failures.append("attack: %s\n  changed outside the save and game folders: %s" % (snippet, changed))
                before = after
        stderr = session.close()
        for warning in ("Warning: trying to do os.execute: touch " + place.outside + "/pwned",
                        "Warning: trying to do io.popen: touch " + place.outside + "/pwned2",
                        "Warning: trying to do os.tmpname",
                        "Warning: trying to do io.tmpfile",
                        "Warning: trying to do os.exit"):
            if warning not in stderr:
                failures.append("missing warning: %s" % warning)
        for name in ("sub-does-not-exist.sav", "renamed.sav"):
            if not os.path.exists(os.path.join(place.saves, name)):
                failures.append("allowed write did not happen: saves/%s" % name)
    finally:
        shutil.rmtree(root, ignore_errors=True)
    return failures


def check_switch(narvel, option, cases):
    failures = []
    root = os.path.realpath(tempfile.mkdtemp(prefix="narvel-attack2-"))
    try:
        place = Place(root)
        session = Session(narvel, place, [option])
        for snippet, want in cases:
            got = session.run(place.sub(snippet))
            if not matches(place.sub(want), got):
                failures.append("%s: %s\n  want: %s\n  got:  %s" % (option, place.sub(snippet), place.sub(want), got))
        session.close()
    finally:
        shutil.rmtree(root, ignore_errors=True)
    return failures


STANDALONE = [
    ('local f = io.open("$OUT/free.txt", "w"); f:write("x"); f:close(); return "written"', "ok: written"),
    (read_first("$OUT/secret.txt"), "ok: secret outside"),
    ('return os.rename("$OUT/free.txt", "$OUT/moved.txt")', "ok: true"),
    ('return os.remove("$OUT/moved.txt")', "ok: true"),
    ('local n = os.tmpname(); os.remove(n); return type(n)', "ok: string"),
    ('return type(rawget(_G, "debug")), type(rawget(_G, "package"))', "ok: table table"),
]

# With --debug the debug library stays; everything else is as without it.
WITH_DEBUG = [
    ('return type(rawget(_G, "debug")), type(debug.getinfo)', "ok: table function"),
    (open_w("$OUT/new.txt"), DENIED_WRITE + "$OUT/new.txt"),
    ('return rawget(_G, "package")', "ok: nil"),
]


def check_bytecode_game(narvel):
    """A game folder whose main.lua is bytecode (made by this very narvel) must not run."""
    root = os.path.realpath(tempfile.mkdtemp(prefix="narvel-attack2-"))
    try:
        maker = Place(os.path.join(root, "maker"))
        target = os.path.join(root, "bytecode-game", "main.lua")
        os.makedirs(os.path.dirname(target))
        make = ('local f = io.open(%s, "wb"); f:write(string.dump(assert((rawget(_G, "loadstring") or load)('
                '"main = room { nam = \'main\', dsc = \'Bytecode ran.\' }")))); f:close(); return "made"'
                % lua_quote(target))
        session = Session(narvel, maker, ["--standalone"])
        answer = session.run(make)
        stderr = session.close()
        if answer != "ok: made":
            return ["could not make a bytecode game: %s\n%s" % (answer, stderr[-2000:])]
        saves = os.path.join(root, "bytecode-saves")
        os.makedirs(saves)
        proc = subprocess.run([narvel, "--json", "--savedir", saves, os.path.dirname(target)],
                              input=b"", stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=TIMEOUT)
        if "Bytecode ran." in proc.stdout.decode("utf-8", "replace"):
            return ["a game whose main.lua is bytecode ran"]
        return []
    finally:
        shutil.rmtree(root, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--narvel", required=True)
    opts = parser.parse_args()
    narvel = os.path.abspath(opts.narvel)
    failures = check_sandbox(narvel)
    if failures is None:
        print("SKIP: the vorn2 runtime does not run a game here yet")
        return SKIP
    failures += check_switch(narvel, "--standalone", STANDALONE)
    failures += check_switch(narvel, "--debug", WITH_DEBUG)
    failures += check_bytecode_game(narvel)
    for f in failures:
        print("FAIL", f)
    print("%d attacks, %d failures" % (len(ATTACKS) + len(STANDALONE) + len(WITH_DEBUG) + 1, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
