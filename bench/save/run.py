#!/usr/bin/env python3
"""Save and load benchmark of vorn3 (or, with --generation vorn2, of vorn2) through the real engine.

For each world size and share of changed objects: generate the world (gen_world.py --save, or
gen_vorn2_world.py), start
`narvel --json` on it, change the objects, then time the "save" and "load" commands as the
host sends them (the wall time from sending the command to its answer) and measure the file.
Prints a Markdown table; each figure is the median of --repeat runs.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SYNC = '{"query": "__bench_sync__"}'


class Engine:
    def __init__(self, narvel, game, saves):
        self.proc = subprocess.Popen([narvel, "--json", "--savedir", saves, game], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self._until_sync_after(None)  # the answer to the first "look"

    def send(self, request):
        start = time.perf_counter()
        answers = self._until_sync_after(request)
        return time.perf_counter() - start, answers

    def _until_sync_after(self, request):
        if request is not None:
            self.proc.stdin.write(request + "\n")
        self.proc.stdin.write(SYNC + "\n")
        self.proc.stdin.flush()
        answers = []
        for line in self.proc.stdout:
            obj = json.loads(line)
            if isinstance(obj, dict) and obj.get("query") == "__bench_sync__":
                return answers
            answers.append(obj)
        raise RuntimeError("narvel ended early")

    def close(self):
        self.proc.stdin.close()
        self.proc.wait()


# How each generation's world is made and changed.
GENERATIONS = {
    "vorn3": (lambda n, game: [os.path.join(HERE, "..", "gen_world.py"), "--save", str(n), game],
              "act @bench change %d"),
    "vorn2": (lambda n, game: [os.path.join(HERE, "gen_vorn2_world.py"), str(n), game],
              "act bench,change,%d"),
}


def measure(narvel, objects, changed, repeat, generation="vorn3"):
    root = tempfile.mkdtemp(prefix="narvel-bench-")
    try:
        game, saves = os.path.join(root, "game"), os.path.join(root, "saves")
        os.makedirs(saves)
        generate, change = GENERATIONS[generation]
        subprocess.run([sys.executable] + generate(objects, game), check=True)
        engine = Engine(narvel, game, saves)
        engine.send(change % changed)
        path = os.path.join(saves, "bench.sav")
        saves_t, loads_t = [], []
        for _ in range(repeat):
            t, answers = engine.send("save " + path)
            check(answers, "save")
            saves_t.append(t)
            t, answers = engine.send("load " + path)
            check(answers, "load")
            loads_t.append(t)
        size = os.path.getsize(path)
        engine.close()
        return statistics.median(saves_t), statistics.median(loads_t), size
    finally:
        shutil.rmtree(root, ignore_errors=True)


def check(answers, what):
    for a in answers:
        if isinstance(a, dict) and a.get("error"):
            raise RuntimeError("%s failed: %s" % (what, a["error"]))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--narvel", required=True)
    parser.add_argument("--objects", default="1000,10000,100000")
    parser.add_argument("--changes", default="0.1,1,10", help="percent of the objects changed")
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--generation", choices=sorted(GENERATIONS), default="vorn3")
    opts = parser.parse_args()
    print("| objects | changed | save ms | load ms | file KiB |")
    print("|---:|---:|---:|---:|---:|")
    for objects in [int(x) for x in opts.objects.split(",")]:
        for percent in [float(x) for x in opts.changes.split(",")]:
            changed = max(1, int(objects * percent / 100))
            save, load, size = measure(opts.narvel, objects, changed, opts.repeat, opts.generation)
            print("| %d | %d (%g%%) | %.1f | %.1f | %.1f |" % (objects, changed, percent, save * 1000,
                                                            load * 1000, size / 1024), flush=True)


if __name__ == "__main__":
    main()
