#!/usr/bin/env python3
"""Under LuaJIT, a session's compiled code stays: a world of a hundred things,
ten in the room, is played for a few hundred commands (examine, use, walk),
with and without the step limit, and the compiler must never have thrown all
its traces away (a flush), which happens when their machine code outgrows the
area the host leaves it. Other Luas have no compiler: the test is skipped.

Usage: traces_kept.py --narvel PATH. Exit 0 on success, 1 on a failure, 77
when the build has no compiler.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

WORLD_END = r'''
room { nam = 'main', disp = 'Room 0', dsc = 'Room number 0.', obj = { 'o1', 'o2', 'o3', 'o4', 'o5', 'o6', 'o7', 'o8', 'o9', 'o10' }, way = { 'hall' } }
room { nam = 'hall', disp = 'Room 1', dsc = 'Room number 1.', obj = { 'o11', 'o12', 'o13', 'o14', 'o15', 'o16', 'o17', 'o18', 'o19', 'o20' }, way = { 'main' } }
obj { nam = 'tool', disp = 'a tool', use = function(s, w) return 'You use the tool on ' .. std.dispof(w) .. '.' end }
player { nam = 'player', room = 'main', obj = { 'tool' } }
local counts = { flush = 0, start = 0 }
local jit = rawget(_G, 'jit')
if type(jit) == 'table' and type(jit.attach) == 'function' then
	jit.attach(function(what) counts[what] = (counts[what] or 0) + 1 end, 'trace')
end
obj { nam = '@traces', act = function()
	if type(jit) ~= 'table' or type(jit.attach) ~= 'function' then return 'no compiler' end
	return string.format('flushes %d traces %d', counts.flush, counts.start)
end }
'''


def world():
    lines = ["obj { nam = 'o%d', disp = 'thing %d', dsc = 'A {thing %d} lies here.', "
             "act = 'A plain thing, number %d.' }" % (i, i, i, i) for i in range(1, 101)]
    return "\n".join(lines) + WORLD_END


def play(narvel, game, options):
    commands = []
    for _ in range(150):
        commands += ["act o5", "use tool,o5", "go hall", "act o15", "go main"]
    commands.append("act @traces")
    r = subprocess.run([narvel, "--json", "--undo-steps=0"] + options + [game],
                       input="".join(c + "\n" for c in commands), capture_output=True, text=True, timeout=240)
    answers = [json.loads(line) for line in r.stdout.splitlines() if line.startswith("{")]
    if len(answers) != len(commands) + 1:
        return None, "%d answers to %d commands; stderr:\n%s" % (len(answers), len(commands) + 1, r.stderr)
    text = (answers[-1].get("text") or "").replace("<i>", "").replace("</i>", "")
    return text.strip().split("\n")[0], None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--narvel", required=True)
    narvel = parser.parse_args().narvel
    failures = 0
    with tempfile.TemporaryDirectory(prefix="narvel-traces-") as folder:
        with open(os.path.join(folder, "main3.lua"), "w") as f:
            f.write(world())
        for name, options in (("no step limit", ["--step-limit=0"]), ("step limit", [])):
            text, why = play(narvel, folder, options)
            if why:
                failures += 1
                print("FAIL %s: %s" % (name, why))
            elif text == "no compiler":
                print("skip: this build has no compiler")
                return 77
            elif not text.startswith("flushes 0 "):
                failures += 1
                print("FAIL %s: the compiler threw its traces away: %s" % (name, text))
            else:
                print("ok   %s: %s" % (name, text))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
