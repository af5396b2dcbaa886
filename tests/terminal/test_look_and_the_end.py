"""/look shows the screen again without a turn of the game (the game's own
"look" is one); a game that ends (no ways, no links in its text) offers
undo, restart, load and quit, for both runtime generations and the sample
game."""
import os

from tmux_player import GAMES, TmuxPlayer, narvel_from_args, run

NARVEL = narvel_from_args()
ROUGH = os.path.join(GAMES, "rough")
ROUGH2 = os.path.join(GAMES, "rough2")
SAMPLE = os.path.normpath(os.path.join(GAMES, "..", "..", "..", "games", "sample"))
OVER = r"The game is over\. /undo takes a step back, /restart plays again, /load loads a save, /quit leaves\."


def test_look_costs_no_turn():
    with TmuxPlayer(NARVEL, ROUGH, width=120) as t:
        t.wait_for(r"clock\[6\]")
        t.step("act clock", r"The clock shows turn 1\.")
        at = t.mark()
        t.type("/look")
        t.wait_for(r"The workshop\n(.*\n)*.*The clock shows turn 1\.(.*\n)*.*Store room\[\d+\]", after=at)
        t.step("act clock", r"The clock shows turn 2\.")
        t.step("look", r"Tools hang on the wall\.")
        t.step("act clock", r"The clock shows turn 4\.")


def test_the_end_offers_what_comes_next():
    for game in (ROUGH, ROUGH2):
        with TmuxPlayer(NARVEL, game, width=120) as t:
            t.wait_for(r"hammer\[\d+\]")
            t.step("act hammer", r"You take the hammer\.")
            t.step("go outside", r"THE END(.*\n)*" + OVER)
            assert t.screen().count("The game is over.") == 1, t.screen()
            t.restart(r"Tools hang on the wall\.")
            assert t.screen().count("The game is over.") == 1, t.screen()


def test_the_sample_game_ends_with_the_offer():
    with TmuxPlayer(NARVEL, SAMPLE, width=120) as t:
        t.wait_for(r"seaweed\[\d+\]")
        for line, expect in [("act seaweed", r"Something glints"), ("act key", r"You pick up the rusty key"),
                             ("use key on door", r"The door swings open"), ("go hall", r"The round hall"),
                             ("go cellar", r"Damp stone walls"), ("act matches", r"You take the matches"),
                             ("act oil", r"You take the can of oil"), ("go hall", r"The round hall"),
                             ("go lamp room", r"The great lamp sits"), ("use oil on lamp", r"You pour the oil")]:
            t.step(line, expect)
        t.step("use matches on lamp", r"THE END(.*\n)*" + OVER)


run([test_look_costs_no_turn, test_the_end_offers_what_comes_next, test_the_sample_game_ends_with_the_offer])
