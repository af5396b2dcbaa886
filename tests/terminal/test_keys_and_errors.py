"""Raw keys through /key, errors of the game shown (in red when colours are
on) while the game goes on, and NO_COLOR honoured."""
import os

from tmux_player import GAMES, TmuxPlayer, narvel_from_args, run, wait_busy

NARVEL = narvel_from_args()
KEYS = os.path.join(GAMES, "keys")
RED = "\x1b[31m"


def crack_the_wall(t):
    """Clicks the link whose handler fails; answers the screen with its escapes."""
    t.wait_for(r"crack\[1\]")
    t.step("1", r"error: .*the wall crumbles")
    return t.screen(escapes=True)


def test_keys_the_game_wants_reach_it():
    with TmuxPlayer(NARVEL, KEYS) as t:
        t.wait_for(r"A workshop\.")
        t.step("/key space", r"You pressed space\.")
        t.step("/key a", r"The game took no notice of the key a\.")
        t.step("/key", r"Which key\?")


def test_errors_are_red_and_the_game_goes_on():
    with TmuxPlayer(NARVEL, KEYS, colours=True) as t:
        crack_the_wall(t)
        line = t.line_with("the wall crumbles", escapes=True)
        assert RED in line, repr(line)
        t.step("/key space", r"You pressed space\.")


def test_no_color_means_no_colours():
    with TmuxPlayer(NARVEL, KEYS, colours=False) as t:
        screen = crack_the_wall(t)
        assert RED not in screen and "\x1b[36m" not in screen, repr(screen)
        # Attributes are no colours: the title stays bold.
        assert "\x1b[1m" in screen, repr(screen)


def test_ctrl_c_clears_the_line():
    with TmuxPlayer(NARVEL, KEYS) as t:
        t.wait_for(r"crack\[1\]")
        t.type("half a li", enter=False)
        t.key("C-c")
        t.wait_for(r"Ctrl-D leaves the game")
        t.step("/key space", r"You pressed space\.")
        assert "> /key space" in t.screen().split("\n"), t.screen()


def test_ctrl_c_stops_a_stuck_game_and_play_goes_on():
    with TmuxPlayer(NARVEL, KEYS) as t:
        t.wait_for(r"wheel\[2\]")
        t.type("2")
        wait_busy(t.narvel_pid())
        t.key("C-c")
        t.wait_for(r"error: .*interrupted by the player")
        t.step("/key space", r"You pressed space\.")


run([test_ctrl_c_clears_the_line, test_ctrl_c_stops_a_stuck_game_and_play_goes_on, test_keys_the_game_wants_reach_it, test_errors_are_red_and_the_game_goes_on,
     test_no_color_means_no_colours])
