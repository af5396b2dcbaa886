#!/usr/bin/env python3
"""Preferences that outlive the host: runs the real `narvel --json` several times on one save folder.

Usage: prefs_restart.py --narvel build/NAME/narvel
Exit status: 0 when every check passes, 1 otherwise.
"""
import argparse
import os
import shutil
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "harness"))
from transcript import converse, last  # noqa: E402

GAME = r'''
require "prefs"
prefs.sound = true
obj {
	nam = '@pref',
	act = function(s, what, value)
		if what == "set" then
			prefs.sound = value
			return "set", false
		elseif what == "store" then
			local ok, e = prefs:store()
			return tostring(ok) .. (type(e) == "string" and " with a message" or ""), false
		elseif what == "load" then
			local ok, e = prefs:load()
			return tostring(ok) .. (type(e) == "string" and " with a message" or ""), false
		end
		return tostring(prefs.sound), false
	end,
}
room { nam = "main", dsc = "A room." }
'''


class Session:
    def __init__(self, narvel, root):
        self.narvel = narvel
        self.game = os.path.join(root, "game")
        self.saves = os.path.join(root, "saves")
        os.makedirs(self.game)
        os.makedirs(self.saves)
        with open(os.path.join(self.game, "main3.lua"), "w", encoding="utf-8") as f:
            f.write(GAME)

    def run(self, *commands):
        """Answers' texts, one per command, from one run of the host."""
        groups, stderr, _ = converse(self.narvel, self.game, self.saves, commands, timeout=60)
        texts = [(last(g).get("text") or "") if g else None for g in groups[1:-1]]
        return [t.rstrip("\n") if isinstance(t, str) else t for t in texts], stderr

    def prefs_file(self):
        path = os.path.join(self.saves, "prefs")
        if not os.path.exists(path):
            return None
        with open(path, encoding="utf-8") as f:
            return f.read()


def check(failures, name, got, want, stderr=""):
    if got != want:
        failures.append("%s: got %r, want %r\n%s" % (name, got, want, stderr[-2000:]))


def stored_value_survives_the_host(s, failures):
    got, err = s.run("act @pref set quiet", "act @pref store")
    check(failures, "store in the first run", got, ["set", "true"], err)
    got, err = s.run("act @pref get")
    check(failures, "read back by the next run", got, ["quiet"], err)


def saved_game_writes_the_preferences(s, failures):
    got, err = s.run("act @pref set loud", "save " + os.path.join(s.saves, "game1"))
    check(failures, "set before saving", got[:1], ["set"], err)
    got, err = s.run("act @pref get")
    check(failures, "saving the game wrote the preferences", got, ["loud"], err)


def game_end_writes_loaded_preferences(s, failures):
    got, err = s.run("act @pref store")
    check(failures, "the file exists", got, ["true"], err)
    # The file existed at this run's start, so the end of the game stores it.
    got, err = s.run("act @pref set late")
    check(failures, "set without storing", got, ["set"], err)
    got, err = s.run("act @pref get")
    check(failures, "stored when the host ended the game", got, ["late"], err)


def broken_file_keeps_the_defaults(s, failures):
    with open(os.path.join(s.saves, "prefs"), "w") as f:
        f.write("this is not a script (\n")
    got, err = s.run("act @pref get", "act @pref load")
    check(failures, "broken file: the game starts with its defaults", got,
          ["true", "false with a message"], err)


def failed_write_keeps_the_older_file(s, failures):
    got, err = s.run("act @pref set kept", "act @pref store")
    check(failures, "store before the failure", got, ["set", "true"], err)
    before = s.prefs_file()
    # Every name the temporary file may take is taken, so it cannot be made.
    blockers = [os.path.join(s.saves, "prefs.tmp" + suffix)
                for suffix in [""] + [".%d" % i for i in range(1, 10)]]
    for b in blockers:
        os.makedirs(b)
    got, err = s.run("act @pref set lost", "act @pref store")
    check(failures, "store that cannot write", got[1:], ["false with a message"], err)
    check(failures, "older file intact after the failure", s.prefs_file(), before)
    for b in blockers:
        os.rmdir(b)
    got, err = s.run("act @pref get")
    check(failures, "older value read back", got, ["kept"], err)


def save_named_like_the_temporary_file_survives(s, failures):
    player_save = os.path.join(s.saves, "prefs.tmp")
    with open(player_save, "w", encoding="utf-8") as f:
        f.write("-- a save of the player's\n")
    got, err = s.run("act @pref set other", "act @pref store")
    check(failures, "store beside a save named prefs.tmp", got, ["set", "true"], err)
    kept = None
    if os.path.isfile(player_save):
        with open(player_save, encoding="utf-8") as f:
            kept = f.read()
    check(failures, "the save named prefs.tmp is untouched", kept, "-- a save of the player's\n")
    check(failures, "no temporary file is left", sorted(os.listdir(s.saves)), ["prefs", "prefs.tmp"])
    got, err = s.run("act @pref get")
    check(failures, "stored value read back", got, ["other"], err)


CHECKS = [
    stored_value_survives_the_host,
    saved_game_writes_the_preferences,
    game_end_writes_loaded_preferences,
    broken_file_keeps_the_defaults,
    failed_write_keeps_the_older_file,
    save_named_like_the_temporary_file_survives,
]

# Checks that wait for another part: reported, but they do not fail the run.
PENDING = {}


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--narvel", required=True)
    opts = parser.parse_args()
    failures = []
    for fn in CHECKS:
        root = tempfile.mkdtemp(prefix="narvel-prefs-")
        try:
            mine = []
            fn(Session(os.path.abspath(opts.narvel), root), mine)
        finally:
            shutil.rmtree(root, ignore_errors=True)
        if not mine:
            print("ok      " + fn.__name__)
        elif fn in PENDING:
            print("PENDING %s: %s" % (fn.__name__, PENDING[fn]))
        else:
            print("FAIL    " + fn.__name__)
            failures += mine
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
