"""A vorn2 game's text field in the terminal: acting on the field puts its
text on the line to edit, and the line typed becomes the field's text, with
Enter ending it; host commands still work while a field is being edited,
and a timer tick leaves the line being typed alone. Keys sent with /key
reach the game."""
import os

from tmux_player import GAMES, TmuxPlayer, narvel_from_args, run

NARVEL = narvel_from_args()
FIELD = os.path.join(GAMES, "field")


def test_the_line_starts_with_the_field_text_and_replaces_it():
    with TmuxPlayer(NARVEL, FIELD) as t:
        t.wait_for(r"Name\[1\]: Bob City\[2\]:")
        at = t.mark()
        t.type("1")
        t.wait_for(r"Name\[1\]: Bob_ ", after=at)
        t.wait_for(r"typing into the field", after=at)
        t.wait_for(r"^> Bob$", after=at)
        t.type("by")
        t.wait_for(r"The book now reads: Bobby of \.", after=at)
        t.wait_for(r"Name\[1\]: Bobby City\[2\]:", after=at)


def test_typed_text_replaces_an_empty_field_and_keeps_blanks_and_letters():
    with TmuxPlayer(NARVEL, FIELD) as t:
        t.wait_for(r"City\[2\]")
        at = t.mark()
        t.type("2")
        t.wait_for(r"typing into the field", after=at)
        t.type("New Örebro")
        t.wait_for(r"The book now reads: Bob of New Örebro\.", after=at)


def test_host_commands_work_while_typing():
    with TmuxPlayer(NARVEL, FIELD) as t:
        t.wait_for(r"Name\[1\]")
        at = t.mark()
        t.type("1")
        t.wait_for(r"^> Bob$", after=at)
        t.key("C-u")
        t.type("/help")
        t.wait_for(r"/save \[name\]", after=at)
        # Still editing: the next line goes to the field.
        t.wait_for(r"^> Bob$", after=at)
        t.key("C-u")
        t.type("Ann")
        t.wait_for(r"The book now reads: Ann of \.", after=at)


def test_ticks_leave_the_half_typed_field_line_alone():
    with TmuxPlayer(NARVEL, FIELD) as t:
        t.wait_for(r"Clock\[3\]")
        at = t.mark()
        t.type("3")
        t.wait_for(r"The clock starts\.", after=at)
        t.type("1")
        t.wait_for(r"^> Bob$", after=at)
        t.type("bi", enter=False)
        t.wait_for(r"The clock ticks \(1\)\.", after=at)
        t.wait_for(r"The clock ticks \(2\)\.", after=at)
        assert t.prompt_line() == "> Bobbi", t.screen()
        t.type("e")
        t.wait_for(r"The book now reads: Bobbie of \.", after=at)


def test_a_key_reaches_the_game_outside_a_field():
    with TmuxPlayer(NARVEL, FIELD) as t:
        t.wait_for(r"Name\[1\]")
        t.step("/key f2", r"A bell rings \(f2\)\.")
        t.step("/key f3", r"took no notice of the key f3")


def test_a_field_with_no_handler_for_the_end_shows_its_text():
    with TmuxPlayer(NARVEL, FIELD) as t:
        t.wait_for(r"Study\[4\]")
        t.step("4", r"A desk with a notepad\.")
        at = t.mark()
        t.type("1")
        t.wait_for(r"typing into the field", after=at)
        t.type("buy milk")
        t.wait_for(r"Note\[1\]: buy milk_?\n>", after=at)


def test_without_line_editing_the_typed_line_becomes_the_text():
    # A terminal that takes no escape sequences: the line starts empty.
    with TmuxPlayer(NARVEL, FIELD, term="dumb") as t:
        t.wait_for(r"Name\[1\]")
        at = t.mark()
        t.type("1")
        t.wait_for(r"typing into the field", after=at)
        t.type("Eve")
        t.wait_for(r"The book now reads: Eve of \.", after=at)


run([test_without_line_editing_the_typed_line_becomes_the_text,
     test_a_field_with_no_handler_for_the_end_shows_its_text,
     test_a_key_reaches_the_game_outside_a_field,
     test_the_line_starts_with_the_field_text_and_replaces_it,
     test_typed_text_replaces_an_empty_field_and_keeps_blanks_and_letters,
     test_host_commands_work_while_typing,
     test_ticks_leave_the_half_typed_field_line_alone])
