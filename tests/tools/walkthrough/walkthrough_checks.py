#!/usr/bin/env python3
"""narvel test plays a walkthrough script against a fixture game and checks its answers: a
script whose checks hold passes with exit code 0; each kind of check that fails is printed with
the script's line, the command, what was expected and what came, and the run exits 1; a script
that is no script exits 2 before anything runs. Saves of a script go to a folder of its own,
never into the game's folder, and a fixed seed makes the random numbers the same on every run.

Usage: walkthrough_checks.py --narvel PATH. Exit 0 on success, 1 on a failure.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

GAME = r'''
room { nam = "main", title = "Hall", dsc = "A hall.", way = { "garden" }, obj = { "coin", "die" } }
room { nam = "garden", title = "Garden", dsc = "A garden.", way = { "main" } }
obj { nam = "coin", dsc = "A {coin}.", tak = "Taken." }
obj { nam = "die", dsc = "A {die}.", act = function() return "You roll " .. rnd(1000000) .. "." end }
obj { nam = "@boom", act = function() error("boom on purpose") end }
'''

PASSING = '''# a script whose checks all hold
title: Hall
contains: A hall.
> act coin
contains: Taken.
lacks: A coin.
inventory: coin
> save one
> go garden
title: Garden
matches: ^A garden\\.$
> load one
title: Hall
> /undo
title: Garden
'''

# (script, expected exit code, texts the output must hold)
CASES = [
    ("passing", PASSING, 0, ["passing.txt: passed (5 commands, 9 checks)"]),
    ("failing", '''> act coin
contains: You take the coin.
lacks: Taken.
matches: ^Nothing
title: Garden
inventory: coin | key
> act @boom
''', 1, [
        'failing.txt:2: after "act coin": the text does not contain "You take the coin."; it was:',
        "    Taken.",
        'failing.txt:3: after "act coin": the text contains "Taken.", which it must not',
        'failing.txt:4: after "act coin": no line of the text matches /^Nothing/',
        'failing.txt:5: after "act coin": the title is "Hall", not "Garden"',
        'failing.txt:6: after "act coin": the inventory is "coin", not "coin | key"',
        'failing.txt:7: after "act @boom": the game raised an error: main3.lua:6: boom on purpose',
        "failing.txt: 6 failed (2 commands, 5 checks)",
    ]),
    ("opening", "title: Garden\n", 1, ['opening.txt:1: at the opening screen: the title is "Hall", not "Garden"']),
    ("unknown", "> act coin\nhas: coin\n", 2, ["unknown.txt:2: not a command (> ...) nor a check"]),
    ("badregex", "matches: (\n", 2, ["badregex.txt:1: not a regular expression: ("]),
]


def run(narvel, args, cwd):
    p = subprocess.run([narvel, "test"] + args, capture_output=True, text=True, cwd=cwd, timeout=60)
    return p.returncode, p.stdout + p.stderr


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--narvel", required=True)
    narvel = os.path.abspath(parser.parse_args().narvel)
    failures = []
    tmp = tempfile.mkdtemp(prefix="narvel-walkthrough-")
    try:
        game = os.path.join(tmp, "game")
        os.makedirs(game)
        with open(os.path.join(game, "main3.lua"), "w", encoding="utf-8") as f:
            f.write(GAME)
        for name, script, code, texts in CASES:
            with open(os.path.join(tmp, name + ".txt"), "w", encoding="utf-8") as f:
                f.write(script)
            got, out = run(narvel, ["game", name + ".txt"], tmp)
            if got != code:
                failures.append("%s: exit code %d, not %d\n%s" % (name, got, code, out))
            for text in texts:
                if text not in out:
                    failures.append("%s: the output lacks %r\n%s" % (name, text, out))
        if os.listdir(game) != ["main3.lua"]:
            failures.append("the script's save went into the game folder: %r" % os.listdir(game))
        # several scripts, each from the start; the same seed gives the same roll
        with open(os.path.join(tmp, "roll.txt"), "w", encoding="utf-8") as f:
            f.write("> act die\n")
        p = subprocess.run([narvel, "--json", "--seed", "1", "game"], input="act die\n", capture_output=True,
                           text=True, cwd=tmp, timeout=60)
        last = p.stdout.splitlines()[-1]
        roll = last.split("You roll ")[1].split(".")[0] if "You roll " in last else "?"
        with open(os.path.join(tmp, "roll.txt"), "w", encoding="utf-8") as f:
            f.write("> act die\ncontains: You roll %s.\n" % roll)
        got, out = run(narvel, ["game", "roll.txt", "passing.txt", "roll.txt"], tmp)
        if got != 0 or out.count("roll.txt: passed") != 2 or "passing.txt: passed" not in out:
            failures.append("each script from the start, with seed 1: exit %d\n%s" % (got, out))
        got, out = run(narvel, ["--seed", "2", "game", "roll.txt"], tmp)
        if got != 1:
            failures.append("another seed gives another roll: exit %d\n%s" % (got, out))
        got, out = run(narvel, ["game", "missing.txt"], tmp)
        if got != 2 or "cannot read missing.txt" not in out:
            failures.append("a missing script: exit %d\n%s" % (got, out))
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    for f in failures:
        print("FAIL " + f)
    if not failures:
        print("walkthrough checks: all cases passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
