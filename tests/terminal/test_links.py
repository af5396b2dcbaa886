"""Links by number, one thing used on another, plain commands, and lines
laid out again for a resized terminal."""
import os

from tmux_player import GAMES, TmuxPlayer, narvel_from_args, run

NARVEL = narvel_from_args()
LODGE = os.path.join(GAMES, "lodge")


def centred_indent(t, text):
    line = t.line_with(text)
    return len(line) - len(line.lstrip(" "))


def test_numbers_act_and_use():
    with TmuxPlayer(NARVEL, LODGE) as t:
        t.wait_for(r"A key\[1\] lies on the floor\. A door\[2\] is shut\.")
        t.wait_for(r"^ +Yard\[6\]$")
        t.step("2", r"The door is locked\.")
        t.step("1", r"You pick up the key\.")
        t.wait_for(r"^Inventory: key\[6\]$")
        # After the step the door is link 1 and the key in the inventory 6.
        t.step("6 on 1", r"The key turns and the door opens\.")
        t.step("6 2", r"That does not help\.")
        t.step("42", r"There is no link 42 on the screen\.")
        t.step("5 on 1", r"cannot be used one on the other")
        t.step("42 1", r"There is no link 42 on the screen\.")
        t.step("1 on 43", r"There is no link 43 on the screen\.")


def test_plain_commands_reach_the_game():
    with TmuxPlayer(NARVEL, LODGE) as t:
        t.wait_for(r"A key\[1\]")
        t.step("act key", r"You pick up the key\.")
        t.step("dance", r"\(nothing happens\)")
        t.step("/frobnicate", r"There is no command /frobnicate")


def test_ways_move_and_panels_on_request():
    with TmuxPlayer(NARVEL, LODGE) as t:
        t.wait_for(r"Yard\[6\]")
        t.step("6", r"^Yard\n(.*\n)?A windy yard\.")
        t.step("/ways", r"^ +Hall\[\d+\]$")
        t.step("/inv", r"You carry nothing\.")


def test_centred_lines_follow_the_width():
    with TmuxPlayer(NARVEL, LODGE, width=80) as t:
        t.wait_for(r"~ The Lodge ~")
        # The text is laid out one column short of the width, so that a full
        # line never makes the terminal wrap.
        assert centred_indent(t, "~ The Lodge ~") == (79 - 13) // 2
        t.resize(50, 40)
        t.step("/look", r"A quiet hall\.")
        assert centred_indent(t, "~ The Lodge ~") == (49 - 13) // 2
        t.wait_for(r"^A key\[1\] lies on the floor\. A door\[2\] is shut\. A$")


def test_host_lists_wrap_at_words_in_a_narrow_terminal():
    with TmuxPlayer(NARVEL, LODGE, width=30, height=60) as t:
        t.wait_for(r"Yard\[6\]")
        at = t.mark()
        t.step("/help", r"/help +this list")
        words = set(t.screen()[at:].split())
        for word in ["inventory,", "session", "later", "default)"]:
            assert word in words, (word, t.screen())
        t.step("/save", r'Saved as "quick"\.')
        at = t.mark()
        t.step("/saves", r"Lodge: Hall")
        assert "Hall" in t.screen()[at:].split(), t.screen()


run([test_numbers_act_and_use, test_host_lists_wrap_at_words_in_a_narrow_terminal, test_plain_commands_reach_the_game,
     test_ways_move_and_panels_on_request, test_centred_lines_follow_the_width])
