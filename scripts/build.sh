#!/usr/bin/env bash
# Configures and builds one flavour of the tree: release (default), debug or sanitize.
# Usage: scripts/build.sh [release|debug|sanitize]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
flavour="${1:-release}"

case "$flavour" in
  release) args=(-DCMAKE_BUILD_TYPE=Release) ;;
  debug) args=(-DCMAKE_BUILD_TYPE=Debug) ;;
  sanitize) args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELDOR_SANITIZE=ON) ;;
  *)
    echo "unknown build flavour: $flavour (release, debug or sanitize)" >&2
    exit 2
    ;;
esac

build_dir="$root/build/$flavour"
cmake -S "$root" -B "$build_dir" "${args[@]}" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)"
