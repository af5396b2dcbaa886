"""The debugging tool of a vorn2 game in the terminal: --debug brings it
in, /key f7 opens it, its phrases are chosen by number, its text field takes
the typed line, and /key f7 closes it again."""
import os

from tmux_player import GAMES, TmuxPlayer, narvel_from_args, run

NARVEL = narvel_from_args()
GAME = os.path.join(GAMES, "debug_tool")


def test_the_tool_opens_lists_dumps_and_closes():
    with TmuxPlayer(NARVEL, GAME, options=["--debug"]) as t:
        t.wait_for(r"debug\[\d+\]")
        t.step("/key f7", r"Select tool\.")
        t.click("Current scene...", r"Room:main Nam:Workshop")
        t.wait_for(r"Id: 1, saw: saw")
        t.click("Dump object...", r"Enter object\[1\]: main")
        at = t.mark()
        t.type("1")
        t.wait_for(r"^> main$", after=at)
        t.key("C-u")
        t.type("saw")
        t.wait_for(r'nam : "saw"', after=at)
        t.step("/key f7", r"A saw\[1\] hangs on a nail\.")


def test_go_to_walks_into_another_room():
    with TmuxPlayer(NARVEL, GAME, options=["--debug"]) as t:
        t.wait_for(r"debug\[\d+\]")
        t.step("/key f7", r"Go to location\.\.\.\[1\]")
        t.click("Go to location...", r"Select location\.")
        t.click("Loft : loft", r"Hay and dust\.")


run([test_the_tool_opens_lists_dumps_and_closes, test_go_to_walks_into_another_room])
