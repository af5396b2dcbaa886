#!/usr/bin/env python3
"""narvel lint on fixture games with one fault each, on both runtimes: every fault is reported
with its file and line, errors make the exit code 1, a run with warnings only exits 0, and what
is no fault (locals, parameters, loop variables, fields, declared globals, a handler the game
calls itself, a live object) is not reported. The shipped games lint clean.

Usage: lint_findings.py --narvel PATH. Exit 0 on success, 1 on a failure.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
GAMES = os.path.join(HERE, "..", "..", "..", "games")

V3_BASE = '''global { score = 0 }
room { nam = "main", dsc = "A hall with a {lamp|lamp}.", way = { "garden" }, obj = { "lamp" } }
room { nam = "garden", dsc = "A garden.", way = { "main" } }
'''
V3_LAMP = '''obj {
	nam = "lamp",
	dsc = "A {lamp}.",
	act = function(s)
		local total = 0
		for i, v in ipairs { 1, 2 } do total = total + i + v end
		local t = { score = 1, [2] = "x" }
		score = score + total + t.score + string.len(t[2])
		return s:helper()
	end,
	helper = function(s) return "Lit." end,
}
'''

V2_BASE = '''narvel_version "1.6.3"
main = room { nam = "Hall", dsc = "A hall.", way = { "garden" }, obj = { "lamp" } }
garden = room { nam = "Garden", dsc = "A garden.", way = { "main" } }
lamp = obj { nam = "lamp", dsc = "A {lamp}.", act = "Lit." }
'''

# (name, files, texts the output holds, texts it must not hold, exit code)
CASES = [
    ("vorn3 clean", {"main3.lua": V3_BASE + V3_LAMP}, ["0 errors, 0 warnings"], ["error:", "warning:"], 0),
    ("vorn3 syntax error", {"main3.lua": V3_BASE + V3_LAMP, "extra.lua": "function broken(\n\treturn 1\nend\n"},
     ["extra.lua:2: error: syntax error:", "1 error, 0 warnings"], [], 1),
    ("vorn3 undeclared global", {"main3.lua": V3_BASE + V3_LAMP.replace("score = score +", "scroe = score +")},
     ["main3.lua:11: error: the global scroe is used but never declared"], ["total", "helper", " t "], 1),
    ("vorn3 reference to no object", {"main3.lua": V3_BASE.replace("{lamp|lamp}", "{lanp|lamp}") + V3_LAMP},
     ["main3.lua:2: error: the text dsc of main refers to lanp, which is no object"], [], 1),
    ("vorn3 way to no room", {"main3.lua": V3_BASE.replace('way = { "garden" }', 'way = { "garden", "celar" }')
                              + V3_LAMP},
     ["main3.lua:2: error: a way of main leads to celar, which is no room"], [], 1),
    ("vorn3 object nobody holds", {"main3.lua": V3_BASE + V3_LAMP + 'obj { nam = "stray", dsc = "Stray." }\n'
                                   + 'obj { nam = "wind", life = function() return "Whoosh." end }\n'
                                   + 'function init() lifeon "wind" end\n'},
     ["main3.lua:16: warning: the object stray is held by no room, object or player", "0 errors, 1 warning"],
     ["wind"], 0),
    ("vorn3 handler nothing calls", {"main3.lua": V3_BASE + V3_LAMP.replace("\tact = function", "\tatc = function")},
     ["main3.lua:7: warning: the handler atc of lamp is never called", "0 errors, 1 warning"], ["helper"], 0),
    ("vorn2 clean", {"main.lua": V2_BASE}, ["0 errors, 0 warnings"], ["error:", "warning:"], 0),
    ("vorn2 reference to no object", {"main.lua": V2_BASE.replace('dsc = "A hall."', 'dsc = "A {lanp|hall}."')},
     ["main.lua:2: error: the text dsc of main refers to lanp, which is no object"], [], 1),
    ("vorn2 way to no room", {"main.lua": V2_BASE.replace('way = { "garden" }', 'way = { "garden", "celar" }')},
     ["main.lua:2: error: a way of main leads to celar, which is no room"], [], 1),
    ("vorn2 object nobody holds", {"main.lua": V2_BASE + 'stray = obj { nam = "stray", dsc = "Stray." }\n'},
     ["main.lua:5: warning: the object stray is held by no room, object or player", "0 errors, 1 warning"], [], 0),
    ("vorn2 handler nothing calls", {"main.lua": V2_BASE.replace('act = "Lit."',
                                                                 'atc = function() return "Lit." end')},
     ["main.lua:4: warning: the handler atc of lamp is never called", "0 errors, 1 warning"], [], 0),
]

SHIPPED = ["sample", "mill", "bundled"]


def lint(narvel, folder):
    p = subprocess.run([narvel, "lint", folder], capture_output=True, text=True, timeout=60)
    return p.returncode, p.stdout + p.stderr


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--narvel", required=True)
    narvel = parser.parse_args().narvel
    failures = []
    for name, files, present, absent, code in CASES:
        tmp = tempfile.mkdtemp(prefix="narvel-lint-")
        try:
            for path, text in files.items():
                with open(os.path.join(tmp, path), "w", encoding="utf-8") as f:
                    f.write(text)
            got, out = lint(narvel, tmp)
            if got != code:
                failures.append("%s: exit code %d, not %d\n%s" % (name, got, code, out))
            for text in present:
                if text not in out:
                    failures.append("%s: the output lacks %r\n%s" % (name, text, out))
            for text in absent:
                if text in out:
                    failures.append("%s: the output holds %r\n%s" % (name, text, out))
        finally:
            shutil.rmtree(tmp, ignore_errors=True)
    for game in SHIPPED:
        got, out = lint(narvel, os.path.join(GAMES, game))
        if got != 0 or "0 errors" not in out:
            failures.append("games/%s: exit code %d\n%s" % (game, got, out))
    for f in failures:
        print("FAIL " + f)
    if not failures:
        print("lint findings: all cases passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
