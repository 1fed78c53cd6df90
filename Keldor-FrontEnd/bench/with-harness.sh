#!/usr/bin/env bash
# Builds the fixture harness for production into a folder of its own, runs the given command with
# $HARNESS_DIR naming that folder, and removes the folder afterwards: runs side by side, even in one
# checkout, never build over each other's pages.
#   bench/with-harness.sh <command...>
set -euo pipefail
cd "$(dirname "$0")/.."
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
# Vite refuses a second build of one project while one runs; this one writes only its own folder.
node node_modules/vite/bin/vite.js build --config bench/vite.config.ts --outDir "$dir" \
  --emptyOutDir --bypass-lock --logLevel warn
HARNESS_DIR="$dir" "$@"
