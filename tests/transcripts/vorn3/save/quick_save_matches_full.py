#!/usr/bin/env python3
"""A save visits only the objects noted as able to write something; with NARVEL_CHECK_SAVES set,
every save is made that way and by visiting every object, and a difference is an error. This
runs every vorn3 transcript, the tools' transcripts (steps back, reload) and the sample game's
walkthrough so, where the host saves after every step: a change that no part of the runtime
notes fails here. First it makes sure the switch works: a game that changes a list behind the
runtime's back gets the error, naming the line where the two saves part.

Usage: quick_save_matches_full.py --narvel PATH. Exit 0 on success, 1 on a failure.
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


def run(command, env):
    r = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                       timeout=240)
    return r.returncode, r.stdout.decode(errors="replace")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--narvel", required=True)
    narvel = parser.parse_args().narvel
    env = dict(os.environ, NARVEL_CHECK_SAVES="1", PYTHONDONTWRITEBYTECODE="1")

    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        unnoted = os.path.join(tmp, "unnoted.tr")
        with open(unnoted, "w") as f:
            f.write(UNNOTED)
        code, out = run([sys.executable, RUNNER, "--narvel", narvel, unnoted], env)
        if code != 0:
            failures.append(("the check itself (a list changed behind the runtime's back)", out))

        jobs = []
        for pattern in ("tests/transcripts/vorn3/**/*.tr", "tests/tools/**/*.tr"):
            for tr in sorted(glob.glob(os.path.join(ROOT, pattern), recursive=True)):
                jobs.append((os.path.relpath(tr, ROOT), [sys.executable, RUNNER, "--narvel", narvel, tr]))
        sample = os.path.join(ROOT, "games", "sample")
        jobs.append(("games/sample/walkthrough.txt",
                     [narvel, "test", sample, os.path.join(sample, "walkthrough.txt")]))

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
