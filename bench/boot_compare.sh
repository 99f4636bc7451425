#!/usr/bin/env bash
# Boots gamehost to the game's entry against a loopback nginx, beside curl fetching the same files
# in the same run:
#   demo        the demo game (managed/demo), cold (fresh data root) and warm (nothing changed)
#   bulk        the demo plus 200 bundles of 100 KiB, cold and warm
# For each boot it prints the summary line's time (process start to the entry: runtime and JVM
# start included) and the boot's own time (from gamehost's "starting" line, after the runtimes are
# up, to the demo's first line), and for each cold case curl --parallel --parallel-max 5 fetching
# the files the cold boot fetched. Goals: cold within 1.5 x curl + the splash + 14 frames of steps;
# warm within the splash + 20 frames (60 fps).
#   bench/boot_compare.sh [build dir] [repetitions]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
reps=${2:-3}
work=$(mktemp -d /tmp/gamehost-boot-bench-XXXXXX)
. "$root/scripts/lib/nginx.sh"
trap 'nginx_stop; rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

"$root/scripts/build.sh" --target gamehost gamehost-publish >/dev/null
mkdir -p "$work/serve"
nginx_start "$work/serve" "$work/nginx"
url="http://127.0.0.1:$NGINX_PORT"

# Milliseconds of the day of a log line's time stamp.
stamp_ms() { awk '{ split($3, t, "[:.]"); print ((t[1] * 60 + t[2]) * 60 + t[3]) * 1000 + t[4] }'; }

# boot NAME DATA: one boot from data root DATA; prints "<summary ms> <boot ms> <bundles> <bytes>".
boot() {
  local out=$work/$1.out err=$work/$1.err
  "$build/app/gamehost" --boot=true --frames=0 --settings="$root/managed/demo/keys.ini" \
    --persistent_data_path="$2/persistent" --data_path="$2/data" --resources_path="$work/$1/content/resources" \
    --streaming_assets_path="$work/$1/content/packaged" --build_values="$work/$1/content/build_values.ini" \
    >"$out" 2>"$err"
  local summary start entry
  summary=$(sed -E 's/.* in ([0-9]+) ms \(([0-9]+) bundles, ([0-9]+) bytes.*/\1 \2 \3/' "$out")
  start=$(grep -m1 "gamehost: starting" "$err" | stamp_ms)
  entry=$(grep -m1 "demo: the host handed over" "$err" | stamp_ms)
  set -- $summary
  echo "$1 $((entry - start)) $2 $3"
}

# publish NAME GAME: publishes GAME into the served tree of case NAME.
publish() {
  rm -rf "$work/serve"/*
  "$build/tools/publish/gamehost-publish" --game="$2" --out="$work/$1/content" \
    --keys="$root/managed/demo/keys.ini" --server_url="$url" >/dev/null
  cp -a "$work/$1/content/server/." "$work/serve/"
}

# The files a cold boot fetches: the small server files and every bundle the package lacks.
curl_config() {
  local content=$work/$1/content platform packaged line
  platform=$(cd "$content/server" && ls -d ab/*/*/*/Android)
  packaged=$(unzip -p "$content/packaged/resources.zip" main.md5 | cut -d, -f1)
  {
    for f in $(cd "$content/server" && find seed cfg -type f); do echo "url = \"$url/$f\""; echo "output = \"$work/dl/$(echo "$f" | tr / _)\""; done
    echo "url = \"$url/$platform/main.md5\""; echo "output = \"$work/dl/main.md5\""
    while IFS=, read -r file md5 size; do
      grep -qx "$file" <<<"$packaged" && continue
      echo "url = \"$url/$platform/$file\""; echo "output = \"$work/dl/$(echo "$file" | tr / _)\""
    done <"$content/server/$platform/main.md5"
  } >"$work/$1.curl"
}

curl_ms() {
  rm -rf "$work/dl"; mkdir -p "$work/dl"
  local s e
  s=$(date +%s%N)
  curl -s --parallel --parallel-max 5 -K "$work/$1.curl" 2>/dev/null
  e=$(date +%s%N)
  echo $(((e - s) / 1000000))
}

bulk=$work/bulk-game
cp -a "$root/managed/demo" "$bulk"
for i in $(seq -w 0 199); do
  mkdir -p "$bulk/bundles/Bulk/B$i"
  head -c 102400 /dev/urandom >"$bulk/bundles/Bulk/B$i/data.bin"
done

printf "%-6s %-5s %12s %12s %8s %12s %10s\n" case boot "summary ms" "boot ms" bundles bytes "curl ms"
for name in demo bulk; do
  game=$root/managed/demo
  [ "$name" = bulk ] && game=$bulk
  publish "$name" "$game"
  curl_config "$name"
  for rep in $(seq "$reps"); do
    data=$work/$name-data-$rep
    read -r s b n bytes < <(boot "$name" "$data")
    c=$(curl_ms "$name")
    printf "%-6s %-5s %12s %12s %8s %12s %10s\n" "$name" cold "$s" "$b" "$n" "$bytes" "$c"
    echo "$b $c" >>"$work/$name.cold"
    read -r s b n bytes < <(boot "$name" "$data")
    printf "%-6s %-5s %12s %12s %8s %12s %10s\n" "$name" warm "$s" "$b" "$n" "$bytes" "-"
    echo "$b" >>"$work/$name.warm"
  done
done
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
splash=500  # the demo's splash: a 0.5 s skeleton splash from its built-in resources
echo "medians against the goals (cold: 1.5 x curl + splash ${splash} ms + 14 frames; warm: splash + 20 frames, at 60 fps):"
for name in demo bulk; do
  cold=$(cut -d' ' -f1 "$work/$name.cold" | median)
  curl=$(cut -d' ' -f2 "$work/$name.cold" | median)
  warm=$(median <"$work/$name.warm")
  cold_goal=$((curl * 3 / 2 + splash + 233))
  warm_goal=$((splash + 333))
  printf "  %-5s cold %6s ms (goal %6s ms: %s)   warm %6s ms (goal %6s ms: %s)\n" "$name" \
    "$cold" "$cold_goal" "$([ "$cold" -le "$cold_goal" ] && echo met || echo missed)" \
    "$warm" "$warm_goal" "$([ "$warm" -le "$warm_goal" ] && echo met || echo missed)"
done
echo "(boot ms: from gamehost's start-up line, with the runtimes up, to the game's entry; load average: $(cut -d' ' -f1 /proc/loadavg))"
