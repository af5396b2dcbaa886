#!/usr/bin/env python3
"""The fixture games of the levels (game_116.tr, game_130.tr, game_171.tr) played
in batch mode, with their commands piped in: every line that the JSON
transcript expects shows up, in order, in the plain text (markup and link
numbers aside), the game raises no error, and narvel ends well.

Usage: batch_mode.py --narvel PATH. Exit 0 on success, 1 on a failure.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "harness"))
from transcript import Transcript  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = ["game_116.tr", "game_130.tr", "game_171.tr"]


def plain(line):
    """A line as batch mode shows it, without markup and link numbers."""
    line = re.sub(r"<[^>]*>", "", line)
    return re.sub(r"\[\d+\]", "", line).strip()


def expected_lines(path):
    lines, commands = [], []
    body = open(path, encoding="utf-8").read().split("=== transcript\n", 1)[1]
    for line in body.split("\n"):
        if line.startswith("> "):
            commands.append(line[2:])
        elif line.startswith("::") or not line.strip():
            continue
        else:
            lines.append(plain(line))
    return commands, lines


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--narvel", required=True)
    narvel = parser.parse_args().narvel
    failures = 0
    with tempfile.TemporaryDirectory(prefix="narvel-vorn2-batch-") as folder:
        for name in FIXTURES:
            path = os.path.join(HERE, name)
            game = os.path.join(folder, name[:-3])
            os.makedirs(game)
            for file, text in Transcript(path).files.items():
                with open(os.path.join(game, file), "w", encoding="utf-8") as f:
                    f.write(text)
            commands, lines = expected_lines(path)
            # The first command is the automatic opening "look".
            r = subprocess.run([narvel, "--seed", "1", "--savedir", os.path.join(folder, "saves"), game],
                               input="".join(c + "\n" for c in commands[1:]), capture_output=True,
                               text=True, timeout=60)
            out = [plain(line) for line in r.stdout.split("\n")]
            at, missing = 0, None
            for want in lines:
                while at < len(out) and out[at] != want:
                    at += 1
                if at == len(out):
                    missing = want
                    break
                at += 1
            problems = []
            if r.returncode != 0:
                problems.append("exit status %d" % r.returncode)
            if "error" in r.stderr:
                problems.append("errors: " + r.stderr)
            if missing is not None:
                problems.append("missing, in order: %r" % missing)
            if problems:
                failures += 1
                print("FAIL %s: %s\n%s" % (name, "; ".join(problems), r.stdout))
            else:
                print("ok   %s" % name)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
