#!/usr/bin/env python3
"""The tutorial's language chooser through the real `narvel --json`, for a table of player
languages: the word for "Language" and the title follow the host's language, an unknown one gives
the English words, and whatever the language, the first screen is the chooser itself with the same
nine links in the same order (the chooser never picks a lesson file by itself).

Usage: chooser_words.py --narvel build/NAME/narvel   (exit 77 when the tutorial is not there)
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

SKIP = 77
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
TUTORIAL = os.path.join(ROOT, "games", "bundled")

CASES = [
    # --lang, the word for "Language", the title
    ("en", "Language", "Tutorial"),
    ("de", "Sprache", "Einführung"),
    ("ru", "Язык", "Обучение"),
    ("uk", "Мова", "Навчання"),
    ("fr", "Langue", "Tutoriel"),
    ("nl", "Taal", "Snelstart Training"),
    ("it", "Lingua", "Tutorial"),
    ("es", "Idioma", "Tutorial"),
    ("pt", "Idioma", "Tutorial"),
    ("xx", "Language", "Tutorial"),
    ("EN", "Language", "Tutorial"),  # codes are lower case: any other is unknown
]

LINKS = [
    ("gb.png", "English"), ("ru.png", "Русский"), ("uk.png", "Українська"), ("es.png", "Español"),
    ("br.png", "Português"), ("it.png", "Italiano"), ("fr.png", "Français"), ("de.png", "Deutsch"),
    ("nl.png", "Nederlands"),
]


def first_screen(narvel, lang):
    game = tempfile.mkdtemp(prefix="narvel-tutorial-")
    saves = tempfile.mkdtemp(prefix="narvel-saves-")
    try:
        shutil.rmtree(game)
        shutil.copytree(TUTORIAL, game)
        p = subprocess.run([narvel, "--json", "--lang", lang, "--savedir", saves, game], input="",
                           capture_output=True, text=True, timeout=60)
        lines = [json.loads(line) for line in p.stdout.splitlines()]
        assert p.returncode == 0 and lines, "narvel ended with %d: %s" % (p.returncode, p.stderr)
        return lines[0]
    finally:
        shutil.rmtree(game, ignore_errors=True)
        shutil.rmtree(saves, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--narvel", required=True)
    narvel = os.path.abspath(parser.parse_args().narvel)
    if not os.path.exists(os.path.join(TUTORIAL, "main.lua")):
        print("games/bundled is not there")
        return SKIP

    failures = []
    expected_links = None
    for lang, word, title in CASES:
        answer = first_screen(narvel, lang)
        text = answer.get("text") or ""
        if answer.get("error"):
            failures.append("%s: error %s" % (lang, answer["error"]))
            continue
        if not text.startswith("<c><b>%s</b>\n\n" % word):
            failures.append("%s: the chooser does not begin with the word %r: %r" % (lang, word, text[:60]))
        if answer.get("title") != "<c><b>%s</b></c>" % title:
            failures.append("%s: title %r, not %r" % (lang, answer.get("title"), title))
        links = re.findall(r"<g:([^>]+)> <a:(0\d)>([^<]+)</a>", text)
        if [(flag, name) for flag, _, name in links] != LINKS:
            failures.append("%s: the language lines are %r" % (lang, links))
        if expected_links is None:
            expected_links = links
        elif links != expected_links:
            failures.append("%s: the links differ from the first case's: %r" % (lang, links))
        if answer.get("music"):
            failures.append("%s: the chooser started music %r" % (lang, answer["music"]))

    for f in failures:
        print("FAIL:", f)
    print("%d cases, %d failures" % (len(CASES), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
