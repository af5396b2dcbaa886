"""The player's /restart starts the game in a fresh world: what the host kept
for the old one (its sprites here) is gone."""
import os

from tmux_player import GAMES, TmuxPlayer, narvel_from_args, run

NARVEL = narvel_from_args()
CHATTY = os.path.join(GAMES, "chatty")


def test_restart_drops_the_old_worlds_sprites():
    with TmuxPlayer(NARVEL, CHATTY, options=["--noautosave"]) as t:
        t.wait_for(r"A lamp\[2\] stands by the door\.")
        t.step("2", r"No old sprite\.")
        t.step("2", r"The old sprite is still there\.")
        t.restart(r"A lamp\[2\] stands by the door\.")
        t.step("2", r"No old sprite\.")


run([test_restart_drops_the_old_worlds_sprites])
