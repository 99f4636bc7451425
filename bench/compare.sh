#!/usr/bin/env bash
# Every side-by-side comparison of the host with a peer, in one run and one table.
#
#   bench/compare.sh [SECTION...]      sections: download archive json bundle invoke sockets
#                                      (default: all of them)
#   BUILD_DIR   the build to measure (default build/)
#   ROUNDS      rounds per comparison (default 3; the two 1 GB downloads use BIG_ROUNDS, default 3)
#   WORK_DIR    where the download tree and the ZIP are made and kept (default /tmp/gamehost-compare)
#
# Rounds of ours and of each peer alternate (ours first in odd rounds, the peer first in even
# ones), so both run under the same load; each row gives medians. Process comparisons take wall
# and CPU time (user + system) and the peak resident size from /usr/bin/time; the host's one-shot
# modes print the wall and CPU time of the work itself (start-up of the player and the server
# is left out), and for the ZIP also the resident size just before the work, so that the peak
# beyond the idle size shows. Every run's output is checked (sizes of downloaded files, the
# unpacked tree against bsdtar's). In-process comparisons (JSON, bundle open, calls into managed
# code) run the two benchmarks of a pair in one Google Benchmark process with repetitions in random
# interleaving and give the medians of real and CPU time.
#
# Peers (Debian): curl, aria2, libarchive-tools, unzip, zip, rapidjson-dev, time, nginx-light;
# all in scripts/debian-packages.txt.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
rounds=${ROUNDS:-3}
big_rounds=${BIG_ROUNDS:-3}
work=${WORK_DIR:-/tmp/gamehost-compare}
sections=("$@")
[ ${#sections[@]} -eq 0 ] && sections=(download archive json bundle invoke sockets)
mkdir -p "$work"
scratch=$(mktemp -d "$work/run-XXXXXX")
rows="$scratch/rows"
: >"$rows"
cleanup() {
  [ -f "$scratch/nginx.pid" ] && kill "$(cat "$scratch/nginx.pid")" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

need() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "missing: $tool (build the host; scripts/install-deps.sh)" >&2; exit 1; }
  done
}
need /usr/bin/time python3

# row PATH OURS PEER RATIO
row() { printf '%s\t%s\t%s\t%s\n' "$1" "$2" "$3" "$4" >>"$rows"; }

# median of the numbers on standard input
median() { python3 -c 'import sys, statistics; v=[float(x) for x in sys.stdin.read().split()]; print(statistics.median(v) if v else "nan")'; }

# timed FILE CMD...: runs CMD under /usr/bin/time; appends "wall cpu peak_kib" to FILE, then
# whatever CMD printed on its first line of standard output (the host's own figures).
timed() {
  local file=$1
  shift
  local out="$scratch/out.txt" figures="$scratch/time.txt"
  if ! /usr/bin/time -f '%e %U %S %M' -o "$figures" "$@" >"$out" 2>"$scratch/err.txt"; then
    echo "failed: $*" >&2
    tail -5 "$scratch/err.txt" >&2
    exit 1
  fi
  read -r wall user sys peak <"$figures"
  printf '%s %s %s %s\n' "$wall" "$(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }')" "$peak" "$(head -1 "$out")" >>"$file"
}

# column FILE N: the median of column N
column() { awk -v n="$2" '{ print $n }' "$1" | median; }

fmt_s() { awk -v s="$1" 'BEGIN { if (s < 1) printf "%.0f ms", s * 1000; else printf "%.2f s", s }'; }
fmt_mib() { awk -v k="$1" 'BEGIN { printf "%.0f MiB", k / 1024 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }

# pair NAME ROUNDS OURS_FN PEER_FN...: runs the rounds, ours first in odd rounds
pair_rounds() {
  local n=$1 ours=$2
  shift 2
  for ((r = 1; r <= n; r++)); do
    if ((r % 2 == 1)); then
      $ours
      for peer in "$@"; do $peer; done
    else
      for peer in "$@"; do $peer; done
      $ours
    fi
  done
}

# ---------------------------------------------------------------------------------------------
# Downloads from a real nginx on loopback.
section_download() {
  local bench="$build/bench/bench_download" tree="$work/tree"
  need "$bench" curl aria2c nginx
  if [ ! -f "$tree/huge.bin" ]; then
    rm -rf "$tree" && mkdir -p "$tree/big" "$tree/small"
    for i in $(seq -w 0 19); do head -c $((50 * 1048576)) /dev/urandom >"$tree/big/f$i"; done
    for i in $(seq -w 0 499); do head -c 65536 /dev/urandom >"$tree/small/s$i"; done
    head -c $((1024 * 1048576)) /dev/urandom >"$tree/huge.bin.part" && mv "$tree/huge.bin.part" "$tree/huge.bin"
    sync  # the tree's writing-back must not fall into the first rounds
  fi
  chmod -R a+rX "$tree"
  cat "$tree"/big/* "$tree"/small/* "$tree/huge.bin" >/dev/null  # every tool reads from the page cache

  local port user=""
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
  [ "$(id -u)" = 0 ] && user="user root;"
  cat >"$scratch/nginx.conf" <<CONF
$user
worker_processes 4;
error_log $scratch/error.log;
pid $scratch/nginx.pid;
events { worker_connections 4096; }
http {
  access_log off; sendfile on; tcp_nopush on; keepalive_requests 100000;
  client_body_temp_path $scratch/body; proxy_temp_path $scratch/proxy; fastcgi_temp_path $scratch/fcgi;
  uwsgi_temp_path $scratch/uwsgi; scgi_temp_path $scratch/scgi;
  default_type application/octet-stream;
  server { listen 127.0.0.1:$port; root $tree; }
}
CONF
  nginx -p "$scratch" -e "$scratch/error.log" -c "$scratch/nginx.conf"
  for _ in $(seq 100); do curl -s -o /dev/null "http://127.0.0.1:$port/" && break || sleep 0.05; done
  local base="http://127.0.0.1:$port/" out="$scratch/dl"
  export GAMEHOST_BENCH_TREE="$tree"

  # The same files, checked after every run.
  check_files() {  # FOLDER PREFIX COUNT-1 DIGITS
    local i
    for i in $(seq -w 0 "$3"); do
      cmp -s "$out/$2$i" "$tree/$1/$2$i" || { echo "download check failed: $2$i" >&2; exit 1; }
    done
    rm -rf "$out"
  }
  curl_list() {  # FOLDER PREFIX COUNT-1: a curl config of url and output pairs
    local i
    for i in $(seq -w 0 "$3"); do printf 'url = "%s%s/%s%s"\noutput = "%s/%s%s"\n' "$base" "$1" "$2" "$i" "$out" "$2" "$i"; done
  }
  aria_list() {
    local i
    for i in $(seq -w 0 "$3"); do echo "$base$1/$2$i"; done
  }
  curl_list small s 499 >"$scratch/small.curl"
  curl_list big f 19 >"$scratch/big.curl"
  aria_list small s 499 >"$scratch/small.aria"
  aria_list big f 19 >"$scratch/big.aria"

  small_ours() { timed "$scratch/small.ours" "$bench" --group "$base" small s 500 3 "$out"; check_files small s 499 499; }
  small_curl() { mkdir -p "$out"; timed "$scratch/small.curl.t" curl -s --parallel --parallel-max 5 -K "$scratch/small.curl"; check_files small s 499 499; }
  small_aria() { timed "$scratch/small.aria.t" aria2c -q -j5 -x1 --allow-overwrite=true --auto-file-renaming=false -d "$out" -i "$scratch/small.aria"; check_files small s 499 499; }
  big_ours() { timed "$scratch/big.ours" "$bench" --group "$base" big f 20 2 "$out"; check_files big f 19 19; }
  big_curl() { mkdir -p "$out"; timed "$scratch/big.curl.t" curl -s --parallel --parallel-max 5 -K "$scratch/big.curl"; check_files big f 19 19; }
  big_aria() { timed "$scratch/big.aria.t" aria2c -q -j5 -x1 --allow-overwrite=true --auto-file-renaming=false -d "$out" -i "$scratch/big.aria"; check_files big f 19 19; }
  huge_ours() { mkdir -p "$out"; timed "$scratch/huge.ours" "$bench" --ranged "${base}huge.bin" "$out/huge.bin" 8 128; cmp -s "$out/huge.bin" "$tree/huge.bin" || { echo "download check failed: huge.bin" >&2; exit 1; }; rm -rf "$out"; }
  huge_aria() { timed "$scratch/huge.aria.t" aria2c -q -x8 -s8 -k1M --allow-overwrite=true --auto-file-renaming=false -d "$out" "${base}huge.bin"; cmp -s "$out/huge.bin" "$tree/huge.bin" || { echo "download check failed: huge.bin" >&2; exit 1; }; rm -rf "$out"; }

  pair_rounds "$rounds" small_ours small_curl small_aria
  pair_rounds "$big_rounds" big_ours big_curl big_aria
  pair_rounds "$big_rounds" huge_ours huge_aria

  # ours: columns 4 and 5 are the host's own wall and CPU; 3 the peak
  report_download() {  # PATH OURS_FILE PEER_NAME PEER_FILE
    local ow oc op pw pc pp
    ow=$(column "$2" 4) oc=$(column "$2" 5) op=$(column "$2" 3)
    pw=$(column "$4" 1) pc=$(column "$4" 2) pp=$(column "$4" 3)
    row "$1" "$(fmt_s "$ow") (cpu $(fmt_s "$oc"), $(fmt_mib "$op"))" \
      "$3: $(fmt_s "$pw") (cpu $(fmt_s "$pc"), $(fmt_mib "$pp"))" "$(ratio "$ow" "$pw")"
  }
  report_download "group 500 x 64 KiB, 5 at a time" "$scratch/small.ours" "curl --parallel-max 5" "$scratch/small.curl.t"
  report_download "group 500 x 64 KiB, 5 at a time" "$scratch/small.ours" "aria2c -j5" "$scratch/small.aria.t"
  report_download "group 20 x 50 MiB, 5 at a time" "$scratch/big.ours" "curl --parallel-max 5" "$scratch/big.curl.t"
  report_download "group 20 x 50 MiB, 5 at a time" "$scratch/big.ours" "aria2c -j5" "$scratch/big.aria.t"
  report_download "1 GiB in 8 ranged parts" "$scratch/huge.ours" "aria2c -x8 -s8" "$scratch/huge.aria.t"
  kill "$(cat "$scratch/nginx.pid")" 2>/dev/null || true
  rm -f "$scratch/nginx.pid"
}

# ---------------------------------------------------------------------------------------------
# ZIP extraction of 2,000 files of 100 KiB (half text, half noise; about 155 MB).
section_archive() {
  local bench="$build/bench/bench_archive" zip_file="$work/mixed.zip"
  need "$bench" bsdtar unzip zip
  if [ ! -f "$zip_file" ]; then
    rm -rf "$work/ziptree" && mkdir -p "$work/ziptree"
    "$bench" --make-tree "$work/ziptree"
    (cd "$work/ziptree" && zip -qr "$zip_file.part" . && mv "$zip_file.part" "$zip_file")
    rm -rf "$work/ziptree"
    sync
  fi
  cat "$zip_file" >/dev/null
  zip_ours() { rm -rf "$scratch/z-ours"; mkdir -p "$scratch/z-ours"; timed "$scratch/zip.ours" "$bench" --unzip "$zip_file" "$scratch/z-ours"; }
  zip_bsdtar() { rm -rf "$scratch/z-bsdtar"; mkdir -p "$scratch/z-bsdtar"; timed "$scratch/zip.bsdtar" bsdtar -xf "$zip_file" -C "$scratch/z-bsdtar"; }
  zip_unzip() { rm -rf "$scratch/z-unzip"; mkdir -p "$scratch/z-unzip"; timed "$scratch/zip.unzip" unzip -q "$zip_file" -d "$scratch/z-unzip"; }
  pair_rounds "$rounds" zip_ours zip_bsdtar zip_unzip
  diff -r "$scratch/z-ours" "$scratch/z-bsdtar" >/dev/null || { echo "ours and bsdtar unpacked different trees" >&2; exit 1; }
  rm -rf "$scratch"/z-*
  local ow oc op oi
  ow=$(column "$scratch/zip.ours" 4) oc=$(column "$scratch/zip.ours" 5) op=$(column "$scratch/zip.ours" 3)
  oi=$(column "$scratch/zip.ours" 6)
  local peer name
  for peer in bsdtar unzip; do
    name="bsdtar -xf"
    [ "$peer" = unzip ] && name="unzip -q"
    local pw pc pp
    pw=$(column "$scratch/zip.$peer" 1) pc=$(column "$scratch/zip.$peer" 2) pp=$(column "$scratch/zip.$peer" 3)
    row "ZIP 2,000 files, 155 MB: wall" "$(fmt_s "$ow")" "$name: $(fmt_s "$pw")" "$(ratio "$ow" "$pw")"
    row "ZIP 2,000 files, 155 MB: CPU" "$(fmt_s "$oc")" "$name: $(fmt_s "$pc")" "$(ratio "$oc" "$pc")"
    row "ZIP 2,000 files, 155 MB: peak (beyond idle)" "$(fmt_mib "$op") ($(fmt_mib "$(awk -v p="$op" -v i="$oi" 'BEGIN { print p - i }')"))" \
      "$name: $(fmt_mib "$pp")" "$(ratio "$op" "$pp")"
  done
}

# ---------------------------------------------------------------------------------------------
# In-process pairs: BENCH, then "path|ours benchmark|peer name|peer benchmark" lines on stdin.
# The median real time of each, CPU time beside it; the ratio is of real times.
gbench_pairs() {
  local bench="$build/bench/$1" filter="" lines=()
  [ -x "$bench" ] || { echo "missing: $bench" >&2; exit 1; }
  while IFS= read -r line; do
    lines+=("$line")
    IFS='|' read -r _ ours _ peer <<<"$line"
    filter+="^$ours\$|^$peer\$|"
  done
  "$bench" --benchmark_filter="${filter%|}" --benchmark_repetitions="$((rounds > 5 ? rounds : 5))" \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
    --benchmark_format=json >"$scratch/$1.json" 2>"$scratch/err.txt" || { tail -5 "$scratch/err.txt" >&2; exit 1; }
  printf '%s\n' "${lines[@]}" >"$scratch/$1.pairs"
  python3 - "$scratch/$1.json" "$scratch/$1.pairs" >>"$rows" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
median = {}
for b in data["benchmarks"]:
    if b.get("aggregate_name") == "median":
        median[b["run_name"]] = b
def fmt(b):
    unit = b["time_unit"]
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1}[unit]
    def f(t):
        s = t * scale
        if s >= 1: return "%.2f s" % s
        if s >= 1e-3: return "%.2f ms" % (s * 1e3)
        if s >= 1e-6: return "%.1f us" % (s * 1e6)
        return "%.0f ns" % (s * 1e9)
    return "%s (cpu %s)" % (f(b["real_time"]), f(b["cpu_time"])), b["real_time"] * scale
for line in open(sys.argv[2]).read().splitlines():
    path, ours, peer_name, peer = line.split("|")
    if ours not in median or peer not in median:
        print("%s\t%s\t%s\t%s" % (path, "not run", peer_name, "-"))
        continue
    o, ot = fmt(median[ours])
    p, pt = fmt(median[peer])
    print("%s\t%s\t%s: %s\t%.2f" % (path, o, peer_name, p, ot / pt))
PY
}

section_json() {
  gbench_pairs bench_json <<'PAIRS'
JSON parse, 20,000 small records|BM_ParseRecordsOurs|RapidJSON|BM_ParseRecordsRapidJson
JSON parse, update state 1k members|BM_ParseOurs/1000|RapidJSON|BM_ParseRapidJson/1000
JSON parse, update state 10k members|BM_ParseOurs/10000|RapidJSON|BM_ParseRapidJson/10000
JSON parse, update state 100k members|BM_ParseOurs/100000|RapidJSON|BM_ParseRapidJson/100000
PAIRS
}

section_bundle() {
  gbench_pairs bench_res <<'PAIRS'
enciphered bundle open, 1 MiB|BM_OpenEncipheredBundle/1|XXTEA decipher alone|BM_DecipherAlone/1
enciphered bundle open, 16 MiB|BM_OpenEncipheredBundle/16|XXTEA decipher alone|BM_DecipherAlone/16
enciphered bundle open, 64 MiB|BM_OpenEncipheredBundle/64|XXTEA decipher alone|BM_DecipherAlone/64
plain bundle open, 1 MiB|BM_OpenPlainBundle/1|plain file read|BM_ReadPlainFile/1
plain bundle open, 16 MiB|BM_OpenPlainBundle/16|plain file read|BM_ReadPlainFile/16
plain bundle open, 64 MiB|BM_OpenPlainBundle/64|plain file read|BM_ReadPlainFile/64
PAIRS
}

# Calls into managed code: the paired benchmarks time batches of the raw call and ours in turn
# within one run and report both means; the row gives the medians over repetitions.
section_invoke() {
  local bench="$build/bench/bench_scripthost"
  [ -x "$bench" ] || { echo "missing: $bench" >&2; exit 1; }
  "$bench" --benchmark_filter='^HelperInvokeByCachedHandlePairedWithRaw$' \
    --benchmark_repetitions="$((rounds > 5 ? rounds : 5))" --benchmark_report_aggregates_only=true \
    --benchmark_format=json >"$scratch/invoke.json" 2>"$scratch/err.txt" || { tail -5 "$scratch/err.txt" >&2; exit 1; }
  if [ -x "$build/bench/bench_clr" ]; then
    "$build/bench/bench_clr" --benchmark_filter='^InternalCallFromManagedLoopPairedWithRaw' \
      --benchmark_repetitions="$((rounds > 5 ? rounds : 5))" --benchmark_report_aggregates_only=true \
      --benchmark_format=json >"$scratch/icall.json" 2>"$scratch/err.txt" || echo '{"benchmarks":[]}' >"$scratch/icall.json"
  fi
  python3 - "$scratch/invoke.json" "$scratch/icall.json" >>"$rows" <<'PY'
import json, sys
names = {"HelperInvokeByCachedHandlePairedWithRaw": ("Helper.Invoke by cached handle", "raw mono_runtime_invoke"),
         "InternalCallFromManagedLoopPairedWithRaw": ("internal call from a managed loop", "raw internal call")}
for path in sys.argv[1:]:
    try:
        data = json.load(open(path))
    except Exception:
        continue
    for b in data["benchmarks"]:
        if b.get("aggregate_name") != "median": continue
        base = b["run_name"].split("/")[0]
        if base not in names: continue
        ours, peer = names[base]
        print("%s\t%.1f ns\t%s: %.1f ns\t%.2f" % (ours, b["wrapped_ns"], peer, b["raw_ns"], b["wrapped_ns"] / b["raw_ns"]))
PY
}

# The socket comparison lives beside the socket benchmark (bench/socket_compare.sh, which
# interleaves its own rounds); its lines are taken into the table.
section_sockets() {
  local script="$root/bench/socket_compare.sh"
  [ -x "$script" ] || { row "TCP receive" "not run" "no bench/socket_compare.sh" "-"; return; }
  "$script" "$build" "$((rounds > 5 ? rounds : 5))" >"$scratch/sockets.txt" 2>"$scratch/err.txt" ||
    { tail -5 "$scratch/err.txt" >&2; exit 1; }
  python3 - "$scratch/sockets.txt" >>"$rows" <<'PY'
import re, sys
for line in open(sys.argv[1]):
    m = re.match(r"(TCP receive .*?)\s+([\d.]+) ms\s+([\d.]+) ms\s+([\d.]+)\s*$", line)
    floor = re.match(r"\s+(two-thread floor.*?)\s+([\d.]+) ms\s+([\d.]+) ms\s+([\d.]+)\s", line)
    if m:
        print("%s\t%s ms\tplain loopback pair, 64 KiB reads: %s ms\t%s" % m.groups())
    elif floor:
        print("  %s\t%s ms\tplain loopback pair, 64 KiB reads: %s ms\t%s" % floor.groups())
    elif line.startswith("TCP flood"):
        print("%s\t%s\t-\t-" % tuple(line.strip().split(": ", 1)))
PY
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)   ($(nproc) cores; rounds: $rounds)"
for section in "${sections[@]}"; do
  case "$section" in
    download | archive | json | bundle | invoke | sockets) "section_$section" ;;
    *) echo "unknown section: $section" >&2; exit 1 ;;
  esac
done
echo "load average after:  $(cut -d' ' -f1-3 /proc/loadavg)"
echo
python3 - "$rows" <<'PY'
import sys
rows = [line.rstrip("\n").split("\t") for line in open(sys.argv[1]) if line.strip()]
head = ["path", "ours", "peer", "ratio"]
width = [max(len(r[i]) for r in rows + [head]) for i in range(4)]
line = lambda r: "| " + " | ".join(c.ljust(width[i]) for i, c in enumerate(r)) + " |"
print(line(head))
print("|" + "|".join("-" * (w + 2) for w in width) + "|")
for r in rows: print(line(r))
PY
