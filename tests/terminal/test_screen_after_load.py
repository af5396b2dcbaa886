"""After a resume or a load the player sees the room again: its title,
its description, what is in it and the ways, not only the last reaction;
no turn of the game passes for it. Both runtime generations."""
import os

from tmux_player import GAMES, TmuxPlayer, narvel_from_args, run

NARVEL = narvel_from_args()
ROUGH = os.path.join(GAMES, "rough")
MILL = os.path.normpath(os.path.join(GAMES, "..", "..", "..", "games", "mill"))


def test_resume_shows_the_room():
    with TmuxPlayer(NARVEL, ROUGH) as t:
        t.wait_for(r"clock\[6\]")
        t.step("6", r"The clock shows turn 1\.")
        t.step("/quit", r"\[narvel exited 0\]")
        savedir = t.savedir
    with TmuxPlayer(NARVEL, ROUGH, savedir=savedir, width=120) as t:
        t.wait_for(r"Resume it\? \[Y/n\]")
        m = t.step("y", r"The workshop\n(.*\n)*Tools hang on the wall\.\n(.*\n)*.*clock\[\d+\] ticks\.(.*\n)*"
                        r".*Store room\[\d+\] \| Outside\[\d+\]")
        assert "The clock shows turn" not in m.group(0), m.group(0)
        # The numbers shown are the ones that work, and no turn passed.
        t.step("act clock", r"The clock shows turn 2\.")


def test_load_shows_the_room_of_a_vorn2_game():
    with TmuxPlayer(NARVEL, MILL, width=120) as t:
        t.wait_for(r"sack\[1\]")
        t.step("act sack", r"You heave the sack")
        t.step("go yard", r"A yard of weeds")
        t.step("/save yard", r'Saved as "yard"\.')
        t.step("go lane", r"A muddy lane")
        t.step("/load yard", r"Yard\n(.*\n)*A yard of weeds and puddles\.(.*\n)*.*bucket\[\d+\](.*\n)*"
                                 r".*Lane\[\d+\] \| Stream\[\d+\] \| Mill\[\d+\]")
        t.step("act bucket", r"There is a key underneath!")


run([test_resume_shows_the_room, test_load_shows_the_room_of_a_vorn2_game])
