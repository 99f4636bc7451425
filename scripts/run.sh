#!/usr/bin/env bash
# The main job: installs what is missing, builds, publishes the demo game (managed/demo) with
# gamehost-publish, serves it with an nginx of its own on a free loopback port, and boots gamehost
# against it from the run's data root (build/run, kept between runs, so a second run finds every
# bundle current). The demo plays for a few seconds and quits; gamehost prints one summary line.
# Extra arguments go to gamehost. Environment: GAME_DIR (another game folder), GAME_KEYS (its keys
# file, default GAME_DIR/keys.ini), RUN_DIR (another data root for the run).
#   scripts/run.sh --boot=false     no content, no server: 180 empty frames, as before
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"

boot=true
for argument in "$@"; do
  case "$argument" in
    --boot=false | --boot=0) boot=false ;;
    --boot=true | --boot=1 | --boot) boot=true ;;
  esac
done
if [ "$boot" = false ]; then
  "$root/scripts/build.sh" --target gamehost >/dev/null
  exec "$build/app/gamehost" "$@"
fi

"$root/scripts/build.sh" --target gamehost gamehost-publish >/dev/null
game=${GAME_DIR:-$root/managed/demo}
keys=${GAME_KEYS:-$game/keys.ini}
run=${RUN_DIR:-$build/run}
mkdir -p "$run"

. "$root/scripts/lib/nginx.sh"
trap nginx_stop EXIT
trap 'exit 130' INT TERM
mkdir -p "$run/content/server"
# The last run's port when it is free: the seed and build values, which name the server, then stay
# as they were.
nginx_start "$run/content/server" "$run/nginx" "$(cat "$run/port" 2>/dev/null || true)"
echo "$NGINX_PORT" >"$run/port"
echo "run: serving $run/content/server on http://127.0.0.1:$NGINX_PORT" >&2

"$build/tools/publish/gamehost-publish" --game="$game" --out="$run/content" --keys="$keys" \
  --server_url="http://127.0.0.1:$NGINX_PORT" >&2

status=0
"$build/app/gamehost" --boot=true --frames=0 --settings="$keys" \
  --persistent_data_path="$run/data/persistent" --data_path="$run/data/data" \
  --resources_path="$run/content/resources" --streaming_assets_path="$run/content/packaged" \
  --build_values="$run/content/build_values.ini" "$@" || status=$?
exit "$status"
