#!/usr/bin/env bash
# Checks the web page: strict type check, lint, formatting, the Vitest suite, the production
# build that the shell embeds and the layout check of that build in headless Chromium (every
# language and window size). Prints a plain "N passed, N failed" line for the Vitest run and for
# the layout check, and exits non-zero when any step fails.
set -uo pipefail
frontend="$(cd "$(dirname "$0")/../Keldor-FrontEnd" && pwd)"
cd "$frontend"

status=0
step() {
  echo "== page: $1"
  shift
  "$@" || status=1
}

step "type check" npm run --silent typecheck
step "lint" npm run --silent lint
step "format" npm run --silent format:check

report="$(mktemp)"
trap 'rm -f "$report"' EXIT
echo "== page: tests"
npm test --silent -- --reporter=default --reporter=json --outputFile.json="$report" || status=1
node -e '
  const fs = require("fs");
  let r = {};
  try { r = JSON.parse(fs.readFileSync(process.argv[1], "utf8")); } catch {}
  const passed = r.numPassedTests ?? 0;
  const failed = r.numFailedTests ?? 0;
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed > 0 || !r.numTotalTests || r.success === false ? 1 : 0);
' "$report" || status=1

step "build" npm run --silent build
step "layout" bench/layout-check.sh
exit "$status"
