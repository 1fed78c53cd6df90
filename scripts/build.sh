#!/usr/bin/env bash
# Configures and builds one flavour of the tree: release (default), debug, sanitize or tsan,
# optionally only the named targets.
# Usage: scripts/build.sh [release|debug|sanitize|tsan] [target...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
flavour="${1:-release}"
shift || true
targets=()
if (($# > 0)); then
  targets=(--target "$@")
fi

case "$flavour" in
  release) args=(-DCMAKE_BUILD_TYPE=Release) ;;
  debug) args=(-DCMAKE_BUILD_TYPE=Debug) ;;
  sanitize) args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELDOR_SANITIZE=ON) ;;
  tsan) args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELDOR_TSAN=ON) ;;
  *)
    echo "unknown build flavour: $flavour (release, debug, sanitize or tsan)" >&2
    exit 2
    ;;
esac

build_dir="$root/build/$flavour"
cmake -S "$root" -B "$build_dir" "${args[@]}" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)" "${targets[@]}"
