#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite under LuaJIT, Lua 5.4 and
# Lua 5.1, each in its own build folder, with a short fuzz run of the JSON
# protocol for each; then the host and transcript tests once more under
# AddressSanitizer and UndefinedBehaviorSanitizer (Lua 5.4, build/asan-lua54).
# Exits non-zero when any run fails.
#   scripts/test.sh [luajit|lua54|lua51|asan ...]
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/setup.sh || exit 1

luas=()
sanitize=0
for arg in "$@"; do
    if [ "$arg" = asan ]; then sanitize=1; else luas+=("$arg"); fi
done
if [ $# -eq 0 ]; then
    luas=(luajit lua54 lua51)
    sanitize=1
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
    if python3 tests/fuzz/json_requests.py --narvel "build/$lua/narvel" --seconds 5; then
        passed_total=$((passed_total + 1))
    else
        failed+=("$lua (fuzz)")
        failed_total=$((failed_total + 1))
    fi
done

# The sanitizers slow everything down: the host tests and the transcripts
# (not the terminal ones) under one Lua. Any report fails the run.
if [ "$sanitize" -eq 1 ]; then
    echo "=== narvel tests under AddressSanitizer and UndefinedBehaviorSanitizer (lua54)"
    asan_dir="build/asan-lua54"
    reports="$(mktemp -d)"
    if [ ! -f "$asan_dir/CMakeCache.txt" ]; then
        cmake -S . -B "$asan_dir" $(command -v ninja >/dev/null && echo -G Ninja) -DNARVEL_LUA=lua54 \
            -DNARVEL_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    fi
    if ! cmake --build "$asan_dir" -j"$(nproc)"; then
        failed+=("asan (build)")
        failed_total=$((failed_total + 1))
    else
        ASAN_OPTIONS="detect_leaks=1:log_path=$reports/asan" UBSAN_OPTIONS="print_stacktrace=1:log_path=$reports/ubsan" \
            ctest --test-dir "$asan_dir" --output-on-failure -j"$(nproc)" --timeout 300 -E '^terminal/' 2>&1 | tee "$log"
        status=${PIPESTATUS[0]}
        count_results
        if [ "$status" -ne 0 ] || [ -n "$(ls -A "$reports")" ]; then
            cat "$reports"/* 2>/dev/null | head -200
            failed+=("asan")
        fi
        python3 tests/fuzz/json_requests.py --narvel "$asan_dir/narvel" --seconds 5 || failed+=("asan (fuzz)")
    fi
    rm -rf "$reports"
fi

if [ ${#failed[@]} -ne 0 ]; then
    echo "FAILED under: ${failed[*]}"
else
    echo "every run passed: ${luas[*]}$([ "$sanitize" -eq 1 ] && echo " asan")"
fi
echo "tests: $passed_total passed, $failed_total failed, $skipped_total skipped"
[ ${#failed[@]} -eq 0 ]
