"""What the player types reaches the game as typed: every UTF-8 letter,
and lines typed while narvel's output goes into a pipe."""
import os
import tempfile

from tmux_player import GAMES, TmuxPlayer, narvel_from_args, run

NARVEL = narvel_from_args()
KEYS = os.path.join(GAMES, "keys")


def test_every_utf8_letter_is_kept():
    with TmuxPlayer(NARVEL, KEYS) as t:
        t.wait_for(r"A workshop\.")
        # Latin-1 letters (U+0080..U+00FF) as much as wider ones.
        t.step("/key café-ñ-ж-€", r"The game took no notice of the key café-ñ-ж-€\.")
        assert "> /key café-ñ-ж-€" in t.screen().split("\n"), t.screen()


def test_output_through_a_pipe_still_plays():
    record = os.path.join(tempfile.mkdtemp(prefix="narvel-tee-"), "out.txt")
    with TmuxPlayer(NARVEL, os.path.join(GAMES, "lodge"), pipe="tee " + record) as t:
        t.wait_for(r"A key\[1\]")
        t.step("1", r"You pick up the key\.")
        t.step("/inv", r"Inventory: key\[\d+\]")
        t.key("C-d")
        t.wait_for(r"\[narvel exited 0\]")
        assert os.path.exists(os.path.join(t.savedir, "autosave"))
    text = open(record).read()
    # No colours and no line editor's escapes go into the pipe.
    assert "You pick up the key." in text and "\x1b" not in text, repr(text)


def test_very_long_lines_are_answered():
    with TmuxPlayer(NARVEL, os.path.join(GAMES, "lodge")) as t:
        t.wait_for(r"A key\[1\]")
        # Lines past the editor's first buffer, one after the other.
        for length in (2000, 4000, 1500, 3300):
            at = t.mark()
            t.type("x" * length)
            t.wait_for(r"^\(nothing happens\)$", timeout=60, after=at)
        t.step("1", r"You pick up the key\.")


run([test_every_utf8_letter_is_kept, test_output_through_a_pipe_still_plays, test_very_long_lines_are_answered])
