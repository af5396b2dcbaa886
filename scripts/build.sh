#!/usr/bin/env bash
# Configures and builds narvel for one Lua: scripts/build.sh [luajit|lua54|lua51]
# The build goes to build/<lua>.
set -euo pipefail
cd "$(dirname "$0")/.."
lua="${1:-luajit}"
generator=()
if command -v ninja >/dev/null 2>&1; then
    generator=(-G Ninja)
fi
if [ ! -f "build/$lua/CMakeCache.txt" ]; then
    cmake -S . -B "build/$lua" "${generator[@]}" -DNARVEL_LUA="$lua" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "build/$lua" -j"$(nproc)"
