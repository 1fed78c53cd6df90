#!/usr/bin/env bash
# Runs the end-to-end scenarios against the real Keldor window: a virtual display
# of its own with a window manager, WebKitWebDriver on a free port, the scenarios
# of tests/e2e (arguments narrow them by name), one screenshot per scenario in
# build/e2e-artifacts. Every process it starts is ended on the way out, however
# the run ends. KELDOR_BINARY picks another program file than the release build's.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"$root/scripts/install-deps.sh"
if [ -z "${KELDOR_BINARY:-}" ]; then
  "$root/scripts/build.sh" release keldor_app
  KELDOR_BINARY="$root/build/release/keldor"
fi

artifacts="$root/build/e2e-artifacts"
rm -rf "$artifacts"
mkdir -p "$artifacts"

# The program keeps its single-instance socket, stored language and scheme
# handler under the user's directories: give it a user of its own.
work="$(mktemp -d)"
run_id="keldor-e2e-$$-$RANDOM"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
export XDG_CACHE_HOME="$HOME/.cache" XDG_STATE_HOME="$HOME/.local/state"
export LANG=C.UTF-8 LANGUAGE=en KELDOR_E2E_RUN="$run_id"
unset LC_ALL
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
chmod 700 "$XDG_RUNTIME_DIR"

pids=()
cleanup() {
  local pid
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
  done
  # Programs the driver started outlive it when it is killed: find them by the
  # marker this run put in their environment.
  local left
  left="$(grep -lsz "^KELDOR_E2E_RUN=$run_id\$" /proc/[0-9]*/environ | cut -d/ -f3 | grep -vx "$$")" || true
  for signal in TERM KILL; do
    for pid in $left; do
      kill "-$signal" "$pid" 2>/dev/null || true
    done
    [ -n "$left" ] && sleep 0.5
  done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

wait_for() { # description, tries (0.1 s apart), command...
  local what="$1" tries="$2"
  shift 2
  until "$@" >/dev/null 2>&1; do
    if ((--tries <= 0)); then
      echo "e2e: $what did not come up" >&2
      exit 1
    fi
    sleep 0.1
  done
}

# Xvfb picks a free display itself and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset \
  3>"$work/display" >"$artifacts/xvfb.log" 2>&1 &
pids+=($!)
wait_for "Xvfb" 300 grep -q '^[0-9]' "$work/display"
export DISPLAY=":$(cat "$work/display")"

# Minimising, raising and focusing a window need a window manager.
openbox --sm-disable >"$artifacts/openbox.log" 2>&1 &
pids+=($!)
wait_for "the window manager" 100 xprop -root -f _NET_SUPPORTING_WM_CHECK 32x _NET_SUPPORTING_WM_CHECK

# The driver listens on a port the system picks (a port picked first and then handed to it could
# be taken in between); its port is read from the sockets it holds.
WebKitWebDriver --port=0 >"$artifacts/webdriver.log" 2>&1 &
driver=$!
pids+=("$driver")
wait_for "WebKitWebDriver" 100 node "$root/scripts/listening-port.mjs" "$driver"
port="$(node "$root/scripts/listening-port.mjs" "$driver")"

echo "e2e: display $DISPLAY, WebKitWebDriver on port $port, program $KELDOR_BINARY"
KELDOR_BINARY="$KELDOR_BINARY" WEBDRIVER_PORT="$port" E2E_ARTIFACTS="$artifacts" \
  node "$root/tests/e2e/run.js" "$@"
