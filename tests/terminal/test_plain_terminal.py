"""A terminal that cannot show escape sequences (TERM=dumb, or no TERM at
all) gets plain lines: no colours, no attributes, no cursor movement."""
import os
import tempfile

from tmux_player import GAMES, TmuxPlayer, narvel_from_args, run

NARVEL = narvel_from_args()
LODGE = os.path.join(GAMES, "lodge")


def play_recorded(term):
    """Plays a few moves with this TERM; answers all that narvel wrote."""
    record = os.path.join(tempfile.mkdtemp(prefix="narvel-record-"), "out")
    with TmuxPlayer(NARVEL, LODGE, colours=True, term=term, options=["--noautosave"]) as t:
        t.record(record)
        t.wait_for(r"A key\[1\]")
        t.step("1", r"You pick up the key\.")
        t.click("Yard", r"The wind blows \(1\)\.")  # printed above the prompt by the timer
        t.step("/inv", r"Inventory: key\[\d+\]")
        t.step("/quit", r"\[narvel exited 0\]")
    with open(record, "rb") as f:
        return f.read()


def test_a_colour_terminal_gets_escapes():
    # Shows that the recording sees what narvel writes.
    assert b"\x1b[" in play_recorded("xterm-256color")


def test_dumb_or_no_term_gets_plain_lines():
    for term in ("dumb", None):
        out = play_recorded(term)
        assert b"You pick up the key." in out, (term, out)
        assert b"\x1b" not in out, (term, out)


run([test_a_colour_terminal_gets_escapes, test_dumb_or_no_term_gets_plain_lines])
