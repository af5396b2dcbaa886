"""What the game asks of the host: its menu, a restart, an autosave; and a
restart from the host menu."""
import os

from tmux_player import GAMES, TmuxPlayer, narvel_from_args, run

NARVEL = narvel_from_args()
LODGE = os.path.join(GAMES, "lodge")


def test_menu_request_opens_the_host_menu():
    with TmuxPlayer(NARVEL, LODGE) as t:
        t.wait_for(r"A bell\[3\]")
        m = t.step("3", r"The bell rings\.(.*\n)+.*/save \[name\]")
        assert "/quit" in t.screen()[m.start():], t.screen()


def test_restart_request_starts_again():
    with TmuxPlayer(NARVEL, LODGE) as t:
        t.wait_for(r"A key\[1\]")
        t.step("1", r"^Inventory: key\[6\]$")
        # The red button is link 3 once the key is gone from the floor.
        t.step("3", r"Click\.(.*\n)+A key\[1\] lies on the floor\.")
        t.step("/inv", r"You carry nothing\.")


def test_restart_from_the_menu_asks_first():
    with TmuxPlayer(NARVEL, LODGE) as t:
        t.wait_for(r"A key\[1\]")
        t.step("1", r"^Inventory: key\[6\]$")
        t.step("/restart", r"from the beginning\? \[y/N\]")
        t.step("", r"^The game goes on\.\n> ?$")
        t.step("/restart", r"from the beginning\? \[y/N\]")
        t.step("no", r"^The game goes on\.\n> ?$")
        t.step("/inv", r"^Inventory: key\[6\]$")
        t.restart(r"A key\[1\] lies on the floor\.")


def test_autosave_request_saves_at_once():
    with TmuxPlayer(NARVEL, LODGE) as t:
        t.wait_for(r"A lamp\[5\]")
        t.step("5", r"The lamp flickers\.")
        t.step("/saves", r"^  autosave .*Lodge: Hall$")
        assert os.path.exists(os.path.join(t.savedir, "autosave"))


def test_picture_music_and_sound_in_status_lines():
    with TmuxPlayer(NARVEL, LODGE) as t:
        t.wait_for(r"^\[picture: gfx/hall\.png\]$")
        t.step("3", r"The bell rings\.(.*\n)+♪ sound: bell\.ogg")
        at = t.mark()
        t.type("6")
        t.wait_for(r"♪ music: wind\.ogg", after=at)
        assert "[picture:" not in t.screen()[at:], "the yard has no picture of its own"


def test_stopping_sound_is_said_in_words():
    with TmuxPlayer(NARVEL, os.path.join(GAMES, "jukebox"), options=["--noautosave"]) as t:
        t.wait_for(r"A jukebox\[1\]")
        t.step("ding", r"^♪ sound: ding\.ogg$")
        t.step("hush2", r"^♪ sound: channel 2 stopped, fading out over 500 ms$")
        t.step("hush", r"^♪ sound: stopped$")
        # Nothing played since: a stop is no news.
        at = t.mark()
        t.step("hush", r"Hush\.")
        assert "♪ sound" not in t.screen()[at:], t.screen()
        assert "@" not in t.screen(), t.screen()


run([test_picture_music_and_sound_in_status_lines, test_stopping_sound_is_said_in_words, test_menu_request_opens_the_host_menu, test_restart_request_starts_again,
     test_restart_from_the_menu_asks_first, test_autosave_request_saves_at_once])
