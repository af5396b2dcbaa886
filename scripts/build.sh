#!/usr/bin/env bash
# Configures and builds narvel for one Lua: scripts/build.sh [luajit|lua54|lua51]
# The build goes to build/<lua>. NARVEL_TESTS=OFF leaves the tests out (a
# machine set up only to play has no test packages); the tests are in again
# at the next build without it.
set -euo pipefail
cd "$(dirname "$0")/.."
lua="${1:-luajit}"
generator=()
if command -v ninja >/dev/null 2>&1; then
    generator=(-G Ninja)
fi
tests="${NARVEL_TESTS:-ON}"
if [ ! -f "build/$lua/CMakeCache.txt" ]; then
    cmake -S . -B "build/$lua" "${generator[@]}" -DNARVEL_LUA="$lua" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DNARVEL_TESTS="$tests" >/dev/null
elif ! grep -qx "NARVEL_TESTS:BOOL=$tests" "build/$lua/CMakeCache.txt"; then
    cmake -S . -B "build/$lua" -DNARVEL_TESTS="$tests" >/dev/null
fi
cmake --build "build/$lua" -j"$(nproc)"
