"""Saving and loading from the host menu, the list of saves with their
names, autosave on quit and the offer to resume, and the transcript."""
import os
import tempfile

from tmux_player import GAMES, TmuxPlayer, autosave_holding_the_key, narvel_from_args, run

NARVEL = narvel_from_args()
LODGE = os.path.join(GAMES, "lodge")
NOSAVE = os.path.join(GAMES, "nosave")


def test_save_list_and_load():
    with TmuxPlayer(NARVEL, LODGE) as t:
        t.wait_for(r"A key\[1\]")
        t.step("/save before", r'Saved as "before"\.')
        t.step("1", r"You pick up the key\.")
        t.step("/save", r'Saved as "quick"\.')
        saves = t.step("/saves", r"Saved games.*\n(.*\n){2}")
        assert "before" in saves.group(0) and "quick" in saves.group(0), saves.group(0)
        assert "Lodge: Hall" in saves.group(0), saves.group(0)
        t.step("/load before", r"A key\[1\] lies on the floor\.")
        t.step("/inv", r"You carry nothing\.")
        # The newest save, named with the name its header gives.
        t.step("/load", r'^Loaded "quick" \(Lodge: Hall\)\.\n(.*\n)*Inventory: key\[\d+\]$')
        t.step("/load nothing-here", r'There is no saved game "nothing-here"')
        t.step("/save ../escape", r"A save name is made of A-Z")
        assert not os.path.exists(os.path.join(t.savedir, "..", "escape"))


def test_load_without_a_name_says_which_save():
    with TmuxPlayer(NARVEL, os.path.join(GAMES, "keys")) as t:
        t.wait_for(r"A workshop\.")
        t.step("/save plain", r'Saved as "plain"\.')
        t.step("/load", r'^Loaded "plain"\.\n(.*\n)*A workshop\.')
        # A save loaded by its name needs no such line.
        at = t.mark()
        t.type("/load plain")
        t.wait_for(r"A workshop\.", after=at)
        assert "Loaded" not in t.screen()[at:], t.screen()


def test_odd_save_names_are_explained():
    with TmuxPlayer(NARVEL, LODGE) as t:
        t.wait_for(r"A key\[1\]")
        t.step("/save prefs", r'The name "prefs" belongs to the game\'s own files; choose another\.')
        t.step("/save narvel.log", r'The name "narvel\.log" belongs to the game\'s own files')
        t.step("/save .hidden", r'A save name is made of A-Z, a-z, 0-9, "-", "_" and "\." \(not first\)\.')
        t.step("/save café", r"A save name is made of A-Z, a-z, 0-9")
        t.step("/save " + "a" * 65, r"A save name has at most 64 characters\.")
        t.step("/save " + "a" * 64, r'Saved as "a{64}"\.')
        assert sorted(os.listdir(t.savedir)) == ["a" * 64, "narvel.history", "narvel.log"], os.listdir(t.savedir)


def test_loading_what_is_no_good_save():
    savedir = tempfile.mkdtemp(prefix="narvel-saves-")
    with open(os.path.join(savedir, "notes"), "w") as f:
        f.write("shopping list\n")
    with open(os.path.join(savedir, "broken"), "w") as f:
        f.write("local std = vorn\nerror('a broken save')\n")
    with TmuxPlayer(NARVEL, LODGE, savedir=savedir) as t:
        t.wait_for(r"A key\[1\]")
        t.step("/load notes", r'"notes" is not a saved game; /saves lists them\.')
        at = t.mark()
        t.type("/load broken")
        t.wait_for(r"error: .*a broken save\nThe game was not loaded\.\n(.*\n)*A key\[1\] lies on the floor\.", after=at)
        t.step("1", r"You pick up the key\.")
    os.rename(os.path.join(savedir, "broken"), os.path.join(savedir, "autosave"))
    with TmuxPlayer(NARVEL, LODGE, savedir=savedir) as t:
        t.wait_for(r"Resume it\? \[Y/n\]")
        t.type("")
        # The game that was not resumed starts afresh.
        t.wait_for(r"a broken save\n(.*\n)*A key\[1\] lies on the floor\.")
        t.step("1", r"You pick up the key\.")


