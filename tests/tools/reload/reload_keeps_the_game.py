#!/usr/bin/env python3
"""{"reload": true} runs the game's files again from disk and keeps the game where it was: an
edited text shows at once, with the state (the room, what is carried, a counter) as it was. When
the edited files do not compile, raise while they run, or no longer fit the state (an object the
state names is gone), the running game stays as it was and the answer holds the error. Each case
runs for a vorn3 and a vorn2 game, in a real game folder that the test edits between requests.

Usage: reload_keeps_the_game.py --narvel PATH. Exit 0 on success, 1 on a failure.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

VORN3 = {
    "main": "main3.lua",
    "game": r'''
global { count = 0 }
room { nam = "main", title = "Hall", dsc = "A plain hall.", way = { "garden" }, obj = { "coin" } }
room { nam = "garden", title = "Garden", dsc = "A plain garden.", way = { "main" } }
obj { nam = "coin", dsc = "A {coin}.", tak = function() count = count + 1; return "Taken." end,
	inv = function() return "Count " .. count .. "." end }
''',
    "play": ["act coin", "go garden"],
    "edited": ("A plain garden.", "A garden in bloom."),
    "probe": "use coin",
    "probe_answer": "Count 1.",
}

VORN2 = {
    "main": "main.lua",
    "game": r'''
narvel_version "1.6.3"
main = room { nam = "Hall", dsc = "A plain hall.", way = { "garden" }, obj = { "coin" } }
garden = room { nam = "Garden", dsc = "A plain garden.", way = { "main" } }
coin = obj { nam = "coin", dsc = "A {coin}.", _count = 0,
	tak = function(s) s._count = s._count + 1; return "Taken." end,
	inv = function(s) return "Count " .. s._count .. "." end }
''',
    "play": ["act coin", "go garden"],
    "edited": ("A plain garden.", "A garden in bloom."),
    "probe": "use coin",
    "probe_answer": "Count 1.",
}


class Game:
    """narvel --json on a game folder, one request at a time."""

    def __init__(self, narvel, folder, saves):
        self.proc = subprocess.Popen([narvel, "--json", "--seed", "1", "--savedir", saves, folder],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, text=True, encoding="utf-8")
        self.first = self.read()

    def read(self):
        line = self.proc.stdout.readline()
        if not line:
            raise RuntimeError("narvel ended early")
        return json.loads(line)

    def ask(self, request):
        self.proc.stdin.write(request + "\n")
        self.proc.stdin.flush()
        return self.read()

    def close(self):
        self.proc.stdin.close()
        self.proc.wait(timeout=30)


def write(folder, name, text):
    with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
        f.write(text)


def text_of(answer):
    return answer.get("text") or ""


def case_edited_text(g, game, folder, fail):
    write(folder, game["main"], game["game"].replace(*game["edited"]))
    a = g.ask('{"reload": true}')
    if a.get("error") or game["edited"][1] not in text_of(a):
        fail("the reload shows the edited text: got %r, error %r" % (text_of(a), a.get("error")))
    if "Garden" not in (a.get("title") or ""):
        fail("the reload keeps the room: title %r" % a.get("title"))
    a = g.ask(game["probe"])
    if game["probe_answer"] not in text_of(a):
        fail("the reload keeps the state: %r answers %r" % (game["probe"], text_of(a)))


def broken(replacement):
    def case(g, game, folder, fail):
        write(folder, game["main"], replacement(game))
        a = g.ask('{"reload": true}')
        error = a.get("error") or ""
        if "the game was not reloaded" not in error:
            fail("a failed reload says so: error %r" % error)
        a = g.ask("look")
        if game["edited"][0] not in text_of(a) or a.get("error"):
            fail("the game goes on as it was: look answers %r, error %r" % (text_of(a), a.get("error")))
        a = g.ask(game["probe"])
        if game["probe_answer"] not in text_of(a):
            fail("the state is the same: %r answers %r" % (game["probe"], text_of(a)))
        # once the files are mended, a reload works again
        write(folder, game["main"], game["game"].replace(*game["edited"]))
        a = g.ask('{"reload": true}')
        if a.get("error") or game["edited"][1] not in text_of(a):
            fail("a reload of the mended files works: %r, error %r" % (text_of(a), a.get("error")))
        return error
    return case


CASES = [
    ("an edited text", case_edited_text, None),
    ("a file that does not compile", broken(lambda game: game["game"] + "\nroom {\n"), ":"),
    ("a file that raises while it runs", broken(lambda game: game["game"] + '\nerror("broken on purpose")\n'),
     "broken on purpose"),
    # files that start well, but the state carries a coin they no longer make
    ("a state naming an object that is gone", broken(lambda game: game["game"].replace("coin", "penny")), "coin"),
]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--narvel", required=True)
    narvel = parser.parse_args().narvel
    failures = []
    for generation, game in (("vorn3", VORN3), ("vorn2", VORN2)):
        for name, case, in_error in CASES:
            tmp = tempfile.mkdtemp(prefix="narvel-reload-")
            try:
                folder = os.path.join(tmp, "game")
                saves = os.path.join(tmp, "saves")
                os.makedirs(folder)
                write(folder, game["main"], game["game"])
                g = Game(narvel, folder, saves)
                for command in game["play"]:
                    g.ask(command)

                def fail(message):
                    failures.append("%s, %s: %s" % (generation, name, message))
                error = case(g, game, folder, fail)
                if in_error and in_error not in (error or ""):
                    fail("the error tells why: %r" % error)
                g.close()
            finally:
                shutil.rmtree(tmp, ignore_errors=True)
    for f in failures:
        print("FAIL " + f)
    if not failures:
        print("reload keeps the game: all cases passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
