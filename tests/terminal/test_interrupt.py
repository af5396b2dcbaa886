"""Ctrl-C while a handler loops forever: the first stops the game's code
(the player sees the error, play goes on from the last screen), Ctrl-C twice
in a short time leaves through the autosave, which the next start offers."""
import os
import time

from tmux_player import GAMES, TmuxPlayer, narvel_from_args, run, wait_busy

NARVEL = narvel_from_args()
ROUGH = os.path.join(GAMES, "rough")


def stuck_in_the_wheel(t):
    t.wait_for(r"wheel\[2\]")
    t.type("2")
    wait_busy(t.narvel_pid())


def test_one_ctrl_c_stops_the_handler_and_play_goes_on():
    with TmuxPlayer(NARVEL, ROUGH, options=["--step-limit", "60"]) as t:
        stuck_in_the_wheel(t)
        t.key("C-c")
        t.wait_for(r"error: .*interrupted by the player")
        t.wait_for(r"Ctrl-C again, /quit or Ctrl-D leaves the game")
        # The links of the last screen still work.
        t.step("6", r"The clock shows turn \d+\.")
        assert t.narvel_pid(timeout=0), "narvel has ended"


def test_ctrl_c_twice_leaves_with_the_autosave():
    with TmuxPlayer(NARVEL, ROUGH, options=["--step-limit", "60"]) as t:
        t.wait_for(r"hammer\[4\]")
        t.step("4", r"You take the hammer\.")
        stuck_in_the_wheel(t)
        t.key("C-c")
        time.sleep(0.2)
        t.key("C-c")
        t.wait_for(r"Ctrl-C twice: leaving the game\.")
        t.wait_for(r"Saved; start the game again to resume")
        t.wait_for(r"\[narvel exited 0\]")
        savedir = t.savedir
    assert os.path.exists(os.path.join(savedir, "autosave")), os.listdir(savedir)
    with TmuxPlayer(NARVEL, ROUGH, savedir=savedir) as t:
        t.wait_for(r"Resume it\? \[Y/n\]")
        t.step("y", r"Inventory: hammer\[\d+\]")


def test_ctrl_c_twice_at_the_prompt_leaves():
    with TmuxPlayer(NARVEL, ROUGH) as t:
        t.wait_for(r"wheel\[2\]")
        t.key("C-c")
        # The second once the first was seen: sent at once, it may reach the
        # terminal while the line editor redraws, on a busy machine.
        t.wait_for(r"\(Ctrl-C again")
        t.key("C-c")
        t.wait_for(r"\[narvel exited 0\]")


run([test_one_ctrl_c_stops_the_handler_and_play_goes_on, test_ctrl_c_twice_leaves_with_the_autosave,
     test_ctrl_c_twice_at_the_prompt_leaves])
