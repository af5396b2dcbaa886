"""A game that failed to start is not autosaved (nor offered for resume);
a save folder that cannot be written is reported, and play goes on
without saving, in the terminal and in batch mode."""
import os
import subprocess
import tempfile

from tmux_player import GAMES, TmuxPlayer, narvel_from_args, run

NARVEL = narvel_from_args()
ROUGH = os.path.join(GAMES, "rough")
BROKEN = os.path.join(GAMES, "broken")


def test_a_game_that_failed_to_start_is_not_autosaved():
    with TmuxPlayer(NARVEL, BROKEN) as t:
        t.wait_for(r"error: .*the builders went home")
        t.step("/quit", r"\[narvel exited 0\]")
        assert "Saved; start the game again" not in t.screen(), t.screen()
        savedir = t.savedir
    assert "autosave" not in os.listdir(savedir), os.listdir(savedir)
    with TmuxPlayer(NARVEL, BROKEN, savedir=savedir) as t:
        t.wait_for(r"error: .*the builders went home")
        assert "Resume it?" not in t.screen(), t.screen()


def test_an_unwritable_save_folder_is_reported():
    with tempfile.TemporaryDirectory() as folder:
        blocker = os.path.join(folder, "file")
        open(blocker, "w").close()
        savedir = os.path.join(blocker, "saves")  # below a file: it cannot be made
        with TmuxPlayer(NARVEL, ROUGH, savedir=savedir, width=120) as t:
            t.wait_for(r"The save folder .* cannot be written: the game goes on, but nothing can be saved")
            t.step("act clock", r"The clock shows turn 1\.")
            t.step("/save", r"The save folder cannot be written; nothing can be saved\.")
            t.step("/quit", r"\[narvel exited 0\]")
            # Nothing of the runtime's own output lands on the screen.
            assert "Deleting" not in t.screen(), t.screen()
        r = subprocess.run([NARVEL, "--savedir", savedir, ROUGH], input="act clock\nsave one\n",
                           capture_output=True, text=True, timeout=60)
        assert r.returncode == 0, r.stderr
        assert "The clock shows turn 1." in r.stdout, r.stdout
        assert 'Saved as "one".' not in r.stdout, r.stdout
        assert "error: the game was not saved" in r.stderr, r.stderr


run([test_a_game_that_failed_to_start_is_not_autosaved, test_an_unwritable_save_folder_is_reported])
