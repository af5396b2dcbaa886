#!/usr/bin/env python3
"""Resident memory per object, the start of a big world, and a long session.

Starts `narvel --json` on the worlds of `gen_world.py` (or, with --peer, of
`peer/gen_worlds.py`) of a small and a big size, waits for the answer to the
first screen and reads the process's resident memory (VmRSS, and its peak
VmHWM) from /proc. The memory per object is

    (RSS at the big world - RSS at the small one) / (big - small)

so what every world holds (the program, the libraries, the runtime) drops
out. Each size runs with the host's steps back kept (the default) and with
`--undo-steps 0`, so that the share of the kept states shows. The start is
the wall time from starting the program to reading that first answer, the
median of --repeat runs.

With --session N the small world (with --session-big the big one) then plays
N commands (examine, walk there, walk back, in turn) and the resident memory
is read again after them: a long session must not grow.

    memory_per_object.py --narvel build/luajit/narvel [--sizes 100,10000] [--repeat 5]
        [--session 100000 [--session-big]] [--peer]

Linux only (it reads /proc).
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SYNC = '{"query": "__bench_sync__"}'


def generate(objects, folder, peer):
    if peer:
        subprocess.run([sys.executable, os.path.join(HERE, "peer", "gen_worlds.py"), str(objects), folder],
                       check=True)
        return os.path.join(folder, "narvel")
    subprocess.run([sys.executable, os.path.join(HERE, "gen_world.py"), str(objects), folder], check=True)
    return folder


def status_kib(pid, field):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise RuntimeError("no %s in /proc/%d/status" % (field, pid))


class Narvel:
    def __init__(self, narvel, game, saves, extra):
        self.started = time.perf_counter()
        self.proc = subprocess.Popen([narvel, "--json", "--savedir", saves] + extra + [game],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, text=True, bufsize=1)
        first = self.proc.stdout.readline()
        self.start_time = time.perf_counter() - self.started
        if not first:
            raise RuntimeError("narvel ended before its first screen")

    def rss(self):
        return status_kib(self.proc.pid, "VmRSS"), status_kib(self.proc.pid, "VmHWM")

    def play(self, commands, count, batch=500):
        """Sends `count` commands from the list, round and round, in batches."""
        sent = 0
        while sent < count:
            n = min(batch, count - sent)
            lines = [commands[(sent + i) % len(commands)] for i in range(n)]
            self.proc.stdin.write("\n".join(lines) + "\n" + SYNC + "\n")
            self.proc.stdin.flush()
            for line in self.proc.stdout:
                if '"__bench_sync__"' in line:
                    break
            sent += n

    def close(self):
        self.proc.stdin.close()
        self.proc.wait()


def measure(narvel, game, extra, repeat):
    """Median start time and the resident memory (RSS, peak) of the last run."""
    times, memory = [], None
    saves = tempfile.mkdtemp(prefix="narvel-saves-")
    try:
        for _ in range(repeat):
            n = Narvel(narvel, game, saves, extra)
            times.append(n.start_time)
            memory = n.rss()
            n.close()
    finally:
        shutil.rmtree(saves, ignore_errors=True)
    return statistics.median(times), memory


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--narvel", required=True)
    parser.add_argument("--sizes", default="100,10000", help="the small and the big world (objects)")
    parser.add_argument("--repeat", type=int, default=5, help="starts per world (the start time is their median)")
    parser.add_argument("--session", type=int, default=0, help="commands of the long session (0: none)")
    parser.add_argument("--session-big", action="store_true", help="play the session in the big world")
    parser.add_argument("--peer", action="store_true", help="the worlds of peer/gen_worlds.py")
    opts = parser.parse_args()
    small, big = [int(x) for x in opts.sizes.split(",")]
    root = tempfile.mkdtemp(prefix="narvel-memory-")
    try:
        games = {n: generate(n, os.path.join(root, "w%d" % n), opts.peer) for n in (small, big)}
        print("| steps back | objects | start ms | RSS KiB | peak KiB |")
        print("|---|---:|---:|---:|---:|")
        per_object = {}
        for label, extra in (("kept", []), ("none", ["--undo-steps", "0"])):
            rss = {}
            for n in (small, big):
                t, (now, peak) = measure(opts.narvel, games[n], extra, opts.repeat)
                rss[n] = now
                print("| %s | %d | %.1f | %d | %d |" % (label, n, t * 1000, now, peak), flush=True)
            per_object[label] = (rss[big] - rss[small]) * 1024 / (big - small)
        print()
        for label, b in per_object.items():
            print("bytes per object, steps back %s: %.0f (%.2f KiB)" % (label, b, b / 1024))
        if opts.session:
            saves = tempfile.mkdtemp(prefix="narvel-saves-")
            try:
                played = big if opts.session_big else small
                n = Narvel(opts.narvel, games[played], saves, [])
                commands = ["act o5", "go hall", "go main"]
                first = max(1, min(1000, opts.session // 10))
                n.play(commands, first)
                early = n.rss()
                n.play(commands, opts.session - first)
                late = n.rss()
                n.close()
            finally:
                shutil.rmtree(saves, ignore_errors=True)
            print("session of %d objects: RSS %d KiB after %d commands, %d KiB after %d (peak %d KiB)"
                  % (played, early[0], first, late[0], opts.session, late[1]))
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
