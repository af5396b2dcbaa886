#!/usr/bin/env python3
"""The steps kept to take back are bounded: after 130 steps, {"undo": 1000} takes back the last
100 (the oldest went first) and lands on the state after step 30, with that step's screen.
--undo-steps sets the bound: 5 keeps five steps, 0 none at all.

Usage: at_most_a_hundred_steps.py --narvel PATH. Exit 0 on success, 1 on a failure.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

GAME = '''global { count = 0 }
room { nam = "main", dsc = "A room.", obj = { "coin" } }
obj { nam = "coin", dsc = "A {coin}.", act = function() count = count + 1; return "Count " .. count .. "." end }
'''


# (options, steps taken back, the count of the screen then)
CASES = [([], 100, 30), (["--undo-steps", "5"], 5, 125), (["--undo-steps", "0"], None, None)]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--narvel", required=True)
    narvel = parser.parse_args().narvel
    failures = []
    for options, back, count in CASES:
        tmp = tempfile.mkdtemp(prefix="narvel-undo-")
        try:
            with open(os.path.join(tmp, "main3.lua"), "w", encoding="utf-8") as f:
                f.write(GAME)
            requests = ["act coin"] * 130 + ['{"undo": 1000}', '{"undo": 1}', "act coin"]
            p = subprocess.run([narvel, "--json"] + options + [tmp], input="\n".join(requests) + "\n",
                               capture_output=True, text=True, timeout=120)
            answers = [json.loads(line) for line in p.stdout.splitlines()]
        finally:
            shutil.rmtree(tmp, ignore_errors=True)
        undo, again, step = answers[-3], answers[-2], answers[-1]
        what = " ".join(options) or "by default"
        if back is None:
            if undo.get("error") != "There is no step to take back.":
                failures.append("%s: nothing is kept: %r" % (what, undo))
            continue
        if undo.get("undone") != back or "Count %d." % count not in (undo.get("text") or ""):
            failures.append("%s: undo 1000 after 130 steps: undone %r, text %r"
                            % (what, undo.get("undone"), undo.get("text")))
        if again.get("error") != "There is no step to take back.":
            failures.append("%s: nothing is kept before the oldest step: %r" % (what, again))
        if "Count %d." % (count + 1) not in (step.get("text") or ""):
            failures.append("%s: the game goes on from step %d: %r" % (what, count, step.get("text")))
    for f in failures:
        print("FAIL " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
