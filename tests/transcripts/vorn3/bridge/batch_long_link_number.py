#!/usr/bin/env python3
"""The plain-text (batch) player turns a typed link number into a click; a number too long to
be a link number is sent to the game as typed, and the player goes on.

Usage: batch_long_number.py --narvel PATH. Exit 0 on success, 1 on a failure.
"""
import argparse
import os
import subprocess
import sys
import tempfile

GAME = '''
room { nam = "main", dsc = "A room.", obj = { "apple" } }
obj { nam = "apple", dsc = "An {apple}.", act = "You look at the apple." }
'''


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--narvel", required=True)
    args = parser.parse_args()
    narvel = os.path.abspath(args.narvel)
    with tempfile.TemporaryDirectory() as folder:
        game = os.path.join(folder, "game")
        os.mkdir(game)
        with open(os.path.join(game, "main3.lua"), "w", encoding="utf-8") as f:
            f.write(GAME)
        lines = "99999999999\n1 99999999999999\n1\n"
        run = subprocess.run([narvel, "--savedir", os.path.join(folder, "saves"), game],
                             input=lines, capture_output=True, text=True, timeout=60, cwd=folder)
    failures = []
    if run.returncode != 0:
        failures.append("exit status %d, stderr %r" % (run.returncode, run.stderr))
    if "You look at the apple." not in run.stdout:
        failures.append("the click after the long numbers did not run: %r" % run.stdout)
    for f in failures:
        print("FAIL: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
