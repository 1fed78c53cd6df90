#!/usr/bin/env bash
# Installs the Debian packages Keldor builds and tests with. Idempotent: packages
# already present are skipped, so a warm machine pays nothing.
set -euo pipefail

ENGINE_PACKAGES=(
  build-essential cmake pkg-config git
  clang-format clang-tidy
  libgtest-dev libgmock-dev libbenchmark-dev
  libtbb-dev libhwy-dev libeigen3-dev libbrotli-dev nlohmann-json3-dev
)
# The bridge's fuzzers, the shell (window, web view, updater, crash upload) and
# the end-to-end suite (virtual display, window manager, WebDriver, fonts for
# every language; input, window list and screenshots of the real window on that
# display).
HOST_PACKAGES=(
  clang libclang-rt-14-dev
  libsodium-dev libcurl4-openssl-dev libasio-dev
  libwebkit2gtk-4.1-dev
  webkit2gtk-driver xvfb xauth openbox
  xdotool imagemagick
  fonts-noto-core fonts-noto-cjk
)
# The page's layout check and benchmark drive the production page in headless Chromium.
PAGE_PACKAGES=(chromium)

missing=()
for pkg in "${ENGINE_PACKAGES[@]}" "${HOST_PACKAGES[@]}" "${PAGE_PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done

# The machine's own Node.js (20 or newer) serves the page; Debian's is only a fallback.
if ! command -v node >/dev/null; then
  missing+=(nodejs npm)
fi

if ((${#missing[@]} > 0)); then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
  fi
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The page's and the end-to-end suite's packages, exactly as their lock files
# pin them; each skipped while its installed tree was made from the same lock file.
root="$(cd "$(dirname "$0")/.." && pwd)"
for project in "$root/Keldor-FrontEnd" "$root/tests/e2e"; do
  stamp="$project/node_modules/.installed-lock-sha256"
  lock_hash="$(sha256sum "$project/package-lock.json" | cut -d' ' -f1)"
  if [ "$(cat "$stamp" 2>/dev/null)" != "$lock_hash" ]; then
    (cd "$project" && npm ci --no-audit --no-fund --loglevel=error)
    echo "$lock_hash" >"$stamp"
  fi
done
