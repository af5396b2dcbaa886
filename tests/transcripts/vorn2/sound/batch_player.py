#!/usr/bin/env python3
"""The batch player shows a vorn2 game's sound and music requests as it
shows a vorn3 game's: the sound of the command that asked for it (stops in
words), the music when it changes, and nothing of either on the answers
after.

Usage: batch_player.py --narvel PATH. Exit 0 on success, 1 on a failure.
"""
import argparse
import os
import subprocess
import sys
import tempfile

GAME = '''narvel_version "1.6.0"
main = room { nam = "main", dsc = "A room.", obj = { "drum", "radio" } }
drum = obj {
	nam = "drum", dsc = "A {drum}.",
	act = function() add_sound("a.ogg"); stop_sound(2, 500); return "Boom." end,
}
radio = obj {
	nam = "radio", dsc = "A {radio}.",
	act = function() if is_music() then stop_music() else set_music("m.ogg") end return "Click." end,
}
'''

# (typed, what the answer must hold, what it must not)
STEPS = [
    ("1", "[sound: a.ogg; channel 2 stopped, fading out over 500 ms]", "[music"),
    ("wait", "", "[sound"),
    ("2", "[music: m.ogg]", "[sound"),
    ("wait", "", "[music"),
    ("2", "[music: stopped]", "[sound"),
]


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
        lines = "".join(typed + "\n" for typed, _, _ in STEPS)
        run = subprocess.run([narvel, "--savedir", os.path.join(folder, "saves"), game],
                             input=lines, capture_output=True, text=True, timeout=60, cwd=folder)
    failures = []
    if run.returncode != 0:
        failures.append("exit status %d, stderr %r" % (run.returncode, run.stderr))
    got = [p.partition("\n")[2] for p in run.stdout.split("\n> ")[1:]]
    if len(got) != len(STEPS):
        failures.append("%d answers for %d commands: %r" % (len(got), len(STEPS), run.stdout))
    for (typed, want, unwanted), answer in zip(STEPS, got):
        if want not in answer or unwanted in answer:
            failures.append("%r answered %r (wanted %r, not %r)" % (typed, answer, want, unwanted))
    for f in failures:
        print("FAIL: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
