"""A player's session of the sample game, start to end: links, using one
thing on another, links with arguments, saving, quitting and resuming."""
import os
import sys

from tmux_player import HERE, SKIP, TmuxPlayer, narvel_from_args, run

NARVEL = narvel_from_args()
SAMPLE = os.path.normpath(os.path.join(HERE, "..", "..", "games", "sample"))

if not os.path.exists(os.path.join(SAMPLE, "main3.lua")):
    print("games/sample is not there yet")
    sys.exit(SKIP)


def test_play_to_the_end_with_a_break():
    with TmuxPlayer(NARVEL, SAMPLE) as t:
        t.wait_for(r"Waves crash on black rocks\.")
        t.wait_for(r"seaweed\[\d+\]")
        t.click("seaweed", r"Something glints underneath\.")
        t.click("key", r"You pick up the rusty key\.")
        t.use("key", "door", r"The door swings open\.")
        t.click("Hall", r"The round hall smells of salt")
        t.click("Cellar", r"Damp stone walls\.")
        t.click("matches", r"You take the matches\.")
        t.click("oil", r"You take the can of oil\.")
        t.step("/save cellar", r'Saved as "cellar"\.')
        t.key("C-d")
        t.wait_for(r"\[narvel exited 0\]")
        savedir = t.savedir
    with TmuxPlayer(NARVEL, SAMPLE, savedir=savedir) as t:
        t.wait_for(r"Resume it\? \[Y/n\]")
        t.step("y", r"^Inventory: .*matches\[\d+\].*oil\[\d+\]")
        t.click("Hall", r"The round hall")
        t.click("Lamp room", r"The great lamp sits in its cage")
        t.click("channel 16", r"Mayday")
        t.use("oil", "lamp", r"You pour the oil into the lamp\.")
        t.use("matches", "lamp", r"light blazes out over the sea(.*\n)+.*THE END")
        t.step("/load cellar", r"^Inventory: .*matches\[\d+\].*oil\[\d+\]")


run([test_play_to_the_end_with_a_break])
