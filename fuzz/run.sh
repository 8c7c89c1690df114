#!/usr/bin/env bash
# Runs every fuzz target for a bounded time; fails on any finding.
#
#   fuzz/run.sh BUILD_DIR SECONDS [TARGET...]
#
# Each target starts from its seeds in tests/fuzz/<target>/ and from what
# earlier runs found in BUILD_DIR/fuzz-corpus/<target>/ (kept between runs,
# never committed). A finding is written to BUILD_DIR/fuzz-findings/; turn it
# into a unit test case before fixing it.
#
# With FUZZ_SEED set, each target starts from its seeds alone with that
# random seed, so the run repeats: a pass of N seconds tries a prefix of the
# inputs a longer pass with the same seed tried. CI uses this, so that a gate
# does not turn red on a new random walk; exploring is left to runs by hand.
set -uo pipefail
cd "$(dirname "$0")/.."

build=${1:?build directory}
seconds=${2:?seconds per target}
shift 2
targets=("$@")
[ ${#targets[@]} -eq 0 ] &&
    targets=(fuzz_levelfile fuzz_inifile fuzz_tilestrip fuzz_helpfile fuzz_levels_import fuzz_levels_check)

status=0
passed=0
failed=0
seeded=()
[ -n "${FUZZ_SEED:-}" ] && seeded=(-seed="$FUZZ_SEED")

for t in "${targets[@]}"; do
    corpus=$build/fuzz-corpus/$t
    findings=$build/fuzz-findings/$t
    log=$build/fuzz-logs/$t.log
    if [ -n "${FUZZ_SEED:-}" ]; then
        corpus=$build/fuzz-corpus-seeded/$t
        rm -rf "$corpus"
    fi
    mkdir -p "$corpus" "$findings" "$(dirname "$log")"
    # Qt and SDL stay headless; leaks in the fuzzer's own process are not
    # findings of ours unless they name our code, hence the suppressions.
    # A fixed hash seed keeps Qt's hash tables, and so the coverage the
    # fuzzer steers by, the same from run to run.
    QT_HASH_SEED=0 QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy \
        ASAN_OPTIONS=detect_leaks=1 \
        LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0 \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$build/fuzz/$t" "${seeded[@]}" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" "tests/fuzz/$t" >"$log" 2>&1
    rc=$?
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -n 1)
    found=$(find "$findings" -type f | wc -l)
    if [ $rc -ne 0 ] || [ "$found" -ne 0 ]; then
        echo "$t: FINDING (exit $rc, ${runs:-?} runs); see $log and $findings/"
        status=1
        failed=$((failed + 1))
    else
        echo "$t: ${runs:-?} runs in ${seconds}s, nothing found"
        passed=$((passed + 1))
    fi
done
echo "fuzz: $passed passed, $failed failed"
exit $status
