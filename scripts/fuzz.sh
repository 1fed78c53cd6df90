#!/usr/bin/env bash
# Builds the solver bridge's fuzz targets (clang, libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) into build/fuzz and runs each for the given number
# of seconds (default 30), starting from the seed corpus committed under
# src/keldor_lib/fuzz/corpus. New inputs the fuzzer finds stay in build/fuzz.
# Fails when a target crashes, leaks, hangs or trips a sanitizer.
# Usage: scripts/fuzz.sh [seconds]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-30}"
build_dir="$root/build/fuzz"
fuzz_dir="$root/src/keldor_lib/fuzz"

CC=clang CXX=clang++ cmake -S "$fuzz_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" --parallel 4

for target in starting_params_fuzzer node_path_fuzzer; do
  seeds="$fuzz_dir/corpus/${target%_fuzzer}"
  found="$build_dir/corpus/$target"
  mkdir -p "$found"
  echo "== $target for ${seconds}s"
  # A shared machine can stall one run for seconds (the sanitizer's allocator
  # handing memory back to the system among them): the hang limit leaves room.
  (cd "$build_dir" && ASAN_OPTIONS=allocator_release_to_os_interval_ms=-1 \
    "./$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
    -print_final_stats=1 "$found" "$seeds" 2>"$build_dir/$target.log") || {
    tail -60 "$build_dir/$target.log"
    echo "$target: failed (full log in $build_dir/$target.log)"
    exit 1
  }
  grep -E 'stat::number_of_executed_units|stat::peak_rss_mb' "$build_dir/$target.log"
done
echo "fuzz: every target ran ${seconds}s clean"
