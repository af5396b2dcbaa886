#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite under LuaJIT, Lua 5.4 and
# Lua 5.1, each in its own build folder. Exits non-zero when any run fails.
#   scripts/test.sh [luajit|lua54|lua51 ...]
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/setup.sh || exit 1

luas=("$@")
if [ ${#luas[@]} -eq 0 ]; then
    luas=(luajit lua54 lua51)
fi

failed=()
for lua in "${luas[@]}"; do
    echo "=== narvel tests under $lua"
    if ! scripts/build.sh "$lua"; then
        failed+=("$lua (build)")
        continue
    fi
    if ! ctest --test-dir "build/$lua" --output-on-failure -j"$(nproc)" --timeout 120; then
        failed+=("$lua")
    fi
done

if [ ${#failed[@]} -ne 0 ]; then
    echo "FAILED: ${failed[*]}"
    exit 1
fi
echo "all test runs passed: ${luas[*]}"
