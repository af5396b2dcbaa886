"""A text taller than the window stops at a "more" prompt: Enter shows the
next part, q skips the rest, also on a terminal without escapes; with the
output in a pipe nothing stops."""
import os

from tmux_player import GAMES, TmuxPlayer, narvel_from_args, run

NARVEL = narvel_from_args()
ROUGH = os.path.join(GAMES, "rough")
MORE = r"-- more: Enter goes on, q skips --"


def test_a_long_text_pages():
    with TmuxPlayer(NARVEL, ROUGH, height=30) as t:
        t.wait_for(r"scroll\[3\]")
        at = t.mark()
        t.type("3")
        t.wait_for(MORE, after=at)
        shown = t.screen()[at:]
        assert "Line 20 of the scroll." in shown and "Line 40 of the scroll." not in shown, shown
        at = t.mark()
        t.type("")
        t.wait_for(MORE, after=at)
        assert "Line 40 of the scroll." in t.screen()[at:], t.screen()
        at = t.mark()
        t.type("q")
        t.wait_for(r"^>\s*$", after=at)
        assert "The end of the scroll." not in t.screen()[at:], t.screen()
        # The game goes on, and a short answer does not page.
        t.step("6", r"The clock shows turn 2\.")


def test_a_plain_terminal_pages_too():
    with TmuxPlayer(NARVEL, ROUGH, height=30, term="dumb") as t:
        t.wait_for(r"scroll\[3\]")
        at = t.mark()
        t.type("3")
        t.wait_for(MORE, after=at)
        at = t.mark()
        t.type("q")
        t.step("6", r"The clock shows turn 2\.")


def test_no_paging_into_a_pipe():
    with TmuxPlayer(NARVEL, ROUGH, height=30, pipe="cat") as t:
        t.wait_for(r"scroll\[3\]")
        t.step("3", r"The end of the scroll\.")
        assert "-- more" not in t.screen(), t.screen()


run([test_a_long_text_pages, test_a_plain_terminal_pages_too, test_no_paging_into_a_pipe])
