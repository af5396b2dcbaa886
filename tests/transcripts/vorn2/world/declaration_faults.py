#!/usr/bin/env python3
"""Faulty declarations of a vorn2 game, one fixture game each: the constructors'
errors name the game's line, the checks of the game's initialisation name
the list and the member, and the session still answers afterwards.

Usage: declaration_faults.py --narvel PATH. Exit 0 on success, 1 on a failure.
"""
import argparse
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "harness"))
from transcript import converse, last  # noqa: E402

ROOM = 'main = room { nam = "main", dsc = "A room." }\n'

# (name, main.lua, text the error of the opening must hold)
CASES = [
    ("object without a name", ROOM + 'x = obj { dsc = "?" }\n', "main.lua:2: No object name in constructor."),
    ("room without a name", 'main = room {\n dsc = "?" }\n', "main.lua:1: No room name in constructor."),
    ("player without a name", ROOM + 'p2 = player { where = "main" }\n', "main.lua:2: No player name in constructor."),
    ("missing member, plain lists", 'main = room { nam = "main", obj = { "nosuch" } }\n',
     'No object: main["obj"][1] (string)'),
    ("missing member, object lists", 'narvel_version "1.2.0"\nmain = room { nam = "main", obj = { "nosuch" } }\n',
     'Wrong object: "nosuch" (string) at main["obj"][1]'),
    ("list without its check", ROOM + 'main.bag = { list_type = true }\n', "error in list: main.bag"),
    ("room without objects", ROOM + 'main.obj = nil\n', "no obj in room:main"),
    ("room without ways", ROOM + 'main.way = nil\n', "no way in room:main"),
    ("no player", ROOM + 'game.pl = "nobody"\n', "No valid player."),
    ("player in no room", ROOM + 'pl = player { nam = "me", where = "nowhere" }\n', "No valid room."),
    ("vobj key", ROOM + 'v = vobj("k", "v", "A v.")\n', "main.lua:2: vobj key must be number!"),
    ("vroom without room", ROOM + 'v = vroom("v")\n', "main.lua:2: Wrong parameter to vroom."),
    ("new of no text", ROOM + 'function init() new(5) end\n', "main.lua:2: Non string constructor in new."),
    ("new of no table", ROOM + 'function init() new "5" end\n', "main.lua:2: Error in new."),
    ("allocator get of nothing", ROOM + 'function init() allocator:get("x", "nil") end\n',
     "main.lua:2: Null object in allocator: nil"),
    ("where of no object", ROOM + 'function init() where(5) end\n', "main.lua:2: Wrong parameter to where."),
    ("printing outside a handler", ROOM + 'function init()\n p "x" end\n', "main.lua:3: Call from global context."),
    ("game without a name", ROOM + 'vorn.game_constructor { }\n', "main.lua:2: No game name in constructor."),
]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--narvel", required=True)
    narvel = parser.parse_args().narvel
    failures = 0
    with tempfile.TemporaryDirectory(prefix="narvel-vorn2-faults-") as folder:
        for i, (name, source, want) in enumerate(CASES):
            game = os.path.join(folder, "game%d" % i)
            os.makedirs(game)
            with open(os.path.join(game, "main.lua"), "w") as f:
                f.write(source)
            answers, stderr, status = converse(narvel, game, os.path.join(folder, "saves%d" % i), ["look"])
            opening, after = last(answers[0]), last(answers[1]) if len(answers) > 1 else {}
            error = str(opening.get("error") or "")
            if want in error and status == 0 and "cmd" in after:
                print("ok   %s" % name)
            else:
                failures += 1
                print("FAIL %s: wanted %r, got %r (exit %d, then %r)" % (name, want, error, status, after))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
