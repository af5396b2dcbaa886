#!/usr/bin/env python3
"""narvel beside a Z-machine interpreter, per command, in one interleaved run.

The same world (gen_worlds.py: N things, ten in the player's room, the rest in
rooms never seen) runs as a narvel game through the JSON driver (`narvel
--json`) under each narvel build given, and as an Inform 6 story under
Debian's `dfrotz`. Every program is started once per world size and kept
running; the driver then goes round: each program in turn answers BATCH
commands of each kind (examine, use, walk), written at once and timed from
writing the first line to reading the last whole answer (for narvel the answer
line with the panels, for dfrotz its next prompt), divided by BATCH. Pipes and
JSON are in both figures; sending a batch at once keeps the two processes'
wake-ups (large on a busy machine) out of them. Each figure is the median of
the rounds.

    run.py --narvel luajit=build/luajit/narvel --narvel lua54=build/lua54/narvel ...
           [--vorn2] [--sizes 100,1000,10000] [--rounds 20] [--batch 25]

With --vorn2 every narvel build plays the world as a vorn2 game (main.lua at
interface level 1.6.3) in place of the vorn3 one; the tables are the same.

Needs `inform6` (with the Inform 6 library) and `dfrotz`: bench/peer/setup.sh
installs them. Sizes the Z-machine cannot hold are reported as such.

With a LuaJIT build, the game also counts the compiler's traces (started,
finished, aborted) over the measured commands, through `jit.attach`, and the
share of aborted traces is printed.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import gen_worlds  # noqa: E402

INFORM_LIBRARY = "/usr/share/inform6/library"
DFROTZ = shutil.which("dfrotz") or "/usr/games/dfrotz"

# Added to the narvel world: counts the compiler's traces where there is one.
TRACE_COUNTER = """
local traces = { start = 0, stop = 0, abort = 0 }
local jit = rawget(_G, 'jit')
if type(jit) == 'table' and type(jit.attach) == 'function' then
	jit.attach(function(what) traces[what] = (traces[what] or 0) + 1 end, 'trace')
end
obj { nam = '@traces', act = function(s, what)
	if what == 'reset' then traces.start, traces.stop, traces.abort = 0, 0, 0 end
	return string.format('traces %d %d %d %s', traces.start, traces.stop, traces.abort,
		tostring(type(jit) == 'table' and jit.status()))
end }
"""


# The same for a vorn2 world: a command hook answers "traces" (and "traces
# reset") before the command is run, so the count takes no step of the game.
TRACE_COUNTER_VORN2 = """
local traces = { start = 0, stop = 0, abort = 0 }
local jit = rawget(_G, 'jit')
if type(jit) == 'table' and type(jit.attach) == 'function' then
	jit.attach(function(what) traces[what] = (traces[what] or 0) + 1 end, 'trace')
