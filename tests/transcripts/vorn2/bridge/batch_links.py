#!/usr/bin/env python3
"""The batch player plays a vorn2 game as it plays a vorn3 one: typed link
numbers act as clicks (a way, a thing, a menu carried, a code link and an
object link whose arguments hold a blank), "N M" uses one thing on
another, and each step shows the ways and the inventory.

Usage: batch_links.py --narvel PATH. Exit 0 on success, 1 on a failure.
"""
import argparse
import os
import subprocess
import sys
import tempfile

GAME = '''narvel_version "1.6.3"
require "xact"
main = room {
	nam = "main", disp = "Hall",
	dsc = "A hall. {shout(big bell)|Shout} or ring the {bell(very loud)|bell}.",
	obj = { "door", "bell" }, way = { "yard" },
}
yard = room { nam = "yard", disp = "Yard", dsc = "A yard.", way = { "main" } }
door = obj {
	nam = "door", dsc = "A {door}.", act = "Shut.",
	used = function(s, w) return "The " .. w.nam .. " opens the door." end,
}
bell = obj {
	nam = "bell", dsc = "A {bell}.",
	act = function(s, how) return "Ding, " .. tostring(how) .. "." end,
	used = function(s, w) return "The " .. w.nam .. " rings the bell." end,
}
shout = xact("shout", function(s, what) return "You shout for the " .. what .. "." end)
key = obj { nam = "key", disp = "Key", inv = "A key." }
book = menu { nam = "book", disp = "Book", menu = "You read." }
function init() take(key); take(book) end
'''

# (typed, what the answer must hold). A step shows the objects again, not
# the room's text, so the numbers change after the first one.
STEPS = [
    ("2", "Ding, very loud."),              # an object link with arguments
    ("4 1", "The key opens the door."),     # door[1] bell[2] Yard[3] Key[4] Book[5]
    ("5", "You read."),                     # a menu carried
    ("2", "Ding, nil."),
    ("3", "== Yard =="),                    # a way
    ("1", "== Hall =="),                    # the whole scene again, numbered as at first
    ("6 on 2", "The key rings the bell."),  # the arguments of a link are no part of a use
    ("3", "== Yard =="),
    ("1", "== Hall =="),
    ("1", "You shout for the big bell."),   # a code link with a blank in its argument
]


def answers(out):
    parts = out.split("\n> ")
    return [parts[0]] + [p.partition("\n")[2] for p in parts[1:]]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--narvel", required=True)
    args = parser.parse_args()
    narvel = os.path.abspath(args.narvel)
    with tempfile.TemporaryDirectory() as folder:
        game = os.path.join(folder, "game")
        os.mkdir(game)
        with open(os.path.join(game, "main.lua"), "w", encoding="utf-8") as f:
            f.write(GAME)
        lines = "".join(typed + "\n" for typed, _ in STEPS)
        run = subprocess.run([narvel, "--savedir", os.path.join(folder, "saves"), game],
                             input=lines, capture_output=True, text=True, timeout=60, cwd=folder)
    failures = []
    if run.returncode != 0:
        failures.append("exit status %d, stderr %r" % (run.returncode, run.stderr))
    got = answers(run.stdout)
    first = got[0] if got else ""
    for want in ("== Hall ==", "Shout[1]", "bell[2]", "A door[3]. A bell[4].", "Ways: Yard[5]",
                 "Inventory: Key[6] | Book[7]"):
        if want not in first:
            failures.append("the first screen lacks %r: %r" % (want, first))
    for (typed, want), answer in zip(STEPS, got[1:]):
        if want not in answer:
            failures.append("%r answered %r, not %r" % (typed, answer, want))
    if len(got) != len(STEPS) + 1:
        failures.append("%d answers for %d commands: %r" % (len(got) - 1, len(STEPS), run.stdout))
    if "error" in run.stderr:
        failures.append("errors: %r" % run.stderr)
    for f in failures:
        print("FAIL: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
