#!/usr/bin/env bash
# Installs what is missing, builds, and runs the player process. Extra arguments go to gamehost.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" --target gamehost
exec "${BUILD_DIR:-$root/build}/app/gamehost" "$@"
