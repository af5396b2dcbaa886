#!/usr/bin/env python3
"""The terminal player's /undo and /reload, played in a real terminal (tmux): /undo shows the
screen of the step before, with numbers that act on what they name there, and says how many steps
it took back; /undo with nothing to take back, or with a word, says so. /reload shows an edited
text with the game where it was; a file that no longer compiles is reported and the game goes on.

Usage: undo_and_reload_at_the_terminal.py --narvel PATH. Exit 0 on success, 1 on a failure, 77
without tmux.
"""
import os
import shutil
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "terminal"))
from tmux_player import TmuxPlayer, narvel_from_args, run  # noqa: E402

NARVEL = narvel_from_args()

GAME = '''room { nam = "main", title = "Hall", dsc = "A plain hall.", way = { "garden" }, obj = { "apple" } }
room { nam = "garden", title = "Garden", dsc = "A plain garden.", way = { "main" } }
obj { nam = "apple", dsc = "An {apple}.", tak = "Taken.", inv = "A red apple." }
'''


def game_folder():
    folder = tempfile.mkdtemp(prefix="narvel-tools-game-")
    with open(os.path.join(folder, "main3.lua"), "w", encoding="utf-8") as f:
        f.write(GAME)
    return folder


def test_undo_shows_the_screen_before():
    folder = game_folder()
    try:
        with TmuxPlayer(NARVEL, folder, options=["--noautosave"]) as t:
            t.wait_for(r"An apple\[1\]\.")
            t.step("/undo", r"There is no step to take back\.")
            t.click("apple", r"Taken\.")
            t.step("go garden", r"A plain garden\.")
            t.step("/undo", r"One step taken back\.\s+Hall\s+Taken\.")
            t.step("/undo two", r"/undo takes a number of steps")
            t.step("/undo 1", r"An apple\[1\]\.")
            t.click("apple", r"Taken\.")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def test_reload_shows_the_edited_text():
    folder = game_folder()
    try:
        with TmuxPlayer(NARVEL, folder, options=["--noautosave"]) as t:
            t.wait_for(r"An apple\[1\]\.")
            t.click("apple", r"Taken\.")
            t.step("go garden", r"A plain garden\.")
            with open(os.path.join(folder, "main3.lua"), "w", encoding="utf-8") as f:
                f.write(GAME.replace("A plain garden.", "A garden in bloom."))
            t.step("/reload", r"A garden in bloom\.")
            t.step("/inv", r"apple")
            with open(os.path.join(folder, "main3.lua"), "w", encoding="utf-8") as f:
                f.write(GAME + "\nroom {\n")
            t.step("/reload", r"the game was not reloaded: main3\.lua:\d+:")
            t.wait_for(r"The game goes on as it was\.")
            t.step("/look", r"A garden in bloom\.")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


run([test_undo_shows_the_screen_before, test_reload_shows_the_edited_text])
