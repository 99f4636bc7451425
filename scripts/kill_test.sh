#!/usr/bin/env bash
# The kill test by hand: gamehost killed with SIGKILL at N random moments of its update against a
# real nginx on loopback (tests/crash), N from the first argument (default 200). Prints the
# figures: kills, boots that completed after them, invariant violations of the update state,
# rollbacks that installed the earlier list, temporaries left after a boot.
#   scripts/kill_test.sh 200          GAMEHOST_KILL_BUNDLES=300 GAMEHOST_KILL_SEED=7 also work
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/scripts/build.sh" --target test_crash gamehost gamehost-publish >/dev/null
log=$build/kill_test.log
status=0
GAMEHOST_KILLS=${1:-200} "$build/tests/crash/test_crash" >"$log" 2>&1 || status=$?
grep -E "^kill test:" "$log" || true
[ "$status" -eq 0 ] || echo "kill test failed; see $log" >&2
exit "$status"
