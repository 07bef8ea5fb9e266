#!/usr/bin/env bash
# The test command: installs what the project needs, builds everything, runs every test under
# Wine in a private X server, then runs the .dbb scanner's fuzz target for a bounded time.
# Exits non-zero on any failure.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${CQ_BUILD_DIR:-$root/build}"
cd "$root"

bash tools/build.sh "$build"

source tools/test-session.sh
start_test_session "$build"
trap stop_test_session EXIT

jobs="$(nproc)"
ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@"

if [ -z "${CQ_SKIP_FUZZ:-}" ]; then
    bash tools/fuzz.sh "$build/fuzz" "${CQ_FUZZ_SECONDS:-60}"
fi
