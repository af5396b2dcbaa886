#!/usr/bin/env python3
"""Modules by name: `loadmod "NAME"` runs a game's own NAME.lua when the game
folder has one, and else the runtime's module of that name, as `require`
does; loadmod and require of one module run it once together.

For every optional module: a game that loads it with loadmod, then require,
has as many hooks as one that only requires it, and the module works (its
global or its hooks exist). And a game's own keys.lua wins over the runtime's.

Usage: loadmod_by_name.py --narvel PATH. Exit 0 on success, 1 on a failure.
"""
import argparse
import os
import re
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "harness"))
from transcript import converse, last  # noqa: E402

MODULES = ["keys", "click", "finger", "events", "fmt", "prefs", "snapshots", "noinv", "nolife",
           "luapassing", "snd", "sprite", "theme", "timer", "dbg"]

PROBE = r'''
room { nam = "main", dsc = "A room." }
obj {
	nam = "@hooks";
	act = function()
		local n = 0
		for _, list in std.pairs(std.__mod_hooks) do n = n + #list end
		return "hooks " .. n .. (rawget(_G, "mine") and " mine" or "")
	end;
}
'''


def hooks(narvel, folder, name, loading):
    game = os.path.join(folder, name + "-" + (loading.split() or ["nothing"])[0])
    os.makedirs(game, exist_ok=True)
    with open(os.path.join(game, "main3.lua"), "w") as f:
        f.write(loading + "\n" + PROBE)
    answers, err, code = converse(narvel, game, os.path.join(game, "saves"), ["act @hooks"])
    answer = last(answers[1]) if len(answers) > 1 else {}
    return answer.get("text") or answer.get("error") or err


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--narvel", required=True)
    narvel = parser.parse_args().narvel
    failures = []
    with tempfile.TemporaryDirectory(prefix="narvel-loadmod-") as folder:
        for name in MODULES:
            required = hooks(narvel, folder, name, 'require "%s"' % name)
            both = hooks(narvel, folder, name, 'loadmod "%s"\nrequire "%s"\nloadmod "%s.lua"' % (name, name, name))
            if "hooks" not in required or required != both:
                failures.append("%s: require alone gives %r, loadmod and require give %r" % (name, required, both))
        own = os.path.join(folder, "own")
        os.makedirs(own)
        with open(os.path.join(own, "keys.lua"), "w") as f:
            f.write("rawset(_G, \"mine\", true)\n")
        with open(os.path.join(own, "main3.lua"), "w") as f:
            f.write('loadmod "keys"\n' + PROBE)
        answers, err, _ = converse(narvel, own, os.path.join(own, "saves"), ["act @hooks"])
        text = (last(answers[1]).get("text") or "") if len(answers) > 1 else ""
        plain = hooks(narvel, folder, "none", "")
        count = re.compile(r"hooks (\d+)")
        if "mine" not in text or count.search(text).group(1) != count.search(plain).group(1):
            failures.append("a game's own keys.lua: %r (no module: %r) %s" % (text, plain, err))
    for f in failures:
        print("FAIL " + f)
    print("%d checks failed" % len(failures) if failures else "ok")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
