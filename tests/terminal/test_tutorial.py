"""The tutorial in a real terminal, reached the way a new player reaches it: narvel
started without a game folder lists the games by their names in the player's
language, the tutorial first; choosing it opens the language chooser, and the
player goes through every lesson to the help pages."""
import os
import sys

from tmux_player import HERE, SKIP, TmuxPlayer, narvel_from_args, run

NARVEL = narvel_from_args()
TUTORIAL = os.path.normpath(os.path.join(HERE, "..", "..", "games", "bundled"))

if not os.path.exists(os.path.join(TUTORIAL, "main.lua")):
    print("games/bundled is not there yet")
    sys.exit(SKIP)


def test_catalogue_then_every_lesson():
    with TmuxPlayer(NARVEL, "", options=("--lang", "de"), width=120) as t:
        t.wait_for(r"^  1\. Einführung$")
        t.wait_for(r"Choose a game \(1-\d+, Enter to leave\)")
        t.step("99", r"There is no game 99 in the list\.")
        t.step("1", r"Sprache")
        t.click("English", r"Welcome to the narvel tutorial!")
        t.click("Next", r"In this lesson you learn to interact with objects\.")
        t.click("sheet of paper", r"You take the paper\.")
        t.click("pencil", r"You pick the pencil\.(.*\n)+.*Next\[\d+\]")
        t.click("Next", r"Using the inventory, part one\.")
        # A typed line that is no link number goes to the game as a command.
        t.step("use paper", r"A blank sheet of squared paper\.")
        t.step("use pencil", r"An ordinary wooden pencil\.(.*\n)+.*Next\[\d+\]")
        t.click("Next", r"Using the inventory, part two\.")
        t.click("desk", r"^A wooden desk\.$")
        t.use("pencil", "desk", r"You write several letters on the desk\.")
        t.click("desk", r"Someone has written a few letters on its top in pencil\.")
        t.click("apple", r"You take an apple from the table\.(.*\n)+.*Next\[\d+\]")
        t.click("Next", r"Using the inventory, part three\.")
        t.use("pencil", "paper", r"You write your name on the sheet of paper\.")
        t.step("use paper", r"A sheet of squared paper with your name written on it\.")
        t.step("use apple", r"You eat the apple\.(.*\n)+.*Next\[\d+\]")
        t.click("Next", r"Moving, part one\.")
        t.click("Lesson 2", r"This lesson is already finished\. Please go to Lesson 6\.")
        t.click("Lesson 6", r"Moving, part two\.")
        t.click("Lesson 3", r"Please go to the last lesson\.")
        t.click("Last lesson", r"games catalogue:(.*\n)+.*list of keyboard shortcuts\[\d+\]")
        t.click("list of keyboard shortcuts", r"F9 - quick load")
        t.click("command line parameters", r"-mode \[WxH\] - the resolution")
        t.click("list of keyboard shortcuts", r"Alt\+Q - exit")
        t.step("/quit", r"\[narvel exited 0\]")


def test_leaving_the_catalogue():
    with TmuxPlayer(NARVEL, "", options=("--lang", "en")) as t:
        t.wait_for(r"^  1\. Tutorial$")
        t.step("", r"\[narvel exited 0\]")


run([test_catalogue_then_every_lesson, test_leaving_the_catalogue])
