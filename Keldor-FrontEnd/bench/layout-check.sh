#!/usr/bin/env bash
# The layout check: builds the fixture harness for production, then checks it in Chromium in every
# language and window size. Arguments narrow it to some languages.
set -euo pipefail
cd "$(dirname "$0")/.."
bench/with-harness.sh node bench/layout-check.mjs "$@"
