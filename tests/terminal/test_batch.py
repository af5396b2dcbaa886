"""The batch player (input from a pipe): music is noted when it changes,
requests to stop sound are said in words."""
import os
import subprocess
import sys
import tempfile

from tmux_player import GAMES, narvel_from_args, run

NARVEL = narvel_from_args()
JUKEBOX = os.path.join(GAMES, "jukebox")


def play(lines):
    """Answers narvel's stdout and stderr for these input lines."""
    with tempfile.TemporaryDirectory(prefix="narvel-batch-") as folder:
        r = subprocess.run([NARVEL, "--savedir", os.path.join(folder, "saves"), JUKEBOX],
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
    out, _ = play(["ding", "hush", "hush2", "dinghush"])
    a = answers(out)
    assert "[sound: ding.ogg]" in a["ding"], out
    assert "[sound: stopped]" in a["hush"], out
    assert "[sound: channel 2 stopped, fading out over 500 ms]" in a["hush2"], out
    assert "[sound: ding.ogg; stopped]" in a["dinghush"], out
    assert "@" not in out, out


run([test_music_is_noted_when_it_changes, test_stopping_sound_is_said_in_words])
