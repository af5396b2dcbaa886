#!/usr/bin/env python3
"""Runs a command on a virtual X server of its own, with SDL's dummy sound
driver: the window tests need a display but no screen or sound card.

    run_under_xvfb.py COMMAND [ARGS...]

Exits with the command's status, or 77 (skipped) when Xvfb is missing or
cannot start."""
import os
import select
import shutil
import subprocess
import sys
import time


def start_xvfb():
    xvfb = shutil.which("Xvfb")
    if not xvfb:
        return None, "Xvfb is not installed (Debian package xvfb)"
    read_fd, write_fd = os.pipe()
    # -displayfd: the server picks a free display number and writes it here.
    proc = subprocess.Popen(
        [xvfb, "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"],
        pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    os.close(write_fd)
    number = b""
    deadline = time.time() + 20
    while time.time() < deadline:
        ready, _, _ = select.select([read_fd], [], [], 0.5)
        if ready:
            chunk = os.read(read_fd, 64)
            if not chunk:
                break
            number += chunk
            if number.endswith(b"\n"):
                break
        if proc.poll() is not None:
            break
    os.close(read_fd)
    number = number.strip()
    if not number or proc.poll() is not None:
        err = proc.stderr.read().decode(errors="replace") if proc.poll() is not None else ""
        proc.kill()
        return None, "Xvfb did not start: " + (err.strip().splitlines() or ["no display number"])[-1]
    return (proc, ":" + number.decode()), None


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    started, problem = start_xvfb()
    if not started:
        print("skipped: " + problem, file=sys.stderr)
        return 77
    proc, display = started
    env = dict(os.environ)
    env["DISPLAY"] = display
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    env["SDL_VIDEODRIVER"] = "x11"
    env.pop("WAYLAND_DISPLAY", None)
    try:
        return subprocess.call(sys.argv[1:], env=env)
    finally:
        proc.terminate()
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()


if __name__ == "__main__":
    sys.exit(main())
