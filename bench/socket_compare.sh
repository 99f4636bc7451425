#!/usr/bin/env bash
# TCP receive to the main thread beside a plain loopback pair on the same bytes (64 KiB reads on
# the same thread), in interleaved rounds under the same load, and the memory a 64 MiB flood holds.
# Beside them, the floor under any receive handed from a thread of its own to the main thread: a
# bare reading thread and a lock-free hand-over, no host code (BM_TcpTwoThreadFloorReceive).
# The main thread runs frames back to back, yielding between them (a game loop with no frame cap);
# at a set frame rate, received bytes wait for the next frame on top of what is measured here.
# Prints one line per path: path, ours, peer, ratio (medians of the rounds' real times).
#   bench/socket_compare.sh [build dir] [rounds]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
rounds=${2:-5}
bench=$build/bench/bench_sockets
[ -x "$bench" ] || { echo "no $bench: build first (scripts/build.sh)" >&2; exit 1; }
work=$(mktemp -d /tmp/gamehost-sockets-XXXXXX)
trap 'rm -rf "$work"' EXIT

sides=(TcpReceiveToMainThread TcpPlainPairReceive TcpTwoThreadFloorReceive)
for round in $(seq 1 "$rounds"); do
  # Rotate which side goes first, so that none always runs on a warmer machine.
  order=""
  for i in 0 1 2; do order="$order ${sides[$(( (round + i) % 3 ))]}"; done
  for side in $order; do
    "$bench" --benchmark_filter="BM_$side/" --benchmark_min_time=0.2 --benchmark_format=json \
      > "$work/$side.$round.json" 2>/dev/null
  done
done
"$bench" --benchmark_filter='BM_TcpFloodHeldForTheMainThread' --benchmark_format=json > "$work/flood.json" 2>/dev/null

python3 - "$work" "$rounds" <<'PY'
import json, statistics, sys, os
work, rounds = sys.argv[1], int(sys.argv[2])
def runs(side):
    times = {}
    for r in range(1, rounds + 1):
        for b in json.load(open(os.path.join(work, f"{side}.{r}.json")))["benchmarks"]:
            if b.get("error_occurred"):
                sys.exit(f"{b['name']}: {b.get('error_message')}")
            size = int(b["name"].split("/")[1])
            times.setdefault(size, []).append(b["real_time"])
    return {size: statistics.median(t) for size, t in times.items()}
ours, peer, floor = runs("TcpReceiveToMainThread"), runs("TcpPlainPairReceive"), runs("TcpTwoThreadFloorReceive")
print(f"load average: {os.getloadavg()[0]:.2f}   rounds: {rounds}")
print(f"{'path':<64} {'ours':>10} {'peer':>10} {'ratio':>6}")
for size in sorted(ours):
    label = f"{size >> 20} MiB" if size >= 1 << 20 else f"{size >> 10} KiB"
    path = f"TCP receive to the main thread, {label} burst (frames back to back)"
    print(f"{path:<64} {ours[size]:>7.3f} ms {peer[size]:>7.3f} ms {ours[size] / peer[size]:>6.2f}")
    path = f"  two-thread floor, no host code, {label} burst"
    print(f"{path:<64} {floor[size]:>7.3f} ms {peer[size]:>7.3f} ms {floor[size] / peer[size]:>6.2f}"
          f"   (ours / floor {ours[size] / floor[size]:.2f})")
flood = json.load(open(os.path.join(work, "flood.json")))["benchmarks"][0]
if flood.get("error_occurred"):
    sys.exit(f"flood: {flood.get('error_message')}")
print(f"TCP flood of 64 MiB with no frame running: held {flood['held_MiB']:.1f} MiB for the main thread, "
      f"process grew {flood['grown_MiB']:.1f} MiB, peer sent {flood['sent_MiB_before_frames']:.1f} MiB before frames ran")
PY
