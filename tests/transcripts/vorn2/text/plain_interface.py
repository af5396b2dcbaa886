#!/usr/bin/env python3
"""The vorn2 core's own interface object, the plain text of the text mode, with
no host bridge: the runtime's files are copied without vorn2/ext and narvel
runs them with --vorn. Checks the screen of an action, the title, object
numbers after references (a name that reads as a number is its own number),
literal, stray and unmatched braces, descriptions without hinting, and the scene formatter.

Usage: plain_interface.py --narvel PATH. Exit 0 on success, 1 on a failure.
"""
import argparse
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "harness"))
from transcript import converse, last  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..")

GAME = r'''
main = room { nam = "main", dsc = "A room.", obj = { "knife", "seven" }, way = { "hall" } }
hall = room { nam = "hall", dsc = "A hall.", way = { "main" } }
knife = obj { nam = "knife", dsc = "A {knife} and a \\{b\\} {c}.", act = "Sharp.", tak = false }
seven = obj { nam = "7", dsc = "Number {seven}.", act = "Seven." }
coin = obj { nam = "coin", inv = "A coin." }
lone = obj { nam = "lone", dsc = "Only {me}." }
odd = obj { nam = "odd", dsc = "A {x{y} z; {a\\}b}; stray } and {open." }
game.act = "Nothing."
vorn.module_cmd(function(w)
	if w == "fmt" then
		return vorn.fmt("a  \t b\n\nc^d\\^e\\\\f\\g", 5, "^end"), true
	end
	if w == "hint" then
		game.hinting = true
		return "on", true
	end
	if w == "alone" then
		main.obj:zap()
		main.obj:add("lone")
		return "alone", true
	end
	if w == "odd" then
		main.obj:add("odd")
		return "odd", true
	end
end)
function init() take(coin) end
'''

# (command, the text it must answer exactly); the first is the opening "look".
STEPS = [
    ("look", "[main]\n\nA room. \n\nA knife and a \\b\\ c. Number seven. \n"),
    ("act knife", "Sharp.\n\nA knife and a \\b\\ c. Number seven. \n"),
    ("hint", "on"),
    ("look", "[main]\n\nA room. \n\nA knife(1) and a {b} c(1). Number seven(7). \n"),
    ("1", "Sharp.\n\nA knife(1) and a {b} c(1). Number seven(7). \n"),
    ("obj", "knife(1),7(7)\n"),
    ("inv", "coin(4)\n"),
    ("way", "hall(3)\n"),
    ("ls", "knife(1),7(7)\n\ncoin(4)\n\nhall(3)\n"),
    ("fmt", "a b c\nd^e\\f\\g\nend"),
    ("alone", "alone"),
    ("wait", "Only me(1). \n"),
    ("act 1", "Nothing.\n\nOnly me(1). \n"),
    ("odd", "odd"),
    ("wait", "Only me(1). A xy(2) z; a}b(2); stray } and {open. \n"),
    ("go hall", "[hall]\n\nA hall. \n"),
]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--narvel", required=True)
    narvel = parser.parse_args().narvel
    failures = 0
    with tempfile.TemporaryDirectory(prefix="narvel-vorn2-plain-") as folder:
        runtime = os.path.join(folder, "vorn")
        shutil.copytree(os.path.join(ROOT, "vorn", "vorn2"), os.path.join(runtime, "vorn2"),
                        ignore=lambda d, names: ["ext"] if os.path.basename(d) == "vorn2" else [])
        game = os.path.join(folder, "game")
        os.makedirs(game)
        with open(os.path.join(game, "main.lua"), "w") as f:
            f.write(GAME)
        answers, stderr, _ = converse(narvel, game, os.path.join(folder, "saves"),
                                      [c for c, _ in STEPS[1:]], options=["--vorn", runtime])
        for (command, want), answer in zip(STEPS, answers):
            got = last(answer)
            if got.get("text") == want and got.get("flag") is True:
                print("ok   %s" % command)
            else:
                failures += 1
                print("FAIL %s: wanted %r, got %r" % (command, want, got))
        if "error" in stderr:
            failures += 1
            print("FAIL errors: " + stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
