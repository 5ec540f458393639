#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game: a window where a display exists,
# otherwise a headless demo that prints what happened. Extra arguments go to the game.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
build=${TOYSTORE_BUILD_DIR:-$root/build}
exec "$build/toystore" "$@"
