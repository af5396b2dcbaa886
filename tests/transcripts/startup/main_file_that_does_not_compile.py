#!/usr/bin/env python3
"""A game whose main file does not compile cannot run: the JSON driver and the
batch player report the error and end with exit status 1, for both runtime
generations. A main file that compiles but fails as it runs is reported and
play goes on (exit 0), as before.

Usage: main_file_that_does_not_compile.py --narvel PATH. Exit 0 on success, 1 on a failure.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

CASES = [
    # (main file, its text, whether it compiles)
    ("main3.lua", 'room { nam = "main", dsc = "x"\n', False),
    ("main.lua", 'main = room { nam = "main", dsc = "x"\n', False),
    ("main3.lua", 'room { nam = "main", dsc = "A room." }\nerror("late")\n', True),
]


def run(narvel, game, json_mode):
    args = [narvel] + (["--json"] if json_mode else []) + ["--savedir", os.path.join(game, "saves"), game]
    return subprocess.run(args, input="look\n", capture_output=True, text=True, timeout=60)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--narvel", required=True)
    narvel = parser.parse_args().narvel
    failures = []
    with tempfile.TemporaryDirectory(prefix="narvel-nocompile-") as folder:
        for i, (name, text, compiles) in enumerate(CASES):
            game = os.path.join(folder, "game%d" % i)
            os.makedirs(game)
            with open(os.path.join(game, name), "w") as f:
                f.write(text)
            expected = 0 if compiles else 1
            r = run(narvel, game, True)
            lines = [json.loads(l) for l in r.stdout.splitlines() if l.strip()]
            if r.returncode != expected or not lines or "error" not in lines[0]:
                failures.append("json %s %r: exit %d, %r" % (name, text, r.returncode, r.stdout))
            if not compiles and len(lines) != 1:
                failures.append("json %s: answered %d lines after the start" % (name, len(lines)))
            r = run(narvel, game, False)
            if r.returncode != expected or "error:" not in r.stderr:
                failures.append("batch %s %r: exit %d, %r" % (name, text, r.returncode, r.stderr))
    for f in failures:
        print("FAIL " + f)
    print("%d checks failed" % len(failures) if failures else "ok")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
