"""Where the runtime's own output (stdout, and its debug lines on stderr)
goes in the terminal player: a log in the save folder (begun afresh at each
start), or the terminal under --debug.
The world's end runs when the player leaves, after the autosave."""
import os

from tmux_player import GAMES, TmuxPlayer, narvel_from_args, run

NARVEL = narvel_from_args()
CHATTY = os.path.join(GAMES, "chatty")
PRINTED = ["chatty: started", "chatty:\tring", "chatty: written", "chatty: to stdout", "chatty: debug line"]


def log_of(t):
    with open(os.path.join(t.savedir, "narvel.log")) as f:
        return f.read()


def test_output_goes_to_the_log_not_the_screen():
    with TmuxPlayer(NARVEL, CHATTY) as t:
        t.wait_for(r"A bell\[1\] hangs here\.")
        t.step("1", r"Ding\.")
        t.step("/save", r'Saved as "quick"\.')
        t.step("/load", r"A bell\[\d+\] hangs here\.")  # the old world is deleted
        t.step("/quit", r"\[narvel exited 0\]")
        screen = t.screen()
        for printed in ["chatty:", "Deleting"]:
            assert printed not in screen, (printed, screen)
        log = log_of(t)
        for printed in PRINTED + ["Deleting bell", "chatty: world ended"]:
            assert printed in log, (printed, log)
        # The autosave saw the world before it ended.
        assert os.path.exists(os.path.join(t.savedir, "autosave"))


def test_the_log_is_begun_afresh_at_each_start():
    with TmuxPlayer(NARVEL, CHATTY, options=["--noautosave"]) as t:
        t.wait_for(r"A bell\[1\]")
        t.step("1", r"Ding\.")
        t.step("/quit", r"\[narvel exited 0\]")
        log = log_of(t)
        # Leaving ended the world: its done hook ran.
        assert "chatty:\tring" in log and "chatty: world ended" in log, repr(log)
        savedir = t.savedir
    with TmuxPlayer(NARVEL, CHATTY, savedir=savedir, options=["--noautosave"]) as t:
        t.wait_for(r"A bell\[1\]")
        t.step("/restart", r"\[y/N\]")
        t.step("y", r"A bell\[1\]")
        log = log_of(t)
        assert "chatty:\tring" not in log, log
        # A restart keeps the log: the old world's end is in it.
        assert log.count("chatty: started") == 2 and "chatty: world ended" in log, repr(log)


def test_debug_keeps_the_output_on_the_terminal():
    with TmuxPlayer(NARVEL, CHATTY, options=["--debug"]) as t:
        t.wait_for(r"chatty: started")
        t.step("1", r"chatty:\s+ring")
        assert not os.path.exists(os.path.join(t.savedir, "narvel.log"))


run([test_output_goes_to_the_log_not_the_screen, test_the_log_is_begun_afresh_at_each_start,
     test_debug_keeps_the_output_on_the_terminal])
