"""What the player types reaches the game as typed: every UTF-8 letter,
and lines typed while narvel's output goes into a pipe."""
import os
import shutil
import subprocess
import tempfile
import time

from tmux_player import GAMES, TmuxPlayer, narvel_from_args, need_tmux, run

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


class ShellPlayer(TmuxPlayer):
    """narvel started from an interactive shell, whose job control can
    suspend it (Ctrl-Z) and bring it back (fg)."""

    def __init__(self, narvel, game):
        need_tmux()
        self.socket = "narvel-test-%d-%d" % (os.getpid(), int(time.time() * 1000) % 100000)
        self.savedir = tempfile.mkdtemp(prefix="narvel-saves-")
        self.width = 80
        self.tmux("-f", "/dev/null", "new-session", "-d", "-s", "play", "-x", "80", "-y", "40",
                  "env PS1='shell$ ' bash --norc --noprofile -i")
        self.wait_for(r"^shell\$")
        self.type("NO_COLOR=1 TERM=xterm-256color LC_ALL=C.UTF-8 %s --noautosave --savedir %s %s"
                  % (narvel, self.savedir, game))


def test_back_from_ctrl_z_the_line_edits_again():
    if shutil.which("bash") is None:
        return
    with ShellPlayer(NARVEL, os.path.join(GAMES, "lodge")) as t:
        t.wait_for(r"A key\[1\]")
        t.type("ac", enter=False)
        t.key("C-z")
        t.wait_for(r"Stopped")
        t.type("fg")
        # The prompt comes back with what was typed, and keys edit it.
        t.wait_for(r"^> ac$")
        t.type("t ke", enter=False)
        t.key("Left")
        t.type("e", enter=False)
        t.wait_for(r"^> act kee$")
        t.key("End")
        t.key("BSpace")
        t.type("y")
        t.wait_for(r"You pick up the key\.")


run([test_every_utf8_letter_is_kept, test_back_from_ctrl_z_the_line_edits_again, test_output_through_a_pipe_still_plays, test_very_long_lines_are_answered])
