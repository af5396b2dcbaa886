"""The batch player (input from a pipe): what each answer shows, music
noted when it changes, requests to stop sound said in words, autosave
requests ignored, and the save folder that --savedir names."""
import os
import subprocess
import sys
import tempfile

from tmux_player import GAMES, narvel_from_args, run

NARVEL = narvel_from_args()
JUKEBOX = os.path.join(GAMES, "jukebox")
LODGE = os.path.join(GAMES, "lodge")


def play(lines, game=JUKEBOX, saves=None):
    """Answers narvel's stdout and stderr for these input lines."""
    with tempfile.TemporaryDirectory(prefix="narvel-batch-") as folder:
        r = subprocess.run([NARVEL, "--savedir", saves or os.path.join(folder, "saves"), game],
                           input="".join(l + "\n" for l in lines), capture_output=True, text=True, timeout=60)
    assert r.returncode == 0, (r.returncode, r.stderr)
    return r.stdout, r.stderr


def answers(out):
    """The answer to each command, keyed by the command (the first answer is the start's)."""
    parts = out.split("\n> ")
    result = {"": parts[0]}
    for part in parts[1:]:
        command, _, text = part.partition("\n")
        result[command] = text
    return result


def test_what_each_answer_shows():
    saves = tempfile.mkdtemp(prefix="narvel-batch-saves-")
    out, err = play(["1", "4", "inv", "save " + os.path.join(saves, "s1")], game=LODGE, saves=saves)
    a = answers(out)
    assert a[""].startswith("== Hall ==\n[picture: gfx/hall.png]\n"), out
    assert a[""].endswith("Ways: Yard[6]"), out
    # A step shows the title and the picture again, though neither changed.
    assert a["1"] == ("== Hall ==\n[picture: gfx/hall.png]\nYou pick up the key.\n\n"
                      "A door[1] is shut. A bell[2] hangs by the door, and a red button[3] next to it. "
                      "A lamp[4] glows.\nWays: Yard[5]\nInventory: key[6]"), out
    # The lamp asks for an autosave: batch mode saves nothing.
    assert "The lamp flickers." in a["4"], out
    # What is no step shows only its text.
    assert a["inv"].rstrip("\n") == "key[6]", out
    # --savedir is the game's save folder itself (the game may write there),
    # and no folder for the game is made below it.
    assert os.listdir(saves) == ["s1"], (os.listdir(saves), err)


def test_music_is_noted_when_it_changes():
    out, err = play(["1", "wait", "boom", "look", "2", "ding"])
    a = answers(out)
    assert "[music" not in a[""], out
    assert "[music: tune.ogg]" in a["1"], out
    # Not again while it plays on, nor with an answer that failed.
    for command in ("wait", "boom", "look", "ding"):
        assert "[music" not in a[command], (command, out)
    assert "the jukebox breaks" in err, err
    assert "[music: stopped]" in a["2"], out


def test_stopping_sound_is_said_in_words():
    out, _ = play(["ding", "hush2", "hush", "dinghush"])
    a = answers(out)
    assert "[sound: ding.ogg]" in a["ding"], out
    assert "[sound: channel 2 stopped, fading out over 500 ms]" in a["hush2"], out
    assert "[sound: stopped]" in a["hush"], out
    assert "[sound: ding.ogg; stopped]" in a["dinghush"], out
    assert "@" not in out, out


def test_a_stop_with_nothing_played_is_not_shown():
    # The runtime stops every channel when a world ends (here by the load):
    # in a game that played nothing, the players say nothing of it.
    saves = tempfile.mkdtemp(prefix="narvel-batch-saves-")
    slot = os.path.join(saves, "s1")
    out, _ = play(["hush", "save " + slot, "load " + slot, "ding", "load " + slot], saves=saves)
    assert "[sound" not in out.split("> ding")[0], out
    # After a sound, the load's stop is news.
    assert "[sound: stopped]" in out.split("> ding")[1], out


run([test_what_each_answer_shows, test_music_is_noted_when_it_changes, test_stopping_sound_is_said_in_words,
     test_a_stop_with_nothing_played_is_not_shown])
