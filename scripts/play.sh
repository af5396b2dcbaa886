#!/usr/bin/env bash
# Sets up, builds and starts narvel in the terminal:
#   scripts/play.sh [GAME_DIR] [narvel options...]
# Without GAME_DIR the tutorial starts, which is where a new player begins
# (narvel itself, given no game folder at a terminal, lists the games).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# Only what playing needs; scripts/test.sh installs the rest.
"$root/scripts/setup.sh" play
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
echo "Building narvel..." >&2
# The tests are built too when their packages are there (scripts/test.sh).
tests=OFF
if dpkg-query -W -f='${Status}' libgtest-dev 2>/dev/null | grep -q "install ok installed" \
    && dpkg-query -W -f='${Status}' python3 2>/dev/null | grep -q "install ok installed"; then
    tests=ON
fi
if ! NARVEL_TESTS="$tests" "$root/scripts/build.sh" luajit >"$log" 2>&1; then
    cat "$log" >&2
    exit 1
fi
game=""
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then
    game="$1"
    shift
fi
if [ -z "$game" ]; then
    game="$root/games/bundled"
fi
exec "$root/build/luajit/narvel" "$@" "$game"
