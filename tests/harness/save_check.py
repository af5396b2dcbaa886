"""Runs transcripts and walkthroughs with NARVEL_CHECK_SAVES set, under which the runtime makes
every save its quick way and its plain way and raises an error when the two differ; the host
saves after every step, so every step is checked. A probe transcript runs first and must pass:
it shows the switch works (it expects the error of a save the quick way cannot follow).

    run(probe_text, probe_label, transcripts, walkthroughs) -> exit code

walkthroughs: (name, arguments of `narvel test`) pairs. Parses --narvel from the command line.
"""
import argparse
import concurrent.futures
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
RUNNER = os.path.join(HERE, "transcript.py")


def _run(command, env):
    r = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                       timeout=240)
    return r.returncode, r.stdout.decode(errors="replace")


def run(probe_text, probe_label, transcripts, walkthroughs):
    parser = argparse.ArgumentParser()
    parser.add_argument("--narvel", required=True)
    narvel = parser.parse_args().narvel
    env = dict(os.environ, NARVEL_CHECK_SAVES="1", PYTHONDONTWRITEBYTECODE="1")

    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        probe = os.path.join(tmp, "probe.tr")
        with open(probe, "w") as f:
            f.write(probe_text)
        code, out = _run([sys.executable, RUNNER, "--narvel", narvel, probe], env)
        if code != 0:
            failures.append(("the check itself (%s)" % probe_label, out))

        jobs = [(os.path.relpath(tr, ROOT), [sys.executable, RUNNER, "--narvel", narvel, tr])
                for tr in transcripts]
        jobs += [(name, [narvel, "test"] + list(args)) for name, args in walkthroughs]

        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            results = pool.map(lambda job: (job[0], _run(job[1], env)), jobs)
            for name, (code, out) in results:
                # 77: a transcript that cannot run here (pending)
                if code not in (0, 77):
                    failures.append((name, out))

    for name, out in failures:
        print("FAIL %s\n%s" % (name, "\n".join(out.splitlines()[-30:])))
    print("%d checked, %d failed" % (len(jobs) + 1, len(failures)))
    return 1 if failures else 0
