#!/usr/bin/env python3
"""A save written by one run of narvel loads in a later run, as when a player quits and comes
back: the state (globals, variables, lists, a dynamic object) is the saved one; and a later
run of an updated game (new texts, a new global) loads it too.

Usage: across_runs.py --narvel PATH. Exit 0 on success, 1 on a failure.
"""
import argparse
import os
import shutil
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "harness"))
from transcript import converse, last  # noqa: E402

GAME_V1 = r'''
global { score = 0, notes = { "start" } }
declare 'make_coin' (function(v) return obj { dsc = false, value = v } end)
room { nam = "main", dsc = "A room.", obj = { "apple" } }
obj { nam = "apple", dsc = "An {apple}.", tak = "Taken.", bites = 0 }
obj {
	nam = "@do";
	act = function(s)
		score = 10
		notes[#notes + 1] = "line\nwith \"quotes\""
		std "apple".bites = 2
		me().obj:add(std.new(make_coin, 3))
		return "done"
	end;
}
obj {
	nam = "@check";
	act = function(s)
		return "score " .. score .. "; notes " .. #notes .. " " .. tostring(notes[2] == "line\nwith \"quotes\"") ..
			"; bites " .. std "apple".bites .. "; coin " .. tostring(me():have(std(-1)) and std(-1).value)
	end;
}
'''

GAME_V2 = GAME_V1.replace('dsc = "A room."', 'dsc = "A bright room."').replace(
    'global { score = 0, notes = { "start" } }', 'global { score = 0, notes = { "start" }, level = 1 }')


def run(narvel, game, saves, commands):
    """Runs narvel once with the commands; answers each one's answer (the first look's first)."""
    groups, _, _ = converse(narvel, game, saves, commands, cwd=os.path.dirname(game), timeout=60)
    return [last(g) for g in groups[:-1]]


def write_game(game, text):
    with open(os.path.join(game, "main3.lua"), "w", encoding="utf-8") as f:
        f.write(text)


def expect(failures, what, answer, text):
    got = (answer.get("text") or "").strip()
    if answer.get("error") or text not in got:
        failures.append("%s: expected %r in the text, got %r (error %r)" % (what, text, got, answer.get("error")))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--narvel", required=True)
    opts = parser.parse_args()
    root = tempfile.mkdtemp(prefix="narvel-runs-")
    failures = []
    try:
        game, saves = os.path.join(root, "game"), os.path.join(root, "saves")
        os.makedirs(game)
        os.makedirs(saves)
        save = os.path.join(saves, "slot1")
        write_game(game, GAME_V1)
        first = run(opts.narvel, game, saves, ["act @do", "act apple", "save " + save])
        expect(failures, "first run, save", first[-1], "Taken.")

        second = run(opts.narvel, game, saves, ["load " + save, "act @check"])
        expect(failures, "second run, load", second[1], "Taken.")
        expect(failures, "second run, state", second[2], "score 10; notes 2 true; bites 2; coin 3")

        write_game(game, GAME_V2)
        third = run(opts.narvel, game, saves, ["load " + save, "look", "act @check"])
        expect(failures, "updated game, load", third[1], "Taken.")
        expect(failures, "updated game, new text", third[2], "A bright room.")
        expect(failures, "updated game, state", third[3], "score 10; notes 2 true; bites 2; coin 3")
    finally:
        shutil.rmtree(root, ignore_errors=True)
    for f in failures:
        print("FAIL " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
