#!/usr/bin/env python3
"""A bounded fuzz run of the JSON-lines protocol: random and mutated request lines against
`narvel --json` playing the sample game. Every line on stdout must be JSON, and narvel must
answer to the end of its input and exit by itself (no crash, no hang).

Usage: json_requests.py --narvel build/NAME/narvel [--seconds 5] [--seed N]
"""
import argparse
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
GAME = os.path.join(ROOT, "games", "sample")

SEEDS = [
    {"cmd": "look"}, {"cmd": "act 1"}, {"cmd": "use 1 2"}, {"cmd": "go 3"}, {"cmd": "inv"},
    {"cmd": "save fuzz.sav"}, {"cmd": "load fuzz.sav"}, {"tick": True},
    {"input": ["key", True, "space"]}, {"input": ["mouse", True, 1, 10, 20]},
    {"input": ["finger", True, 1, 5, 5]}, {"query": "get_title"}, {"query": "get_ways"},
    {"query": "nothing", "args": [1, "two", None, [3], {"four": 4}]}, {"restart": True},
]

ODD_VALUES = [None, True, False, 0, -1, 2 ** 63, -2 ** 63, 1e308, -1e308, 0.5, "", "x" * 5000,
              "\u0000", "\ud7ff\uffff", "act 99999999999999999999", [], {}, [[[[[]]]]], {"a": {"b": {}}}]


def mutate_value(rng, value, depth=0):
    choice = rng.random()
    if choice < 0.3 or depth > 4:
        return rng.choice(ODD_VALUES)
    if isinstance(value, dict):
        out = dict(value)
        if out and rng.random() < 0.5:
            key = rng.choice(list(out))
            out[key] = mutate_value(rng, out[key], depth + 1)
        else:
            out[rng.choice(["cmd", "input", "query", "args", "tick", "extra"])] = rng.choice(ODD_VALUES)
        return out
    if isinstance(value, list):
        out = list(value)
        if out and rng.random() < 0.5:
            i = rng.randrange(len(out))
            out[i] = mutate_value(rng, out[i], depth + 1)
        else:
            out.append(rng.choice(ODD_VALUES))
        return out
    if isinstance(value, str) and value:
        i = rng.randrange(len(value))
        return value[:i] + rng.choice(["", " ", "999", "/", "\\", "%", "{", "^"]) + value[i + 1:]
    return rng.choice(ODD_VALUES)


def mutate_text(rng, line):
    """Byte-level damage: a cut, a duplicated or dropped character, stray bytes."""
    if not line:
        return "{"
    i = rng.randrange(len(line))
    kind = rng.randrange(5)
    if kind == 0:
        return line[:i]
    if kind == 1:
        return line[:i] + line[i] + line[i:]
    if kind == 2:
        return line[:i] + line[i + 1:]
    if kind == 3:
        return line[:i] + rng.choice(["\x00", "\xff", "[", "]", "\"", "\\u", "1e999999", "-"]) + line[i:]
    return "[" * rng.randrange(1, 3000)


def request(rng):
    base = rng.choice(SEEDS)
    roll = rng.random()
    if roll < 0.35:
        return json.dumps(base)
    if roll < 0.75:
        return json.dumps(mutate_value(rng, base))
    return mutate_text(rng, json.dumps(base))


def one_run(narvel, rng, game, saves):
    lines = [request(rng) for _ in range(rng.randrange(20, 120))]
    stdin = ("\n".join(lines) + "\n").encode("utf-8", "surrogatepass")
    proc = subprocess.run([narvel, "--json", "--seed", "1", "--savedir", saves, game], input=stdin,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
    problems = []
    if proc.returncode != 0:
        problems.append("exit status %d\n%s" % (proc.returncode, proc.stderr.decode("utf-8", "replace")[-2000:]))
    for out in proc.stdout.decode("utf-8", "replace").splitlines():
        try:
            json.loads(out)
        except ValueError:
            problems.append("not a JSON line on stdout: %r" % out[:300])
            break
    if problems:
        problems.append("input was:\n" + "\n".join(l[:300] for l in lines))
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--narvel", required=True)
    parser.add_argument("--seconds", type=float, default=5)
    parser.add_argument("--seed", type=int, default=None)
    opts = parser.parse_args()
    seed = opts.seed if opts.seed is not None else random.randrange(1 << 30)
    rng = random.Random(seed)
    narvel = os.path.abspath(opts.narvel)
    work = tempfile.mkdtemp(prefix="narvel-fuzz-")
    saves = os.path.join(work, "saves")
    # a copy: the requests save and load inside the game folder too
    game = os.path.join(work, "game")
    shutil.copytree(GAME, game)
    runs = 0
    try:
        end = time.monotonic() + opts.seconds
        while runs == 0 or time.monotonic() < end:
            problems = one_run(narvel, rng, game, saves)
            runs += 1
            if problems:
                print("FAIL (seed %d, run %d)" % (seed, runs))
                print("\n".join(problems))
                return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("%d fuzz runs (seed %d), every answer JSON, narvel always survived" % (runs, seed))
    return 0


if __name__ == "__main__":
    sys.exit(main())
