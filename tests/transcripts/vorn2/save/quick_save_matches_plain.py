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
import argparse
import concurrent.futures
import glob
import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", "..", ".."))
RUNNER = os.path.join(ROOT, "tests", "harness", "transcript.py")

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


def run(command, env):
    r = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                       timeout=240)
    return r.returncode, r.stdout.decode(errors="replace")


def is_vorn2(tr):
    with open(tr, encoding="utf-8", errors="replace") as f:
        return "=== main.lua" in f.read()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--narvel", required=True)
    narvel = parser.parse_args().narvel
    env = dict(os.environ, NARVEL_CHECK_SAVES="1", PYTHONDONTWRITEBYTECODE="1")

    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        changing = os.path.join(tmp, "changing.tr")
        with open(changing, "w") as f:
            f.write(CHANGING)
        code, out = run([sys.executable, RUNNER, "--narvel", narvel, changing], env)
        if code != 0:
            failures.append(("the check itself (a save method that writes anew at each call)", out))

        jobs = []
        trs = sorted(glob.glob(os.path.join(ROOT, "tests/transcripts/vorn2/**/*.tr"), recursive=True))
        trs += [tr for tr in sorted(glob.glob(os.path.join(ROOT, "tests/tools/**/*.tr"), recursive=True))
                if is_vorn2(tr)]
        for tr in trs:
            jobs.append((os.path.relpath(tr, ROOT), [sys.executable, RUNNER, "--narvel", narvel, tr]))
        for game, script, options in (("mill", "walkthrough.txt", []),
                                      ("bundled", "walkthrough-en.txt", ["--lang=en"])):
            folder = os.path.join(ROOT, "games", game)
            jobs.append(("games/%s/%s" % (game, script),
                         [narvel, "test"] + options + [folder, os.path.join(folder, script)]))

        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            results = pool.map(lambda job: (job[0], run(job[1], env)), jobs)
            for name, (code, out) in results:
                # 77: a transcript that cannot run here (pending)
                if code not in (0, 77):
                    failures.append((name, out))

    for name, out in failures:
        print("FAIL %s\n%s" % (name, "\n".join(out.splitlines()[-30:])))
    print("%d checked, %d failed" % (len(jobs) + 1, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
