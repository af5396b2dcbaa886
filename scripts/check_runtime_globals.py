#!/usr/bin/env python3
"""Checks the runtimes' own Lua files for accidental globals with luacheck.

Games run under the strict-globals guard; the runtime's files do not, so a
name a runtime file sets or reads as a global without declaring it would go
unnoticed. luacheck reads .luacheckrc at the top of the source tree, which
lists the globals each generation defines on purpose and the host's natives.

The files checked are listed below, by pattern: a file is added here once it
is finished, so that files still being written are not checked by accident.

Usage: check_runtime_globals.py [--source DIR] [--luacheck PROGRAM]
Exit 0 when clean, 1 with luacheck's report, 77 when luacheck is missing.
"""
import argparse
import glob
import os
import shutil
import subprocess
import sys

CHECKED = [
    "host/boot/boot.lua",
    "vorn/vorn3/*.lua",
    "vorn/vorn3/core/*.lua",
    "vorn/vorn3/ext/*.lua",
    "vorn/vorn3/ext/gui/*.lua",
    "vorn/vorn3/dbg/*.lua",
    "vorn/vorn2/vorn.lua",
    "vorn/vorn2/core/*.lua",
    "vorn/vorn2/object.lua",
    "vorn/vorn2/walk.lua",
    "vorn/vorn2/vars.lua",
    "vorn/vorn2/xact.lua",
    "vorn/vorn2/dlg.lua",
    "vorn/vorn2/format.lua",
    "vorn/vorn2/para.lua",
    "vorn/vorn2/dash.lua",
    "vorn/vorn2/quotes.lua",
    "vorn/vorn2/sound.lua",
    "vorn/vorn2/ext/gui.lua",
    "vorn/vorn2/ext/paths.lua",
    "vorn/vorn2/ext/sound.lua",
    "vorn/tools/*.lua",
]


def main():
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", default=here, help="the source tree (default: this script's)")
    parser.add_argument("--luacheck", default="luacheck", help="the luacheck program")
    args = parser.parse_args()

    program = shutil.which(args.luacheck)
    if not program:
        print("luacheck not found (Debian package lua-check)", file=sys.stderr)
        return 77
    files = []
    for pattern in CHECKED:
        found = sorted(glob.glob(os.path.join(args.source, pattern)))
        if not found:
            print(f"nothing matches {pattern}: update the list in {os.path.basename(__file__)}",
                  file=sys.stderr)
            return 1
        files += [os.path.relpath(f, args.source) for f in found]
    result = subprocess.run([program, "--no-color", "--codes", "--config", ".luacheckrc", *files],
                            cwd=args.source)
    return 0 if result.returncode == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