def test_quit_saves_and_next_start_offers_to_resume():
    savedir = tempfile.mkdtemp(prefix="narvel-saves-")
    with TmuxPlayer(NARVEL, LODGE, savedir=savedir) as t:
        t.wait_for(r"A key\[1\]")
        t.step("1", r"You pick up the key\.")
        t.key("C-d")
        t.wait_for(r"start the game again to resume")
        t.wait_for(r"\[narvel exited 0\]")
    assert os.path.exists(os.path.join(savedir, "autosave"))
    with TmuxPlayer(NARVEL, LODGE, savedir=savedir) as t:
        t.wait_for(r"Resume it\? \[Y/n\]")
        t.type("")
        t.wait_for(r"^Inventory: key\[\d+\]$")
        # The first scene, with numbers that would mean nothing, is never shown.
        assert "A key[" not in t.screen(), t.screen()
        t.step("/quit", r"\[narvel exited 0\]")
    with TmuxPlayer(NARVEL, LODGE, savedir=savedir) as t:
        t.wait_for(r"Resume it\? \[Y/n\]")
        t.step("n", r"A key\[1\] lies on the floor\.")
        t.step("/inv", r"You carry nothing\.")


def test_ctrl_d_at_the_offer_leaves_and_keeps_the_autosave():
    savedir = tempfile.mkdtemp(prefix="narvel-saves-")
    autosave_holding_the_key(NARVEL, savedir)
    with TmuxPlayer(NARVEL, LODGE, savedir=savedir) as t:
        t.wait_for(r"Resume it\? \[Y/n\]")
        t.key("C-d")
        t.wait_for(r"\[narvel exited 0\]")
        assert "A key[" not in t.screen(), t.screen()
    with TmuxPlayer(NARVEL, LODGE, savedir=savedir) as t:
        t.wait_for(r"Resume it\? \[Y/n\]")
        t.type("")
        t.wait_for(r"^Inventory: key\[\d+\]$")


def test_noautosave_writes_nothing():
    with TmuxPlayer(NARVEL, LODGE, options=["--noautosave"]) as t:
        t.wait_for(r"A key\[1\]")
        t.step("/quit", r"\[narvel exited 0\]")
        assert not os.path.exists(os.path.join(t.savedir, "autosave"))


def test_a_game_that_forbids_saving_is_not_saved():
    with TmuxPlayer(NARVEL, NOSAVE) as t:
        t.wait_for(r"No notes, no saves\.")
        t.step("/save", r"This game cannot be saved now\.")
        t.step("/quit", r"\[narvel exited 0\]")
        # Only the log of the runtime's output and the history of the lines
        # typed are there, no save.
        assert sorted(os.listdir(t.savedir)) == ["narvel.history", "narvel.log"], os.listdir(t.savedir)


def test_help_says_what_leaving_does():
    with TmuxPlayer(NARVEL, LODGE) as t:
        t.wait_for(r"A key\[1\]")
        t.step("/help", r"^/quit +save for later and leave \(or Ctrl-D\)$")
    with TmuxPlayer(NARVEL, LODGE, options=["--noautosave"]) as t:
        t.wait_for(r"A key\[1\]")
        m = t.step("/help", r"^/quit +leave \(or Ctrl-D\); nothing is saved \(--noautosave\)$")
        assert "save for later" not in t.screen()[m.start() - 800:], t.screen()
    with TmuxPlayer(NARVEL, NOSAVE) as t:
        t.wait_for(r"No notes, no saves\.")
        t.step("/help", r"^/quit +leave \(or Ctrl-D\); the game cannot be saved now$")
        assert "save for later" not in t.screen(), t.screen()


def test_transcript_records_plain_text():
    record = os.path.join(tempfile.mkdtemp(prefix="narvel-transcript-"), "session.txt")
    with TmuxPlayer(NARVEL, LODGE, colours=True) as t:
        t.wait_for(r"A key\[1\]")
        t.step("/transcript", r"No transcript is being recorded; /transcript FILE starts one\.")
        t.step("/transcript " + record, r"Recording the session")
        t.step("1", r"You pick up the key\.")
        t.step("/transcript off", r"The transcript is stopped\.")
    text = open(record).read()
    assert "> 1\n" in text and "You pick up the key." in text, text
    assert "\x1b" not in text, repr(text)


run([test_save_list_and_load, test_load_without_a_name_says_which_save, test_odd_save_names_are_explained, test_loading_what_is_no_good_save,
     test_quit_saves_and_next_start_offers_to_resume,
     test_ctrl_d_at_the_offer_leaves_and_keeps_the_autosave,
     test_noautosave_writes_nothing, test_a_game_that_forbids_saving_is_not_saved,
     test_help_says_what_leaving_does, test_transcript_records_plain_text])
