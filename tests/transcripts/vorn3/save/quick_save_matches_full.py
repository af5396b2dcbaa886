#!/usr/bin/env python3
"""A save visits only the objects noted as able to write something; with NARVEL_CHECK_SAVES set,
every save is made that way and by visiting every object, and a difference is an error. This
runs every vorn3 transcript, the tools' transcripts (steps back, reload) and the sample game's
walkthrough so, where the host saves after every step: a change that no part of the runtime
notes fails here. First it makes sure the switch works: a game that changes a list behind the
runtime's back gets the error, naming the line where the two saves part.

Usage: quick_save_matches_full.py --narvel PATH. Exit 0 on success, 1 on a failure.
"""
import glob
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "harness"))
import save_check  # noqa: E402

UNNOTED = r'''=== main3.lua
obj { nam = "book", dsc = false }
obj { nam = "shelf", dsc = false }
obj {
	nam = "@sneak";
	act = function()
		local l = std.ref("shelf").obj
		rawset(l, 1, std.ref("book"))
		rawset(l, "__dirty_flag", true)
		return "sneaked"
	end;
}
room { nam = "main", dsc = "A room." }
=== transcript
> look
A room.
> act @sneak
<i>sneaked</i>
> save $SAVES/a
:: error ~ The quick save differs from the full one at line
:: error ~ std(\"shelf\").obj = std.list { \"book\" }:__dirty(true)
'''


def main():
    transcripts = []
    for pattern in ("tests/transcripts/vorn3/**/*.tr", "tests/tools/**/*.tr"):
        transcripts += sorted(glob.glob(os.path.join(ROOT, pattern), recursive=True))
    sample = os.path.join(ROOT, "games", "sample")
    walkthroughs = [("games/sample/walkthrough.txt", [sample, os.path.join(sample, "walkthrough.txt")])]
    return save_check.run(UNNOTED, "a list changed behind the runtime's back", transcripts, walkthroughs)


if __name__ == "__main__":
    sys.exit(main())
