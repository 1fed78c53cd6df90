#!/usr/bin/env bash
# Installs the build into a temporary prefix, moves the prefix elsewhere (the
# program must not care where it lives), checks the installed layout, and runs
# the window's smoke test against the moved program.
# Usage: installed_smoke_test.sh CMAKE BUILD_DIR NODE SMOKE_TEST SPOT
set -euo pipefail
cmake="$1" build="$2" node="$3" smoke_test="$4" spot="$5"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$cmake" --install "$build" --prefix "$work/installed" >/dev/null
mv "$work/installed" "$work/moved"
prefix="$work/moved"
for file in bin/keldor lib/libkeldor.so share/applications/com.keldor.keldor.desktop \
  share/icons/hicolor/scalable/apps/com.keldor.keldor.svg; do
  if [ ! -f "$prefix/$file" ]; then
    echo "not ok the install holds $file"
    exit 1
  fi
done
engine="$(ldd "$prefix/bin/keldor" | sed -n 's/^\tlibkeldor\.so => \(.*\) (.*$/\1/p')"
if [ "$(realpath "$engine")" != "$(realpath "$prefix/lib/libkeldor.so")" ]; then
  echo "not ok the moved program loads its own engine: it loads ${engine:-none}"
  exit 1
fi
echo "ok the install holds the program, its engine, the desktop entry and the icon"
"$node" "$smoke_test" "$prefix/bin/keldor" "$spot"
