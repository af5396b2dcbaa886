#!/usr/bin/env python3
"""A file added to the running game without the forget flag initialises the game again: every
object's ini runs again, and so does the game's global `init` below interface level 2.2.0; from
2.2.0 on `init` runs again only when the added file defines it anew. One case per level.

Usage: init_again.py --narvel PATH. Exit 0 on success, 1 on a failure.
"""
import argparse
import os
import shutil
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "harness"))
from transcript import converse, last  # noqa: E402

MAIN = r'''
narvel_version "%s"
inits, oinis = 0, 0
function init() inits = inits + 1 end
main = room { nam = "Hall", dsc = "A hall.", obj = { "lamp" } }
lamp = obj { nam = "lamp", ini = function() oinis = oinis + 1 end,
	act = function(s, what)
		if what == "add" then gamefile("extra.lua") end
		if what == "redefine" then gamefile("again.lua") end
		return "init " .. inits .. ", ini " .. oinis
	end }
'''

EXTRA = 'extra_obj = obj { nam = "extra" }\n'
AGAIN = 'function init() inits = inits + 10 end\n'

# level, then the counts after adding extra.lua and after adding again.lua (which defines init)
CASES = [
    ("1.6.0", "init 2, ini 2", "init 12, ini 3"),
    ("2.2.0", "init 1, ini 2", "init 11, ini 3"),
]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--narvel", required=True)
    opts = parser.parse_args()
    narvel = os.path.abspath(opts.narvel)
    failures = []
    for level, after_add, after_redefine in CASES:
        root = tempfile.mkdtemp(prefix="narvel-v2-init-")
        try:
            game, saves = os.path.join(root, "game"), os.path.join(root, "saves")
            os.makedirs(game)
            os.makedirs(saves)
            for name, text in (("main.lua", MAIN % level), ("extra.lua", EXTRA), ("again.lua", AGAIN)):
                with open(os.path.join(game, name), "w", encoding="utf-8") as f:
                    f.write(text)
            groups, _, _ = converse(narvel, game, saves, ["act lamp,add", "act lamp,redefine"], cwd=game)
            answers = [last(g) for g in groups[:-1]]
            for answer, want in ((answers[1], after_add), (answers[2], after_redefine)):
                got = (answer.get("text") or "") + str(answer.get("error") or "")
                if want not in got:
                    failures.append("level %s: expected %r, got %r" % (level, want, got))
        finally:
            shutil.rmtree(root, ignore_errors=True)
    for f in failures:
        print("FAIL " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
