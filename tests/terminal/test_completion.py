"""Tab completes what the screen shows and the / commands, never file
names; the lines typed are kept in the save folder for the next session."""
import os

from tmux_player import GAMES, TmuxPlayer, narvel_from_args, run

NARVEL = narvel_from_args()
ROUGH = os.path.join(GAMES, "rough")


def completed(t, typed, expect):
    t.type(typed, enter=False)
    t.key("Tab")
    t.wait_for(r"^> " + expect + r"\s*$")
    t.key("C-u")


def test_tab_completes_names_and_commands():
    with TmuxPlayer(NARVEL, ROUGH, width=120) as t:
        t.wait_for(r"clock\[6\]")
        completed(t, "go st", "go Store room")
        completed(t, "act cl", "act clock")
        completed(t, "/sa", "/save")
        # The game runs in its folder: its main3.lua is no candidate.
        t.type("act ma", enter=False)
        t.key("Tab")
        t.key("Enter")
        t.wait_for(r"^> act ma$")
        # The completed line works as the name it shows.
        t.type("go st", enter=False)
        t.key("Tab")
        t.key("Enter")
        t.wait_for(r"Shelves of boxes\.")


def test_history_is_kept_between_sessions():
    with TmuxPlayer(NARVEL, ROUGH) as t:
        t.wait_for(r"clock\[6\]")
        t.step("act clock", r"The clock shows turn 1\.")
        t.step("/quit", r"\[narvel exited 0\]")
        savedir = t.savedir
    assert os.path.exists(os.path.join(savedir, "narvel.history")), os.listdir(savedir)
    with TmuxPlayer(NARVEL, ROUGH, savedir=savedir) as t:
        t.wait_for(r"Resume it\? \[Y/n\]")
        t.step("n", r"clock\[6\]")
        at = t.mark()
        t.key("Up")  # /quit
        t.key("Up")
        t.key("Enter")
        t.wait_for(r"The clock shows turn 1\.", after=at)


run([test_tab_completes_names_and_commands, test_history_is_kept_between_sessions])
