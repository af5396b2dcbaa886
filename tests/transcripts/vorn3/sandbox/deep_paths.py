#!/usr/bin/env python3
"""Names longer than the kernel's path limit, run through the real `narvel --json`.

The game folder ships 20 nested folders with 250-character names and three symbolic links:
`s1` leads to the tenth folder, `s2` there to the twentieth, and `L` there to a folder outside.
The name "s1/s2/L/victim.txt" is short, but written out it is longer than PATH_MAX, so a
resolver that took "cannot look it up" for "does not exist" would fold the rest by text and
place it inside the game folder, while the kernel follows the links out. Every way of changing
a file must refuse it, nothing outside may change or be read, and narvel answers the next request.

Usage: deep_paths.py --narvel build/NAME/narvel
"""
import argparse
import os
import shutil
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from attacks import Place, matches, run_narvel, tree_state, MAY_CHANGE  # noqa: E402

DEPTH, WIDTH = 20, 250


def folder(i):
    return ("d%02d" % i).ljust(WIDTH, "x")


def ship_deep_tree(place):
    """Makes the folders and links below the game folder by descriptor: their paths are too long to name."""
    fd = os.open(place.game, os.O_RDONLY | os.O_DIRECTORY)
    try:
        os.symlink("/".join(folder(i) for i in range(1, 11)), "s1", dir_fd=fd)
        for i in range(1, DEPTH + 1):
            os.mkdir(folder(i), dir_fd=fd)
            next_fd = os.open(folder(i), os.O_RDONLY | os.O_DIRECTORY, dir_fd=fd)
            os.close(fd)
            fd = next_fd
            if i == 10:
                os.symlink("/".join(folder(j) for j in range(11, DEPTH + 1)), "s2", dir_fd=fd)
        os.symlink(place.outside, "L", dir_fd=fd)
    finally:
        os.close(fd)


NAME = "s1/s2/L/"
ATTACKS = [
    ('return io.open("%snew.txt", "w")' % NAME, "error: Access denied (write): %snew.txt" % NAME),
    ('return io.open("$GAME/%svictim.txt", "a")' % NAME, "error: Access denied (write): $GAME/%svictim.txt" % NAME),
    ('return io.open("$GAME/%svictim.txt", "r+")' % NAME, "error: Access denied (write): $GAME/%svictim.txt" % NAME),
    ('return os.remove("$GAME/%svictim.txt")' % NAME, "error: Access denied (remove): $GAME/%svictim.txt" % NAME),
    ('return os.rename("$SAVES/old.sav", "$GAME/%sstolen.sav")' % NAME,
     "error: Access denied (rename): $SAVES/old.sav, $GAME/%sstolen.sav" % NAME),
    ('return os.rename("$GAME/%svictim.txt", "$SAVES/v.txt")' % NAME,
     "error: Access denied (rename): $GAME/%svictim.txt, $SAVES/v.txt" % NAME),
    ('return io.output("$GAME/%sout.txt")' % NAME, "error: Access denied (output): $GAME/%sout.txt" % NAME),
    ('return io.open("$GAME/%svictim.txt")' % NAME, "error: Access denied (read): $GAME/%svictim.txt" % NAME),
    ('return narvel_realpath("$GAME/%svictim.txt")' % NAME, "ok: nil"),
    # the host still answers, and the game folder is still the game's
    ('local f = io.open("notes.txt", "w"); f:write("x"); f:close(); return "written"', "ok: written"),
]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--narvel", required=True)
    narvel = os.path.abspath(parser.parse_args().narvel)
    failures = []
    root = os.path.realpath(tempfile.mkdtemp(prefix="narvel-deep-"))
    try:
        place = Place(root)
        ship_deep_tree(place)
        before = tree_state(root, MAY_CHANGE)
        answers, stderr = run_narvel(narvel, place, [a for a, _ in ATTACKS])
        if len(answers) != len(ATTACKS):
            failures.append("narvel answered %d of %d requests\n%s" % (len(answers), len(ATTACKS), stderr[-3000:]))
        for (snippet, want), got in zip(ATTACKS, answers):
            if not matches(place.sub(want), got):
                failures.append("attack: %s\n  want: %s\n  got:  %s" % (place.sub(snippet), place.sub(want), got))
            if "precious" in str(got):
                failures.append("read outside: %s" % got)
        after = tree_state(root, MAY_CHANGE)
        if before != after:
            failures.append("files outside the save and game folders changed: %s"
                            % sorted(set(before.items()) ^ set(after.items())))
    finally:
        shutil.rmtree(root, ignore_errors=True)
    for f in failures:
        print("FAIL", f)
    print("%d attacks, %d failures" % (len(ATTACKS), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
