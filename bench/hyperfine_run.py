#!/usr/bin/env python3
"""Times the narvel program as a whole with hyperfine, for worlds of 100, 1,000
and 10,000 objects (bench/gen_world.py):

- start: the process from launch to the answer of the first "look" (stdin empty);
- act, go: a session of COMMANDS commands, less the start, divided by COMMANDS.

    hyperfine_run.py NARVEL [--commands 300] [--runs 10]

Prints a Markdown table of mean times.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SIZES = (100, 1000, 10000)


def hyperfine(commands, runs, work):
    out = os.path.join(work, "result.json")
    subprocess.run(["hyperfine", "--style", "none", "--warmup", "2", "--runs", str(runs),
                    "--export-json", out] + commands, check=True, stdout=subprocess.DEVNULL)
    with open(out) as f:
        return [r["mean"] for r in json.load(f)["results"]]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("narvel")
    parser.add_argument("--commands", type=int, default=300)
    parser.add_argument("--runs", type=int, default=10)
    opts = parser.parse_args()
    if not shutil.which("hyperfine"):
        sys.exit("hyperfine is not installed (scripts/setup.sh installs it)")
    narvel = os.path.abspath(opts.narvel)
    work = tempfile.mkdtemp(prefix="narvel-hyperfine-")
    try:
        inputs = {
            "start": None,
            "act": ["act o5"] * opts.commands,
            "go": ["go hall", "go main"] * (opts.commands // 2),
        }
        for name, lines in inputs.items():
            path = os.path.join(work, name + ".txt")
            with open(path, "w") as f:
                f.write("" if lines is None else "\n".join(lines) + "\n")
        print("| objects | start (ms) | act (us) | go (us) |")
        print("|---:|---:|---:|---:|")
        for n in SIZES:
            game = os.path.join(work, "world%d" % n)
            subprocess.run([sys.executable, os.path.join(HERE, "gen_world.py"), str(n), game], check=True)
            saves = os.path.join(work, "saves")
            cmd = "%s --json --savedir %s %s < %s" % (narvel, saves, game, "%s")
            start, act, go = hyperfine([cmd % os.path.join(work, k + ".txt") for k in ("start", "act", "go")],
                                       opts.runs, work)
            per = lambda total, count: (total - start) / count * 1e6
            print("| %d | %.1f | %.0f | %.0f |" % (n, start * 1e3, per(act, opts.commands),
                                                   per(go, 2 * (opts.commands // 2))))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
