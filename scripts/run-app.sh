#!/usr/bin/env bash
# Installs what the application needs (no server, nothing the tests use), builds it and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
# The window needs a display: without one Qt ends the program at its start ("Reinstalling the
# application may fix this problem"), so say so before anything is built (unless a Qt platform
# is named, which may need none).
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run-app: no display (neither DISPLAY nor WAYLAND_DISPLAY is set): the application needs an X11 or" >&2
  echo "run-app: Wayland display to start; run this from a desktop session (or ssh -X)." >&2
  exit 1
fi
bash scripts/install-deps.sh run
# A fresh clone in another folder reuses the compiler cache of an earlier build on this machine.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
build_dir=${BUILD_DIR:-build}
# Without the tests, whose libraries and peers scripts/test.sh installs.
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
echo "run-app: building the application in $build_dir (the first build takes 5 to 30 minutes; later ones" >&2
echo "run-app: reuse the compiler cache), then starting it" >&2
cmake --build "$build_dir" --target zeltoimagecompressor
exec "$build_dir/app/zeltoimagecompressor" "$@"