end
narvel.module_cmd(function(word, args)
	if word ~= 'traces' then
		return
	end
	if args[1] == 'reset' then traces.start, traces.stop, traces.abort = 0, 0, 0 end
	return string.format('traces %d %d %d %s', traces.start, traces.stop, traces.abort,
		tostring(type(jit) == 'table' and jit.status())), true
end)
"""


class Narvel:
    def __init__(self, name, binary, game, extra, vorn2=False):
        self.name = name
        self.vorn2 = vorn2
        self.proc = subprocess.Popen([binary, "--json"] + extra + [game], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, bufsize=0)
        self.out = self.proc.stdout
        first = self.answer()
        if first.get("error") or not first.get("text"):
            raise RuntimeError("%s did not start the world: %s" % (name, first.get("error")))

    def answer(self):
        line = self.out.readline()
        if not line:
            raise RuntimeError("%s ended" % self.name)
        return json.loads(line)

    def command(self, text):
        self.send([text])
        return self.receive(text)

    def send(self, texts):
        self.proc.stdin.write("".join(t + "\n" for t in texts).encode())

    def receive(self, text="?"):
        a = self.answer()
        if a.get("error") or a.get("text") is None:
            raise RuntimeError("%s: %s: %s" % (self.name, text, a["error"]))
        return a

    def traces(self, reset=False):
        word = "traces" if self.vorn2 else "act @traces"
        text = self.command(word + (" reset" if reset else ""))["text"] or ""
        words = text.replace("<i>", "").replace("</i>", "").split()
        if len(words) >= 5 and words[0] == "traces":
            return int(words[1]), int(words[2]), int(words[3]), words[4]
        return None

    def close(self):
        self.proc.stdin.close()
        self.proc.wait()


class Dfrotz:
    name = "dfrotz"

    def __init__(self, story):
        self.proc = subprocess.Popen([DFROTZ, "-m", "-p", "-q", "-w", "200", "-h", "1000", story],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, bufsize=0)
        self.fd = self.proc.stdout.fileno()
        self.pending = b""
        self.answer()

    # An answer ends with the next prompt; a read may hold several answers.
    def answer(self):
        while True:
            end = self.pending.find(b"\n>")
            if end >= 0:
                text, self.pending = self.pending[:end + 2], self.pending[end + 2:]
                return text
            chunk = os.read(self.fd, 65536)
            if not chunk:
                raise RuntimeError("dfrotz ended: %r" % self.pending[-200:])
            self.pending += chunk

    def command(self, text):
        self.send([text])
        return self.receive()

    def send(self, texts):
        self.proc.stdin.write("".join(t + "\n" for t in texts).encode())

    def receive(self, text="?"):
        return self.answer()

    def close(self):
        self.proc.stdin.close()
        self.proc.wait()


def compile_story(folder):
    src = os.path.join(folder, "inform", "world.inf")
    story = os.path.join(folder, "inform", "world.z8")
    r = subprocess.run(["inform6", "-v8", "+include_path=" + INFORM_LIBRARY, src, story],
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if r.returncode != 0 or not os.path.exists(story):
        last = [l for l in r.stdout.splitlines() if "rror" in l][:1]
        return None, (last[0] if last else "inform6 failed")
    return story, None


def cpu_ns(program):
    """CPU time the program has used so far, in nanoseconds (the scheduler's
    own account, free of the time it waited for a core)."""
    with open("/proc/%d/schedstat" % program.proc.pid) as f:
        return int(f.read().split()[0])


def timed(program, commands, count):
    """Microseconds per command of `count` commands sent at once (the program
    reads the next while the driver reads the answers), so that the wake-ups
    of two processes taking turns do not weigh on every command. The count is
    rounded up to whole turns of the commands, so that a walk ends in the room
    where it began and the next kind finds its things there."""
    count += -count % len(commands)
    texts = [commands[i % len(commands)] for i in range(count)]
    c0 = cpu_ns(program)
    t0 = time.perf_counter_ns()
    writer = threading.Thread(target=program.send, args=(texts,))
    writer.start()
    for text in texts:
        program.receive(text)
    writer.join()
    t1 = time.perf_counter_ns()
    c1 = cpu_ns(program)
    return (t1 - t0) / 1000.0 / count, (c1 - c0) / 1000.0 / count


def print_table(med, sizes, kinds, names, builds, no_peer):
    print("| objects | kind | " + " | ".join(names) + " |"
          + "".join(" %s / dfrotz |" % b[0] for b in builds if not no_peer))
    print("|---:|---|" + "---:|" * len(names) + ("---:|" * len(builds) if not no_peer else ""))
    for n in sizes:
        for kind in kinds:
            row = []
            for name in names:
                v = med.get((n, name, kind))
                row.append("%.0f" % v if v is not None else "cannot hold it")
            peer = med.get((n, "dfrotz", kind))
            ratios = []
            if not no_peer:
                for name, *_ in builds:
                    v = med.get((n, name, kind))
                    ratios.append("%.2f" % (v / peer) if peer and v else "")
            print("| %d | %s | %s |%s" % (n, kind, " | ".join(row), "".join(" %s |" % r for r in ratios)))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--narvel", action="append", required=True, metavar="NAME=BINARY[:OPTION...]",
                        help="a narvel build, with options of its own after colons (luajit-jit=build/luajit/narvel:--step-limit=0)")
    parser.add_argument("--sizes", default="100,1000,10000")
    parser.add_argument("--rounds", type=int, default=20)
    parser.add_argument("--batch", type=int, default=25)
    parser.add_argument("--no-peer", action="store_true", help="narvel only")
    parser.add_argument("--vorn2", action="store_true", help="the narvel builds play the world as a vorn2 game")
    opts = parser.parse_args()
    builds = []
    for spec in opts.narvel:
        name, _, rest = spec.partition("=")
        binary, *extra = rest.split(":")
        builds.append((name, os.path.abspath(binary), extra))
    sizes = [int(s) for s in opts.sizes.split(",")]
    commands = gen_worlds.COMMANDS_VORN2 if opts.vorn2 else gen_worlds.COMMANDS
    kinds = list(commands)
    work = tempfile.mkdtemp(prefix="narvel-peer-")
    results = {}   # (size, program, kind) -> [CPU us per command, one per round]
    walls = {}     # the same, wall-clock us
    notes = {}
    traces = {}
    try:
        for n in sizes:
            folder = os.path.join(work, "w%d" % n)
            gen_worlds.write(n, folder, opts.vorn2)
            main_file = "main.lua" if opts.vorn2 else "main3.lua"
            with open(os.path.join(folder, "narvel", main_file), "a") as f:
                f.write(TRACE_COUNTER_VORN2 if opts.vorn2 else TRACE_COUNTER)
            programs = [Narvel(name, binary, os.path.join(folder, "narvel"), extra, opts.vorn2)
                        for name, binary, extra in builds]
            if not opts.no_peer:
                story, why = compile_story(folder)
                if story:
                    programs.append(Dfrotz(story))
                else:
                    notes[n] = why
            # Warm up, then reset the trace counts.
            for p in programs:
                for kind in kinds:
                    cmds = commands[kind][1 if isinstance(p, Dfrotz) else 0]
                    timed(p, cmds, opts.batch)
                if isinstance(p, Narvel):
                    p.traces(reset=True)
            for _ in range(opts.rounds):
                for p in programs:
                    for kind in kinds:
                        cmds = commands[kind][1 if isinstance(p, Dfrotz) else 0]
                        wall, cpu = timed(p, cmds, opts.batch)
                        results.setdefault((n, p.name, kind), []).append(cpu)
                        walls.setdefault((n, p.name, kind), []).append(wall)
            for p in programs:
                if isinstance(p, Narvel):
                    t = p.traces()
                    if t and t[3] == "true":
                        traces[(n, p.name)] = t
                p.close()
    finally:
        shutil.rmtree(work, ignore_errors=True)

    names = [b[0] for b in builds] + ([] if opts.no_peer else ["dfrotz"])
    med = {k: statistics.median(v) for k, v in results.items()}
    wmed = {k: statistics.median(v) for k, v in walls.items()}
    for title, table in (("CPU microseconds per command of the program (its scheduler account; median of %d "
                          "rounds of %d commands of each kind):" % (opts.rounds, opts.batch), med),
                         ("Wall-clock microseconds per command, a batch written at once (median of the rounds):",
                          wmed)):
        print(title)
        print()
        print_table(table, sizes, kinds, names, builds, opts.no_peer)
        print()
    if len(sizes) > 1:
        lo, hi = min(sizes), max(sizes)
        print()
        print("cost(%d) / cost(%d) in CPU time, mean of the kinds' medians:" % (hi, lo))
        for name, *_ in builds:
            a = [med[(lo, name, k)] for k in kinds]
            b = [med[(hi, name, k)] for k in kinds]
            print("- %s: %.2f" % (name, statistics.mean(b) / statistics.mean(a)))
    if traces:
        print()
        print("Compiler traces over the measured commands (started / finished / aborted, share aborted):")
        for (n, name), (start, stop, abort, _) in sorted(traces.items()):
            share = abort / start if start else 0.0
            print("- %s, %d objects: %d / %d / %d, %.0f%%" % (name, n, start, stop, abort, share * 100))
    for n, why in notes.items():
        print("- dfrotz, %d objects: the story did not compile (%s)" % (n, why))


if __name__ == "__main__":
    main()
