#!/usr/bin/env bash
# Sets up, builds and starts the sample game in the terminal:
#   scripts/play.sh [GAME_DIR] [narvel options...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" luajit >/dev/null
game="${1:-$root/games/sample}"
shift || true
exec "$root/build/luajit/narvel" "$@" "$game"
