"""Plays narvel in a real terminal: a private tmux server, keys sent with
send-keys, the screen read back with capture-pane.

A test script builds a TmuxPlayer, types, and waits for texts to appear.
When tmux is missing the script exits with 77, which CTest counts as skipped.
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
GAMES = os.path.join(HERE, "games")
SKIP = 77


def need_tmux():
    if shutil.which("tmux") is None:
        print("tmux is not installed; skipping")
        sys.exit(SKIP)


def narvel_from_args():
    if len(sys.argv) < 3 or sys.argv[1] != "--narvel":
        sys.exit("usage: %s --narvel PATH" % sys.argv[0])
    return os.path.abspath(sys.argv[2])


class TmuxPlayer:
    """One narvel session in its own tmux server."""

    def __init__(self, narvel, game, savedir=None, options=(), width=80, height=40, colours=False, pipe=None,
                 term="xterm-256color"):
        need_tmux()
        self.socket = "narvel-test-%d-%d" % (os.getpid(), int(time.time() * 1000) % 100000)
        self.savedir = savedir or tempfile.mkdtemp(prefix="narvel-saves-")
        self.width = width
        # `term`: the TERM narvel sees; None leaves it unset.
        env = "env" + (" -u NO_COLOR" if colours else "") + ("" if term else " -u TERM") \
            + ("" if colours else " NO_COLOR=1") + (" TERM=" + term if term else "")
        # The shell around narvel ignores Ctrl-C, so that it stays to report
        # how narvel ended; narvel sets its own handler.
        # `pipe`: a command narvel's output goes through (then stdout is no terminal).
        through = " | " + pipe if pipe else ""
        command = "trap '' INT; %s LC_ALL=C.UTF-8 %s --savedir %s %s %s%s; echo '[narvel exited '$?']'; sleep 600" % (
            env, narvel, self.savedir, " ".join(options), game, through)
        self.tmux("-f", "/dev/null", "new-session", "-d", "-s", "play",
                  "-x", str(width), "-y", str(height), command)
        self.tmux("set-option", "-g", "history-limit", "5000")

    def tmux(self, *args):
        return subprocess.run(["tmux", "-L", self.socket] + list(args), check=True,
                              capture_output=True, text=True).stdout

    def close(self):
        # Closing the terminal makes narvel autosave before it ends: wait for
        # that, so that the next session sees the save folder as it was left.
        pid = self.narvel_pid(timeout=0)
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], capture_output=True)
        if pid:
            try:
                wait_gone(pid)
            except AssertionError:
                os.kill(pid, signal.SIGKILL)  # stuck: it must not outlive the test

    def narvel_pid(self, timeout=10.0):
        """The process id of narvel, a child of the pane's shell; None when
        it is not (or no longer) there after `timeout` seconds."""
        try:
            shell = self.tmux("display-message", "-p", "-t", "play", "#{pane_pid}").strip()
        except subprocess.CalledProcessError:
            return None
        deadline = time.time() + timeout
        while True:
            for pid in filter(str.isdigit, os.listdir("/proc")):
                try:
                    with open("/proc/%s/stat" % pid) as f:
                        name, rest = f.read().split(" (", 1)[1].rsplit(") ", 1)
                # A process that ends while it is read gives ESRCH (ProcessLookupError).
                except (FileNotFoundError, ProcessLookupError, IndexError, ValueError):
                    continue
                if name == "narvel" and rest.split()[1] == shell:
                    return int(pid)
            if time.time() >= deadline:
                return None
            time.sleep(0.05)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def record(self, path):
        """Copies from now on every byte narvel writes to the terminal into the file."""
        self.tmux("pipe-pane", "-o", "-t", "play", "cat >> " + path)

    def screen(self, escapes=False):
        args = ["capture-pane", "-p", "-S", "-5000", "-t", "play"]
        if escapes:
            args.insert(2, "-e")
        return self.tmux(*args)

    def type(self, text, enter=True):
        self.tmux("send-keys", "-t", "play", "-l", text)
        if enter:
            self.tmux("send-keys", "-t", "play", "Enter")

    def key(self, name):
        self.tmux("send-keys", "-t", "play", name)

    def resize(self, width, height):
        self.width = width
        self.tmux("resize-window", "-t", "play", "-x", str(width), "-y", str(height))

    def wait_for(self, pattern, timeout=6.0, after=0, escapes=False):
        """Waits until `pattern` (a regular expression) shows up on the
        screen past the text offset `after`; answers the match."""
        deadline = time.time() + timeout
        while True:
            text = self.screen(escapes)
            m = re.compile(pattern, re.M).search(text, after)
            if m:
                return m
            if time.time() > deadline:
                raise AssertionError("no %r on the screen:\n%s" % (pattern, text))
            time.sleep(0.05)

    def mark(self):
        """An offset to wait past: only what appears after now counts."""
        return len(self.screen().rstrip("\n"))

    def step(self, text, expect, timeout=6.0):
        """Types a line and waits for `expect` to appear below it."""
        at = self.mark()
        self.type(text)
        return self.wait_for(expect, timeout, after=at)

    def number_of(self, link_text, after=0):
        """The number last shown for the link with this text."""
        found = re.findall(re.escape(link_text) + r"\[(\d+)\]", self.screen()[after:])
        if not found:
            raise AssertionError("no link %r on the screen:\n%s" % (link_text, self.screen()))
        return found[-1]

    def click(self, link_text, expect, timeout=6.0):
        """Types the number of the link with this text, waits for `expect`."""
        return self.step(self.number_of(link_text), expect, timeout)

    def use(self, first, second, expect, timeout=6.0):
        return self.step("%s on %s" % (self.number_of(first), self.number_of(second)), expect, timeout)

    def restart(self, expect, timeout=6.0):
        """/restart, confirmed: waits for `expect` from the game begun again."""
        self.step("/restart", r"from the beginning\? \[y/N\]", timeout)
        return self.step("y", expect, timeout)

    def line_with(self, text, escapes=False):
        """The last line on the screen that holds `text`."""
        lines = [l for l in self.screen(escapes).split("\n") if text in l]
        if not lines:
            raise AssertionError("no line with %r on the screen:\n%s" % (text, self.screen()))
        return lines[-1]

    def prompt_line(self):
        lines = [l for l in self.screen().split("\n") if l.strip()]
        return lines[-1] if lines else ""


def autosave_holding_the_key(narvel, savedir):
    """Plays the lodge fixture game: takes the key, then /quit, which leaves
    an autosave in `savedir` for the next session to offer."""
    with TmuxPlayer(narvel, os.path.join(GAMES, "lodge"), savedir=savedir) as t:
        t.wait_for(r"A key\[1\]")
        t.step("1", r"You pick up the key\.")
        t.step("/quit", r"\[narvel exited 0\]")


def wait_busy(pid, timeout=30.0, steady=0.3):
    """Waits until the process has kept running for `steady` seconds, so it is
    stuck in a step rather than reading keys: a line it has not read yet
    would be flushed by a Ctrl-C sent after it."""
    deadline = time.time() + timeout
    since = None
    while True:
        try:
            with open("/proc/%d/stat" % pid) as f:
                running = f.read().rsplit(")", 1)[1].split()[0] == "R"
        except (FileNotFoundError, ProcessLookupError):
            raise AssertionError("narvel (%d) has ended" % pid)
        now = time.time()
        since = (since or now) if running else None
        if since is not None and now - since >= steady:
            return
        if now > deadline:
            raise AssertionError("narvel (%d) never got stuck" % pid)
        time.sleep(0.02)


def wait_gone(pid, timeout=30.0):
    """Waits until the process has ended (or is only left to be reaped)."""
    deadline = time.time() + timeout
    while True:
        try:
            with open("/proc/%d/stat" % pid) as f:
                if f.read().rsplit(")", 1)[1].split()[0] == "Z":
                    return
        except (FileNotFoundError, ProcessLookupError):
            return
        if time.time() > deadline:
            raise AssertionError("narvel (%d) is still running" % pid)
        time.sleep(0.05)


def run(tests):
    """Runs the test functions in order; prints each result, exits 0 or 1."""
    failed = 0
    for test in tests:
        try:
            test()
            print("ok   %s" % test.__name__)
        except Exception as e:  # one broken test must not hide the others
            failed += 1
            print("FAIL %s: %s: %s" % (test.__name__, type(e).__name__, e))
    sys.exit(1 if failed else 0)
