#!/usr/bin/env bash
# Records the node views the page's tests, screenshots and benchmark use, from the real engine:
# - Keldor-FrontEnd/src/fixtures/turn-s2: the S2 turn spot, briefly trained, along
#   check, check, the river Ah (committed; the tests read it);
# - Keldor-FrontEnd/bench/generated/flop-s4: the S4 flop spot with two sizes, a few iterations,
#   along check, bet (three flop-size player nodes; large, not committed).
# Usage: tools/record-page-fixtures.sh [spots folder, default bench/spots]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
spots="${1:-$root/bench/spots}"
build="$root/build/release"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --parallel 4 --target record_node_views
record="$build/tools/record_node_views"
page="$root/Keldor-FrontEnd"

rm -rf "$page/src/fixtures/turn-s2" "$page/bench/generated/flop-s4"
"$record" "$spots/S2-turn.json" "$page/src/fixtures/turn-s2" 2.0 120 0-0-52 >/dev/null
"$record" "$spots/S4-flop-two-sizes.json" "$page/bench/generated/flop-s4" 25 300 0-1 >/dev/null
echo "recorded into $page/src/fixtures/turn-s2 and $page/bench/generated/flop-s4"
