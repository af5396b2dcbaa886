"""The batch player (input from a pipe) as a new player meets it, for both
runtime generations: act, go and use take the names the text shows, a
line the game does not take gets a hint once, a wrong link number and a
/ command get a message, save NAME and load NAME use the save folder."""
import os
import subprocess
import tempfile

from tmux_player import GAMES, narvel_from_args, run

NARVEL = narvel_from_args()
ROUGH = os.path.join(GAMES, "rough")
ROUGH2 = os.path.join(GAMES, "rough2")
HINT = "(The game did not take that."


def play(game, lines, saves):
    r = subprocess.run([NARVEL, "--savedir", saves, game], input="".join(l + "\n" for l in lines),
                       capture_output=True, text=True, timeout=60, cwd=tempfile.gettempdir())
    assert r.returncode == 0, (r.returncode, r.stderr)
    return r.stdout


def answers(out):
    """The answer to each command, in order: (command, text)."""
    parts = out.split("\n> ")
    return [(c, t.rstrip("\n")) for c, _, t in (p.partition("\n") for p in parts[1:])]


def test_names_on_the_screen():
    for game in (ROUGH, ROUGH2):
        with tempfile.TemporaryDirectory() as saves:
            out = play(game, ["go STORE", "go workshop", "act hammer", "use hammer on nail", "use 4 on 1"], saves)
        a = dict(answers(out))
        assert "Shelves of boxes." in a["go STORE"], (game, out)
        assert "Tools hang on the wall." in a["go workshop"], (game, out)
        assert "You take the hammer." in a["act hammer"], (game, out)
        assert "You drive the nail in." in a["use hammer on nail"], (game, out)


def test_hint_once_and_messages():
    for game in (ROUGH, ROUGH2):
        with tempfile.TemporaryDirectory() as saves:
            out = play(game, ["dance", "sing", "99", "3 99", "/look", "/help"], saves)
        a = answers(out)
        assert a[0][1].startswith(HINT), (game, out)
        assert out.count(HINT) == 1, (game, out)
        assert a[2][1] == "There is no link 99 on the screen.", (game, out)
        assert a[3][1] == "There is no link 99 on the screen.", (game, out)
        assert a[4][1].startswith("There is no command /look in batch mode"), (game, out)
        assert "save NAME and load NAME" in a[5][1], (game, out)


def test_save_and_load_use_the_save_folder():
    for game in (ROUGH, ROUGH2):
        with tempfile.TemporaryDirectory() as saves:
            out = play(game, ["act hammer", "save tools", "go store", "load tools", "load nothing", "save ../up"],
                       saves)
            assert sorted(os.listdir(saves)) == ["tools"], (game, os.listdir(saves), out)
        assert not os.path.exists(os.path.join(game, "tools")), game
        a = answers(out)
        assert a[1][1] == 'Saved as "tools".', (game, out)
        # The load shows the room saved, with what is carried.
        assert "Tools hang on the wall." in a[3][1] and "Inventory: hammer" in a[3][1], (game, out)
        assert a[3][1].endswith('Loaded "tools".'), (game, out)
        assert a[4][1] == 'There is no saved game "nothing".', (game, out)
        assert a[5][1].startswith("A save name is made of"), (game, out)


run([test_names_on_the_screen, test_hint_once_and_messages, test_save_and_load_use_the_save_folder])
