"""The game's timer ticks while the player types, and the half-typed line
survives each tick."""
import os
import time

from tmux_player import GAMES, TmuxPlayer, narvel_from_args, run

NARVEL = narvel_from_args()
LODGE = os.path.join(GAMES, "lodge")


def into_the_yard(t):
    """Walks into the yard, whose wind starts the timer; answers the offset from before."""
    t.wait_for(r"Yard\[6\]")
    at = t.mark()
    t.type("6")
    return at


def test_ticks_arrive_while_typing():
    with TmuxPlayer(NARVEL, LODGE) as t:
        at = into_the_yard(t)
        t.wait_for(r"A windy yard\.", after=at)
        t.type("dan", enter=False)
        t.wait_for(r"The wind blows \(1\)\.", after=at)
        t.wait_for(r"The wind blows \(2\)\.", after=at)
        assert t.prompt_line() == "> dan", t.screen()
        t.type("ce")
        t.wait_for(r"^> dance\n(.*\n)*\(nothing happens\)", after=at)
        t.wait_for(r"The wind blows \(3\)\.", after=at)


def test_a_line_longer_than_a_row_survives_the_ticks():
    with TmuxPlayer(NARVEL, LODGE, width=30) as t:
        at = into_the_yard(t)
        t.wait_for(r"A windy yard\.", after=at)
        at = t.mark()
        typed = "a line that runs over the edge of this narrow window"
        t.type(typed, enter=False)
        t.wait_for(r"The wind blows \(3\)\.\n> a line that runs over the ed\n", after=at)
        # Every row of the typed line was cleared before each tick's text.
        assert t.screen()[at:].count("> a line") == 1, t.screen()
        t.type("")
        t.wait_for(r"\(nothing happens\)", after=at)


def test_a_tick_after_a_long_line_keeps_the_answer():
    with TmuxPlayer(NARVEL, LODGE) as t:
        at = into_the_yard(t)
        t.wait_for(r"A windy yard\.", after=at)
        t.type("y" * 100)
        t.wait_for(r"The wind blows \(3\)\.", after=at)
        # The tick cleared only the empty prompt, not the rows above it.
        t.wait_for(r"^y+\n\(nothing happens\)$", after=at)


def test_ticks_stop_when_the_game_stops_them():
    with TmuxPlayer(NARVEL, LODGE) as t:
        at = into_the_yard(t)
        t.wait_for(r"The wind blows \(3\)\.", after=at)
        time.sleep(1.6)
        assert "(4)" not in t.screen(), t.screen()


def test_a_loaded_game_ticks_again():
    with TmuxPlayer(NARVEL, LODGE) as t:
        at = into_the_yard(t)
        t.wait_for(r"A windy yard\.", after=at)
        t.type("/save yard")
        t.wait_for(r"The wind blows \(3\)\.", after=at)
        at = t.mark()
        t.type("/load yard")
        t.wait_for(r"The wind blows \(\d\)\.", after=at)


def test_a_failing_timer_handler_is_reported_once():
    with TmuxPlayer(NARVEL, os.path.join(GAMES, "brokenclock")) as t:
        t.wait_for(r"the clock spring snaps")
        time.sleep(1.5)  # some seven ticks, each failing alike
        assert t.screen().count("the clock spring snaps") == 1, t.screen()
        t.step("look", r"A clock ticks on the wall\.")


run([test_a_failing_timer_handler_is_reported_once, test_ticks_arrive_while_typing, test_a_line_longer_than_a_row_survives_the_ticks,
     test_a_tick_after_a_long_line_keeps_the_answer, test_ticks_stop_when_the_game_stops_them,
     test_a_loaded_game_ticks_again])
