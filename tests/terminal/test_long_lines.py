"""A pasted line goes into the line whole (a long one as fast as a short
one), and a line longer than 64 KiB is refused with a message, at the
terminal and in batch mode; play goes on."""
import os
import subprocess
import tempfile

from tmux_player import GAMES, TmuxPlayer, narvel_from_args, run

NARVEL = narvel_from_args()
ROUGH = os.path.join(GAMES, "rough")
TOO_LONG = r"That line is too long \(more than 64 KiB\); it was not sent to the game\."


def paste(t, text):
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write(text)
    try:
        t.tmux("load-buffer", f.name)
        t.tmux("paste-buffer", "-t", "play")
    finally:
        os.unlink(f.name)


def test_pasted_lines_at_the_terminal():
    with TmuxPlayer(NARVEL, ROUGH, width=120) as t:
        t.wait_for(r"clock\[6\]")
        # Two lines in one paste: each is a command of its own.
        paste(t, "act clock\nact radio\n")
        t.wait_for(r"The clock shows turn 1\.(.*\n)+.*The radio says:")
        at = t.mark()
        paste(t, "say " + "x" * 60000 + "\n")
        t.wait_for(r"\(nothing happens\)", after=at, timeout=30)
        at = t.mark()
        paste(t, "y" * (1 << 20) + "\n")
        t.wait_for(TOO_LONG, after=at, timeout=30)
        t.step("act clock", r"The clock shows turn 3\.")


def test_a_line_too_long_in_batch_mode():
    with tempfile.TemporaryDirectory() as saves:
        r = subprocess.run([NARVEL, "--savedir", saves, ROUGH], input="z" * 70000 + "\nact clock\n",
                           capture_output=True, text=True, timeout=60)
    assert r.returncode == 0, r.stderr
    assert "That line is too long (more than 64 KiB); it was not sent to the game." in r.stdout, r.stdout[-500:]
    assert "z" * 1000 not in r.stdout, "the line is echoed whole"
    assert "The clock shows turn 1." in r.stdout, r.stdout[-500:]


run([test_pasted_lines_at_the_terminal, test_a_line_too_long_in_batch_mode])
