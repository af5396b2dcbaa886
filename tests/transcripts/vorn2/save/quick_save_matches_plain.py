#!/usr/bin/env python3
"""A save takes short ways where the runtime's own rule of what is state is in place (the rule
applied inline, the globals' sorted names kept while the set of names stays, the busy indicator
told once). With NARVEL_CHECK_SAVES set, every save is made both the plain way and the quick
way, and a difference is an error. This runs every vorn2 transcript, the tools' transcripts
of vorn2 games and the walkthroughs of the vorn2 games so, where the host saves after every
step. First it makes sure the switch works: a game whose save method writes something new at
each call gets the error.

Usage: quick_save_matches_plain.py --narvel PATH. Exit 0 on success, 1 on a failure.
"""
import glob
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "harness"))
import save_check  # noqa: E402

CHANGING = r'''=== main.lua
narvel_version "1.6.0"
visits = 0
main = room { nam = "Hall", dsc = "A hall.", obj = { "clock" } }
clock = obj { nam = "clock", dsc = "A {clock}.",
	act = function() ticking = true return "tick" end,
	save = function(self, name, h, need)
		if ticking then
			visits = visits + 1
			h:write("-- visit " .. visits .. "\n")
		end
	end }
=== transcript
> look
A hall. 

A <a:01>clock</a>. 
> act clock
<i>tick</i>

A <a:01>clock</a>. 
> save $SAVES/a
:: error ~ The quick save differs from the plain one at line
'''


def is_vorn2(tr):
    with open(tr, encoding="utf-8", errors="replace") as f:
        return "=== main.lua" in f.read()


def main():
    transcripts = sorted(glob.glob(os.path.join(ROOT, "tests/transcripts/vorn2/**/*.tr"), recursive=True))
    transcripts += [tr for tr in sorted(glob.glob(os.path.join(ROOT, "tests/tools/**/*.tr"), recursive=True))
                    if is_vorn2(tr)]
    walkthroughs = []
    for game, script, options in (("mill", "walkthrough.txt", []),
                                  ("bundled", "walkthrough-en.txt", ["--lang=en"])):
        folder = os.path.join(ROOT, "games", game)
        walkthroughs.append(("games/%s/%s" % (game, script), options + [folder, os.path.join(folder, script)]))
    return save_check.run(CHANGING, "a save method that writes anew at each call", transcripts, walkthroughs)


if __name__ == "__main__":
    sys.exit(main())
