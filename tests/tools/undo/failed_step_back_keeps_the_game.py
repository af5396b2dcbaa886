#!/usr/bin/env python3
"""A step back whose kept state no longer loads (after a reload, the game's files no longer make
an object that an older state names) answers the error, and the game stays as it was: the same
state, the steps still kept, and the link numbers of the screen the player sees still working.

Usage: failed_step_back_keeps_the_game.py --narvel PATH. Exit 0 on success, 1 on a failure.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

GAME = '''global { held = false }
room { nam = "main", dsc = "A hall.", obj = { "box", "lid" } }
obj { nam = "box", dsc = "A {box}.", act = function() held = std "ghost"; return "Held." end }
obj { nam = "lid", dsc = "A {lid}.", act = function() held = false; return "Let go." end }
obj { nam = "ghost" }
'''
# the ghost is gone: the state after "act lid" (held = false) still loads, the one before not
EDITED = '''global { held = false }
room { nam = "main", dsc = "A hall.", obj = { "box", "lid" } }
obj { nam = "box", dsc = "A {box}.", act = function() return "An empty box." end }
obj { nam = "lid", dsc = "A {lid}.", act = "A lid." }
'''


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--narvel", required=True)
    narvel = parser.parse_args().narvel
    tmp = tempfile.mkdtemp(prefix="narvel-undo-")
    failures = []
    try:
        main_file = os.path.join(tmp, "main3.lua")
        with open(main_file, "w", encoding="utf-8") as f:
            f.write(GAME)
        p = subprocess.Popen([narvel, "--json", tmp], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, text=True)

        def ask(request):
            p.stdin.write(request + "\n")
            p.stdin.flush()
            return json.loads(p.stdout.readline())

        p.stdout.readline()
        ask("act box")
        ask("act lid")
        with open(main_file, "w", encoding="utf-8") as f:
            f.write(EDITED)
        a = ask('{"reload": true}')
        if a.get("error"):
            failures.append("the reload works: %r" % a.get("error"))
        a = ask('{"undo": 1}')
        if "ghost" not in (a.get("error") or "") or a.get("text") is not None:
            failures.append("the step back fails with the error: %r" % a)
        a = ask("act 1")
        if "An empty box." not in (a.get("text") or ""):
            failures.append("the screen's numbers still work, in the new files: %r" % a.get("text"))
        a = ask('{"undo": 1}')
        if a.get("undone") != 1 or a.get("error"):
            failures.append("the step kept before the failed one is still there: %r" % a)
        p.stdin.close()
        p.wait(timeout=30)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    for f in failures:
        print("FAIL " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
