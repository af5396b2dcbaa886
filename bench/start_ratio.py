#!/usr/bin/env python3
"""The start of a game beside the least a Lua process must do for it: the
narvel program answering the first screen of a game (`narvel --json GAME`, no
request after it) against the stand-alone interpreter of the same Lua
compiling, with `loadfile` and without running them, every Lua file that
narvel reads while it starts that game (the runtime's files and the game's
main file).

    start_ratio.py [--game games/sample] [--runs 40] INTERPRETER=NARVEL[:OPTION...] ...

    e.g. start_ratio.py luajit=build/luajit/narvel lua5.4=build/lua54/narvel

Options after a colon go to that narvel only (--vorn=DIR, for one).

The files are found by running narvel once under strace (the files it opens
that end in ".lua"). The two programs run in turn, RUNS times each, after two
runs of each that are not counted; printed are the medians of the CPU time
(user and system, as the kernel accounts the child) and of the wall-clock
time, and their ratios. The CPU figure is the one to read on a busy machine.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

# Compiles every file named on its command line, runs none of them.
REFERENCE = """
for i = 1, select("#", ...) do
    local name = select(i, ...)
    local chunk, why = loadfile(name)
    if not chunk then
        io.stderr:write(why, "\\n")
        os.exit(1)
    end
end
"""


def narvel_command(narvel, options, game, saves):
    return [narvel] + options + ["--json", "--savedir", saves, game]


def files_read(command, work):
    """The Lua files the command opens, in the order it first opens them."""
    trace = os.path.join(work, "trace.txt")
    with open(os.devnull, "rb") as stdin:
        subprocess.run(["strace", "-f", "-y", "-qq", "-e", "trace=open,openat,openat2", "-o", trace] + command,
                       stdin=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    seen = []
    with open(trace, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = re.search(r"= \d+<([^>]*\.lua)>\s*$", line)
            if m and m.group(1) not in seen:
                seen.append(m.group(1))
    return seen


def one_run(command):
    """CPU seconds (user and system) and wall-clock seconds of one run."""
    with open(os.devnull, "rb") as stdin:
        start = time.perf_counter()
        proc = subprocess.Popen(command, stdin=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(proc.pid, 0)
        wall = time.perf_counter() - start
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        sys.exit("%s failed with status %d" % (" ".join(command), proc.returncode))
    return usage.ru_utime + usage.ru_stime, wall


def measure(commands, runs):
    """Medians of CPU and wall-clock time per command, run in turn."""
    cpu = [[] for _ in commands]
    wall = [[] for _ in commands]
    for i in range(runs + 2):
        for k, command in enumerate(commands):
            c, w = one_run(command)
            if i >= 2:
                cpu[k].append(c)
                wall[k].append(w)
    return [(statistics.median(c), statistics.median(w)) for c, w in zip(cpu, wall)]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("pairs", nargs="+", metavar="INTERPRETER=NARVEL")
    parser.add_argument("--game", default=os.path.join(ROOT, "games", "sample"))
    parser.add_argument("--runs", type=int, default=40)
    opts = parser.parse_args()
    if not shutil.which("strace"):
        sys.exit("strace is not installed (scripts/setup.sh installs it)")
    game = os.path.abspath(opts.game)
    work = tempfile.mkdtemp(prefix="narvel-start-")
    try:
        reference = os.path.join(work, "compile_only.lua")
        with open(reference, "w") as f:
            f.write(REFERENCE)
        saves = os.path.join(work, "saves")
        print("| program | files | narvel CPU (ms) | compile only CPU (ms) | ratio | narvel wall (ms) | compile only wall (ms) | ratio |")
        print("|---|---:|---:|---:|---:|---:|---:|---:|")
        for pair in opts.pairs:
            interpreter, _, program = pair.partition("=")
            narvel, *options = program.split(":")
            if not narvel or not shutil.which(interpreter):
                sys.exit("%s: give INTERPRETER=NARVEL with an interpreter on the PATH" % pair)
            command = narvel_command(os.path.abspath(narvel), options, game, saves)
            files = files_read(command, work)
            if not files:
                sys.exit("%s read no Lua file under strace" % narvel)
            (n_cpu, n_wall), (r_cpu, r_wall) = measure([command, [interpreter, reference] + files], opts.runs)
            print("| %s | %d | %.2f | %.2f | %.2f | %.2f | %.2f | %.2f |" %
                  (pair, len(files), n_cpu * 1e3, r_cpu * 1e3, n_cpu / r_cpu, n_wall * 1e3, r_wall * 1e3,
                   n_wall / r_wall))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
