#!/usr/bin/env bash
# The page benchmark: builds the fixture harness for production, then measures it in Chromium.
# Needs the flop recording first (tools/record-page-fixtures.sh at the repository's root).
# Usage: bench/run.sh [spot folder] [path] [refreshes] [hovers]
set -euo pipefail
cd "$(dirname "$0")/.."
bench/with-harness.sh node bench/page-bench.mjs "$@"
