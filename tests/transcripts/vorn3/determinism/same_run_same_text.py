#!/usr/bin/env python3
"""One game, one seed, one walkthrough: the same bytes every time. The sample
game is played through the JSON driver three times in fresh processes (each
with its own hash seed), and a game that lists its objects with
for_each_obj and deletes them (the "Deleting" lines of a reset) besides.

Usage: same_run_same_text.py --narvel PATH. Exit 0 on success, 1 on a failure.
"""
import argparse
import os
import subprocess
import sys
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..")
SAMPLE = os.path.join(ROOT, "games", "sample")
WALKTHROUGH = ["act seaweed", "act key", "use key door", "go hall", "go cellar", "act matches",
               "act oil", "go hall", "go lamproom", "use oil lamp", "use matches lamp"]

LISTING = r'''
room { nam = 'main', dsc = 'A room.', obj = { 'a1', 'b2', 'c3' } }
for _, n in ipairs { 'a1', 'b2', 'c3', 'd4', 'e5', 'f6', 'g7', 'h8' } do obj { nam = n, dsc = '{' .. n .. '}.' } end
obj {
	nam = '@list';
	act = function()
		local names = {}
		std.for_each_obj(function(o) names[#names + 1] = std.tostr(o.nam) end)
		return table.concat(names, ' ')
	end;
}
'''


def play(narvel, game, commands, saves):
    r = subprocess.run([narvel, "--json", "--seed", "42", "--savedir", saves, game],
                       input="".join(c + "\n" for c in commands), capture_output=True, text=True, timeout=60)
    return r.stdout + "\n--- stderr ---\n" + r.stderr


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--narvel", required=True)
    narvel = parser.parse_args().narvel
    failures = 0
    with tempfile.TemporaryDirectory(prefix="narvel-determinism-") as folder:
        listing = os.path.join(folder, "listing")
        os.makedirs(listing)
        with open(os.path.join(listing, "main3.lua"), "w") as f:
            f.write(LISTING)
        for name, game, commands in (("sample", SAMPLE, WALKTHROUGH),
                                     ("listing", listing, ["act @list", "save " + os.path.join(folder, "s"),
                                                           "load " + os.path.join(folder, "s")])):
            runs = [play(narvel, game, commands, os.path.join(folder, "saves%d" % i)) for i in range(3)]
            if len(set(runs)) != 1:
                failures += 1
                print("FAIL %s: the runs differ:\n%s\n=====\n%s" % (name, runs[0], runs[1]))
            else:
                print("ok   %s" % name)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
