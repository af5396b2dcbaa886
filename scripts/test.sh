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
passed_total=0
failed_total=0
skipped_total=0
log="$(mktemp)"
trap 'rm -f "$log"' EXIT

# Adds the counts of the ctest run in $log to the totals.
count_results() {
    local summary total failures skipped
    summary="$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1)"
    total="$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$summary")"
    failures="$(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<<"$summary")"
    skipped="$(grep -cE '^[[:space:]]+[0-9]+ - .*\((Skipped|Disabled|Not Run)\)' "$log")"
    total="${total:-0}"
    failures="${failures:-0}"
    passed_total=$((passed_total + total - failures - skipped))
    failed_total=$((failed_total + failures))
    skipped_total=$((skipped_total + skipped))
}

for lua in "${luas[@]}"; do
    echo "=== narvel tests under $lua"
    if ! scripts/build.sh "$lua"; then
        failed+=("$lua (build)")
        failed_total=$((failed_total + 1))
        continue
    fi
    ctest --test-dir "build/$lua" --output-on-failure -j"$(nproc)" --timeout 120 2>&1 | tee "$log"
    status=${PIPESTATUS[0]}
    count_results
    if [ "$status" -ne 0 ]; then
        failed+=("$lua")
    fi
done

if [ ${#failed[@]} -ne 0 ]; then
    echo "FAILED under: ${failed[*]}"
else
    echo "every run passed: ${luas[*]}"
fi
echo "tests: $passed_total passed, $failed_total failed, $skipped_total skipped"
[ ${#failed[@]} -eq 0 ]
