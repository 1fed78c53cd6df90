#!/usr/bin/env bash
# Installs what is missing, builds the engine, the bridge, the page and the
# desktop shell, and opens Keldor's window. Arguments go to the program.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" release keldor_app

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Keldor needs a graphical display: set DISPLAY or WAYLAND_DISPLAY (for a virtual one: xvfb-run -a scripts/run.sh)." >&2
  exit 1
fi
exec "$root/build/release/keldor" "$@"
