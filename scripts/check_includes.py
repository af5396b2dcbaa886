#!/usr/bin/env python3
"""Checks that every #include "..." of host/ looks down the layers.

The host's folders form layers, from the top (the program) to the bottom
(plain logic without Lua). A file may include files of its own folder and of
the folders below it, never of a folder above: then each layer can be read,
built and tested with only what lies beneath it. The order is LAYERS below
and in docs/internals.md ("Layers and folders").

Includes that still run up are listed in KNOWN_UPWARD, each with what is to
be done about it; a new one fails the check. An entry that no longer occurs
is reported so that it can be dropped from the list.

Usage: check_includes.py [--source DIR]. Exit 0 when every include looks
down, 1 otherwise.
"""
import argparse
import os
import re
import sys

# From the top down. "." is host/ itself (main.cpp).
LAYERS = [
    ".",         # main.cpp: the program's entry
    "app",       # options, the subcommands, starting a front-end
    "gui",       # the window player (a front-end)
    "frontend",  # the front-end registry, the JSON and batch front-ends, the games list
    "terminal",  # the terminal player
    "engine",    # one Lua state running one game, sessions, the game object
    "api",       # the native functions, one luaL_Reg table per area
    "guard",     # the boundary around game code: text-only loading, the sandbox
    "context",   # what the natives reach: the player's part and one world's
    "render",    # the parser of the runtime's markup, links, plain text
    "lua",       # the Lua headers and binding helpers
    "core",      # logic without Lua: paths, pictures, sound, fonts, ...
]

# (including file, included file): includes that still look up, each with a
# comment on what is to be done about it. None do now.
KNOWN_UPWARD = set()

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def folder_of(path_in_host):
    parts = path_in_host.split("/")
    return parts[0] if len(parts) > 1 else "."


def check(source):
    host = os.path.join(source, "host")
    rank = {name: i for i, name in enumerate(LAYERS)}
    problems = []
    seen_known = set()
    for root, _, files in os.walk(host):
        for name in sorted(files):
            if not name.endswith((".cpp", ".hpp", ".h", ".cc")):
                continue
            path = os.path.join(root, name)
            rel = os.path.relpath(path, host).replace(os.sep, "/")
            own = folder_of(rel)
            if own not in rank:
                problems.append(f"host/{rel}: folder {own}/ has no place in the layers of {os.path.basename(__file__)}")
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    included = m.group(1)
                    target = folder_of(included) if "/" in included else own
                    if target not in rank:
                        problems.append(f"host/{rel}:{number}: includes {included}, of no known layer")
                        continue
                    if rank[target] >= rank[own]:
                        continue
                    key = ("host/" + rel, included)
                    if key in KNOWN_UPWARD:
                        seen_known.add(key)
                        continue
                    problems.append(f"host/{rel}:{number}: {own}/ includes {included}, a layer above it")
    stale = sorted(KNOWN_UPWARD - seen_known)
    return problems, stale


def main():
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", default=here, help="the source tree (default: this script's)")
    args = parser.parse_args()
    problems, stale = check(args.source)
    for file, included in stale:
        print(f"note: {file} no longer includes {included}: drop it from KNOWN_UPWARD")
    for p in problems:
        print(p)
    if problems:
        print("layers, from the top: " + " > ".join(LAYERS))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
