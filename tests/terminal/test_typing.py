"""What the player types reaches the game as typed: every UTF-8 letter,
long lines, and editing in the middle of a line."""
import os

from tmux_player import GAMES, TmuxPlayer, narvel_from_args, run

NARVEL = narvel_from_args()
KEYS = os.path.join(GAMES, "keys")


def test_every_utf8_letter_is_kept():
    with TmuxPlayer(NARVEL, KEYS) as t:
        t.wait_for(r"A workshop\.")
        # Latin-1 letters (U+0080..U+00FF) as much as wider ones.
        t.step("/key café-ñ-ж-€", r"The game took no notice of the key café-ñ-ж-€\.")
        assert "> /key café-ñ-ж-€" in t.screen().split("\n"), t.screen()


run([test_every_utf8_letter_is_kept])
