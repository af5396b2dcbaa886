"""Control characters and escape sequences in a game's text reach the
terminal as visible symbols, in the terminal player and in batch mode, for
both runtime generations: the game cannot colour the text, ring the bell,
clear the screen or set the window's title."""
import os
import subprocess
import tempfile

from tmux_player import GAMES, TmuxPlayer, narvel_from_args, run

NARVEL = narvel_from_args()
ROUGH = os.path.join(GAMES, "rough")    # vorn3
ROUGH2 = os.path.join(GAMES, "rough2")  # vorn2
ESC, BEL = "\u241b", "\u2407"           # what ESC and BEL are shown as


def pane_title(t):
    return t.tmux("display-message", "-p", "-t", "play", "#{pane_title}").strip()


def test_terminal_shows_the_escapes_of_game_text():
    for game in (ROUGH, ROUGH2):
        with TmuxPlayer(NARVEL, game, colours=True) as t:
            t.wait_for(r"radio\[1\]")
            t.step("1", r"The radio says:")
            line = t.line_with("The radio says:")
            assert ESC + "[31mRED" + ESC + "[0m" + BEL in line, (game, line)
            assert ESC + "]0;pwned" + BEL in line, (game, line)
            painted = t.line_with("The radio says:", escapes=True)
            # Only the player's own attributes: no red from the game.
            assert "\x1b[31m" not in painted, (game, repr(painted))
            assert pane_title(t) != "pwned", game
            # A screen clear would have wiped the scene above.
            assert "radio[1] hisses" in t.screen(), game


def test_batch_shows_the_escapes_of_game_text():
    for game in (ROUGH, ROUGH2):
        with tempfile.TemporaryDirectory(prefix="narvel-batch-") as saves:
            r = subprocess.run([NARVEL, "--savedir", saves, game], input=b"1\n", capture_output=True,
                               timeout=60)
        out = r.stdout.decode("utf-8")
        assert r.returncode == 0, (game, r.stderr)
        for control in ("\x1b", "\x07", "\r", "\x9b"):
            assert control not in out, (game, control, out)
        assert ESC + "[31mRED" + ESC + "[0m" + BEL in out, (game, out)


run([test_terminal_shows_the_escapes_of_game_text, test_batch_shows_the_escapes_of_game_text])
