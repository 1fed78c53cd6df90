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

missing=()
for pkg in "${ENGINE_PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
