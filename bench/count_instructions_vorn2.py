#!/usr/bin/env python3
"""Counts the Lua VM instructions that one command costs in the vorn2 runtime
(core, modules and host bridge, inside the real host), for the vorn2 worlds of
bench/gen_world.py. The count does not depend on the machine or on the heap, so
equal counts for worlds of different sizes show that a command does no work
for objects the player cannot see.

    count_instructions_vorn2.py NARVEL [SIZE ...] [--command COMMAND ...]

Runs narvel with --debug (which keeps the debug library for the game), adds to
the generated main.lua a command hook that runs a command under a count hook,
and prints a Markdown table. Default sizes 100, 1000, 10000; default commands
"act o5", "go hall", "go main", "use tool, o5".
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

COUNTER = r'''
local sethook = debug.sethook
vorn.module_cmd(function(word, args)
	if word ~= "count" then
		return
	end
	local command = table.concat(args, ", ")
	local n = 0
	sethook(function() n = n + 1 end, "", 1)
	iface:cmd(command)
	sethook()
	return "count " .. n, true
end)
'''


def count(narvel, game, commands):
    stdin = "".join("count " + c + "\n" for c in commands)
    r = subprocess.run([narvel, "--json", "--debug", "--seed", "1", "--savedir", os.path.join(game, "saves"), game],
                       input=stdin, capture_output=True, text=True, timeout=600)
    answers = [json.loads(line) for line in r.stdout.split("\n") if line.strip()][1:]
    out = []
    for a in answers:
        text = a.get("text") or ""
        if not text.startswith("count "):
            raise SystemExit("no count: %r" % a)
        out.append(int(text.split()[1]))
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("narvel")
    parser.add_argument("sizes", type=int, nargs="*", default=[100, 1000, 10000])
    parser.add_argument("--command", action="append", dest="commands")
    opts = parser.parse_args()
    commands = opts.commands or ["act o5", "go hall", "go main", "use tool, o5"]
    print("| objects | " + " | ".join('"%s"' % c for c in commands) + " |")
    print("|---:|" + "---:|" * len(commands))
    with tempfile.TemporaryDirectory(prefix="narvel-count-vorn2-") as work:
        for n in opts.sizes:
            game = os.path.join(work, "world%d" % n)
            subprocess.run([sys.executable, os.path.join(HERE, "gen_world.py"), "--vorn2", str(n), game], check=True)
            with open(os.path.join(game, "main.lua"), "a") as f:
                f.write(COUNTER)
            print("| %d | %s |" % (n, " | ".join("{:,}".format(c) for c in count(opts.narvel, game, commands))))
    return 0


if __name__ == "__main__":
    sys.exit(main())
