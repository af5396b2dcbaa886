"""Closing the terminal (SIGHUP) or a SIGTERM leaves the game as /quit does:
saved into the autosave slot (unless that is forbidden), then ended."""
import os
import signal
import tempfile
import time

from tmux_player import GAMES, TmuxPlayer, autosave_holding_the_key, narvel_from_args, run, wait_gone

NARVEL = narvel_from_args()
LODGE = os.path.join(GAMES, "lodge")
KEYS = os.path.join(GAMES, "keys")
NOSAVE = os.path.join(GAMES, "nosave")


def narvel_pid(t):
    pid = t.narvel_pid()
    assert pid, "no narvel process in the pane"
    return pid


def wait_taken(pid, sig, timeout=30.0):
    """Waits until the process has taken the signal (none is pending)."""
    deadline = time.time() + timeout
    while True:
        pending = 0
        try:
            with open("/proc/%d/status" % pid) as f:
                for line in f:
                    if line.startswith(("SigPnd:", "ShdPnd:")):
                        pending |= int(line.split()[1], 16)
        except (FileNotFoundError, ProcessLookupError):
            return  # it has ended, so it took the signal
        if not pending & (1 << (sig - 1)):
            return
        if time.time() > deadline:
            raise AssertionError("narvel (%d) never took signal %d" % (pid, sig))
        time.sleep(0.02)


def resumes_with_the_key(savedir):
    with TmuxPlayer(NARVEL, LODGE, savedir=savedir) as t:
        t.wait_for(r"Resume it\? \[Y/n\]")
        t.type("")
        t.wait_for(r"^Inventory: key\[\d+\]$")
        assert "A key[" not in t.screen(), t.screen()


def test_closing_the_terminal_saves_for_later():
    # Also with the output through a pipe whose reader the hangup ends.
    for pipe in (None, "cat"):
        savedir = tempfile.mkdtemp(prefix="narvel-saves-")
        with TmuxPlayer(NARVEL, LODGE, savedir=savedir, pipe=pipe) as t:
            t.wait_for(r"A key\[1\]")
            t.step("1", r"You pick up the key\.")
            pid = narvel_pid(t)
            t.tmux("kill-pane", "-t", "play")
            wait_gone(pid)
        assert os.path.exists(os.path.join(savedir, "autosave")), (pipe, os.listdir(savedir))
        resumes_with_the_key(savedir)


def test_sighup_and_sigterm_save_and_leave():
    for sig in (signal.SIGHUP, signal.SIGTERM):
        savedir = tempfile.mkdtemp(prefix="narvel-saves-")
        with TmuxPlayer(NARVEL, LODGE, savedir=savedir) as t:
            t.wait_for(r"A key\[1\]")
            t.step("1", r"You pick up the key\.")
            os.kill(narvel_pid(t), sig)
            t.wait_for(r"start the game again to resume(.*\n)*\[narvel exited 0\]")
        assert os.path.exists(os.path.join(savedir, "autosave")), (sig, os.listdir(savedir))
        resumes_with_the_key(savedir)


def test_a_signal_at_the_offer_keeps_the_autosave():
    savedir = tempfile.mkdtemp(prefix="narvel-saves-")
    autosave_holding_the_key(NARVEL, savedir)
    with TmuxPlayer(NARVEL, LODGE, savedir=savedir) as t:
        t.wait_for(r"Resume it\? \[Y/n\]")
        os.kill(narvel_pid(t), signal.SIGTERM)
        t.wait_for(r"\[narvel exited 0\]")
    resumes_with_the_key(savedir)


def test_no_autosave_when_it_is_forbidden():
    with TmuxPlayer(NARVEL, LODGE, options=["--noautosave"]) as t:
        t.wait_for(r"A key\[1\]")
        os.kill(narvel_pid(t), signal.SIGHUP)
        t.wait_for(r"\[narvel exited 0\]")
        assert not os.path.exists(os.path.join(t.savedir, "autosave"))
    with TmuxPlayer(NARVEL, NOSAVE) as t:
        t.wait_for(r"No notes, no saves\.")
        os.kill(narvel_pid(t), signal.SIGTERM)
        t.wait_for(r"\[narvel exited 0\]")
        assert os.listdir(t.savedir) == ["narvel.log"], os.listdir(t.savedir)


def test_a_game_stuck_in_a_step_still_ends():
    # A second signal ends it at once.
    with TmuxPlayer(NARVEL, KEYS) as t:
        t.wait_for(r"wheel\[2\]")
        t.type("2")
        pid = narvel_pid(t)
        os.kill(pid, signal.SIGTERM)
        wait_taken(pid, signal.SIGTERM)  # two pending signals would be one
        os.kill(pid, signal.SIGTERM)
        t.wait_for(r"\[narvel exited 143\]", timeout=30)
    # A closed terminal sends one: a while later it ends anyway.
    with TmuxPlayer(NARVEL, KEYS) as t:
        t.wait_for(r"wheel\[2\]")
        t.type("2")
        pid = narvel_pid(t)
        t.tmux("kill-pane", "-t", "play")
        wait_gone(pid, timeout=60)


run([test_a_game_stuck_in_a_step_still_ends, test_closing_the_terminal_saves_for_later, test_sighup_and_sigterm_save_and_leave,
     test_a_signal_at_the_offer_keeps_the_autosave, test_no_autosave_when_it_is_forbidden])
