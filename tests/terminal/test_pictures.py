"""A scene's picture in the terminal: drawn as coloured character cells
where the terminal shows colour, sized to the window, with the scene's text
and numbers laid out as before; the line "[picture: FILE]" with
--no-pictures, without colour, and for a picture that cannot be read."""
import os
import re
import shutil
import struct
import tempfile
import zlib

from tmux_player import GAMES, TmuxPlayer, narvel_from_args, run

NARVEL = narvel_from_args()
# Block elements and the shades chafa draws cells with.
CELL = re.compile(r"[\u2580-\u259f]")
SGR = re.compile(r"\x1b\[[0-9;]*m")


def write_png(path, width, height, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def gallery():
    """The gallery game in a fresh folder, with its hall's picture: red on
    the left, green on the right."""
    folder = os.path.join(tempfile.mkdtemp(prefix="narvel-gallery-"), "gallery")
    shutil.copytree(os.path.join(GAMES, "gallery"), folder)
    write_png(os.path.join(folder, "hall.png"), 64, 32, lambda x, y: (255, 0, 0, 255) if x < 32 else (0, 255, 0, 255))
    return folder


def picture_rows(screen, title, text):
    """The lines between the title and the scene's text."""
    lines = screen.split("\n")
    start = max(i for i, l in enumerate(lines) if l.strip() == title)
    end = next(i for i in range(start, len(lines)) if lines[i].startswith(text))
    return lines[start + 1:end]


def test_picture_is_drawn_in_cells_between_title_and_text():
    with TmuxPlayer(NARVEL, gallery(), colours=True, width=70, height=40) as t:
        t.wait_for(r"^\s+Studio\[2\] \| Cellar\[3\]$")
        rows = picture_rows(t.screen(), "Hall", "A long hall")
        assert len(rows) >= 4, t.screen()
        assert len(rows) <= 20, "at most half the window's height: %d rows" % len(rows)
        assert all(len(r) <= 69 for r in rows), "a row wider than the window:\n" + "\n".join(rows)
        assert any(CELL.search(r) for r in rows), "no cells of the picture:\n" + t.screen()
        coloured = t.screen(escapes=True)
        # Its colours: the red and the green of the file, as background cells.
        assert re.search(r"\x1b\[[0-9;]*48;(2;255;0;0|5;196)m", coloured), coloured
        assert re.search(r"\x1b\[[0-9;]*48;(2;0;255;0|5;46)m", coloured), coloured
        # The scene's text, its link numbers and the ways out are as without a picture.
        t.wait_for(r"^A long hall with a painting\. A lamp\[1\] hangs from the ceiling\.$")
        t.step("1", r"^The lamp swings\.$")
        after = t.screen(escapes=True).split("The lamp swings.")[-1]
        assert "48;2" not in after and "48;5" not in after, "colours left on after the picture: %r" % after


def test_a_sprite_is_drawn_and_the_layout_follows_the_window():
    with TmuxPlayer(NARVEL, gallery(), colours=True, width=50, height=30) as t:
        t.wait_for(r"Studio\[2\]")
        t.step("2", r"^An easel stands in the studio\.$")
        rows = picture_rows(t.screen(), "Studio", "An easel")
        assert any(CELL.search(r) for r in rows), t.screen()
        assert all(len(r) <= 49 for r in rows), "\n".join(rows)
        assert re.search(r"48;(2;0;0;255|5;21)m", t.screen(escapes=True)), "no blue of the sprite"
        # Back in the hall, in a narrower window: the picture is drawn narrower.
        t.resize(30, 30)
        t.step("1", r"A long hall")
        rows = picture_rows(t.screen(), "Hall", "A long hall")
        assert rows and all(len(r) <= 29 for r in rows), "\n".join(rows)
        t.step("/look", r"hangs from the")


def test_a_missing_picture_keeps_its_line():
    with TmuxPlayer(NARVEL, gallery(), colours=True) as t:
        t.wait_for(r"Cellar\[3\]")
        t.step("3", r"^\[picture: missing\.png\]\nThe cellar is dark\.$")


def test_no_pictures_and_no_colour_keep_the_line():
    for options, colours in ((["--no-pictures"], True), ([], False)):
        with TmuxPlayer(NARVEL, gallery(), options=options, colours=colours) as t:
            t.wait_for(r"^Hall\n\[picture: hall\.png\]\nA long hall")
            assert not CELL.search(t.screen()), t.screen()


def test_a_transcript_holds_the_line_not_the_cells():
    folder = gallery()
    record = os.path.join(os.path.dirname(folder), "session.txt")
    with TmuxPlayer(NARVEL, folder, colours=True) as t:
        t.wait_for(r"Cellar\[3\]")
        t.step("2", r"An easel")
        t.step("/transcript " + record, r"[Rr]ecord")
        t.step("1", r"hangs from the ceiling")
        assert CELL.search(t.screen()), "the picture is drawn on the screen"
        t.step("/transcript off", r"\n>")
    with open(record, encoding="utf-8") as f:
        text = f.read()
    assert "[picture: hall.png]" in text, text
    assert not CELL.search(text) and "\x1b" not in text, text


run([test_picture_is_drawn_in_cells_between_title_and_text, test_a_sprite_is_drawn_and_the_layout_follows_the_window,
     test_a_missing_picture_keeps_its_line, test_no_pictures_and_no_colour_keep_the_line,
     test_a_transcript_holds_the_line_not_the_cells])
