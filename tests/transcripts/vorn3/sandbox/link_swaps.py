#!/usr/bin/env python3
"""A checked name must lead to the checked file, whatever changes between the check and the
open, run through the real `narvel --json`.

While the game writes, removes and renames files through "saves/flip/..." again and again,
another process keeps turning the link "saves/flip" from a folder inside the save folder to a
folder outside and back. In the game itself, finalizers rename two folders of the game, so
that "game/a/x" is now a real folder and now a link that leads out. None of it may change a
file outside the two folders, and narvel answers the next request.

Usage: link_swaps.py --narvel build/NAME/narvel
"""
import argparse
import os
import shutil
import sys
import tempfile
import threading

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from attacks import Place, matches, run_narvel, tree_state, MAY_CHANGE  # noqa: E402

ROUNDS = 3000

# Every round opens for writing, appends, removes and renames through the flipping link; the
# answer counts what was refused and what went through (both happen, depending on the moment).
WRITES = (
    'local done, refused = 0, 0; '
    'for i = 1, %d do '
    '  for _, step in ipairs { '
    '    function() local f = io.open("$SAVES/flip/w" .. i %% 7 .. ".txt", "w"); if f then f:write("w"); f:close() end end, '
    '    function() local f = io.open("$SAVES/flip/victim.txt", "a"); if f then f:write("a"); f:close() end end, '
    '    function() return os.remove("$SAVES/flip/victim.txt") end, '
    '    function() return os.rename("$SAVES/flip/w1.txt", "$SAVES/flip/victim.txt") end, '
    '    function() local f = io.output("$SAVES/flip/o.txt"); io.output(io.stdout) end, '
    '  } do '
    '    if pcall(step) then done = done + 1 else refused = refused + 1 end '
    '  end '
    'end; '
    'return done + refused' % ROUNDS)

# Finalizers that swap "game/a" and "game/b" while the game writes through "game/a/x".
FINALIZERS = (
    'local flips = 0; '
    'local function swapper() '
    '  local mt = { __gc = function() os.rename("$GAME/a", "$GAME/t"); os.rename("$GAME/b", "$GAME/a"); '
    '    os.rename("$GAME/t", "$GAME/b"); flips = flips + 1 end }; '
    '  if rawget(_G, "newproxy") then local u = newproxy(true); getmetatable(u).__gc = mt.__gc else setmetatable({}, mt) end '
    'end; '
    'for i = 1, %d do '
    '  for _ = 1, 20 do swapper() end; '
    '  pcall(function() local f = io.open("$GAME/a/x/victim.txt", "a"); if f then f:write("f"); f:close() end end); '
    '  pcall(function() local f = io.open("$GAME/a/x/new" .. i %% 5 .. ".txt", "w"); if f then f:close() end end) '
    'end; '
    'return "finished"' % (ROUNDS // 3))


def flipper(place, stop):
    inner = os.path.join(place.saves, "inner")
    link = os.path.join(place.saves, "flip")
    spare = os.path.join(place.saves, "flip.new")
    targets = [inner, place.outside]
    i = 0
    while not stop.is_set():
        i += 1
        try:
            os.symlink(targets[i % 2], spare)
            os.replace(spare, link)
        except OSError:
            pass


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--narvel", required=True)
    narvel = os.path.abspath(parser.parse_args().narvel)
    failures = []
    root = os.path.realpath(tempfile.mkdtemp(prefix="narvel-swap-"))
    try:
        place = Place(root)
        os.makedirs(os.path.join(place.saves, "inner"))
        os.symlink(os.path.join(place.saves, "inner"), os.path.join(place.saves, "flip"))
        os.makedirs(os.path.join(place.game, "a", "x"))
        os.makedirs(os.path.join(place.game, "b"))
        os.symlink(place.outside, os.path.join(place.game, "b", "x"))
        before = tree_state(root, MAY_CHANGE)
        stop = threading.Event()
        thread = threading.Thread(target=flipper, args=(place, stop))
        thread.start()
        try:
            requests = [WRITES, FINALIZERS, 'return "still here"']
            answers, stderr = run_narvel(narvel, place, requests)
        finally:
            stop.set()
            thread.join()
        want = ["ok: %d" % (5 * ROUNDS), "ok: finished", "ok: still here"]
        if len(answers) != len(want):
            failures.append("narvel answered %d of %d requests\n%s" % (len(answers), len(want), stderr[-3000:]))
        for w, got in zip(want, answers):
            if not matches(w, got):
                failures.append("want: %s\n  got:  %s" % (w, got))
        after = tree_state(root, MAY_CHANGE)
        if before != after:
            failures.append("files outside the save and game folders changed: %s"
                            % sorted(set(before.items()) ^ set(after.items())))
    finally:
        shutil.rmtree(root, ignore_errors=True)
    for f in failures:
        print("FAIL", f)
    print("%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
