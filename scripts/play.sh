#!/usr/bin/env bash
# Sets up, builds and starts the sample game in the terminal:
#   scripts/play.sh [GAME_DIR] [narvel options...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
echo "Building narvel..." >&2
if ! "$root/scripts/build.sh" luajit >"$log" 2>&1; then
    cat "$log" >&2
    exit 1
fi
game="${1:-$root/games/sample}"
shift || true
"$root/build/luajit/narvel" "$@" "$game"
