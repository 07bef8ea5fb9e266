#!/usr/bin/env bash
# Installs what the project needs, configures a build folder with the mingw toolchain and builds
# it: every target, or only those named.   bash tools/build.sh <build folder> [target ...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$1"
shift
(cd "$root" && bash tools/install-packages.sh)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
if [ "$#" -gt 0 ]; then
    cmake --build "$build" --target "$@"
else
    cmake --build "$build"
fi
