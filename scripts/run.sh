#!/usr/bin/env bash
# Installs what is missing, builds Keldor and starts it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" release
echo "Built the solver engine, its tests and benchmarks in build/release."
echo "The desktop application is not part of the tree yet, so there is nothing to start."
