#!/usr/bin/env bash
# Installs what is needed, builds everything and starts the application.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# A fresh clone in another folder reuses the compiler cache of an earlier build on this machine.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build_dir"
app="$build_dir/app/zeltoimagecompressor"
if [ -x "$app" ]; then
  exec "$app" "$@"
fi
echo "Built the SDK libraries and tests; the application itself is not built yet."
