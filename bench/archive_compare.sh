#!/usr/bin/env bash
# Unpacks one ZIP of 2,000 files of 100 KiB each (half text, half noise; about 155 MB) with the
# host's ZIP.Unzip, `bsdtar -xf` and `unzip -q`, round by round in turn, each into a fresh folder,
# and prints the wall time of every run, the best of each tool and ours against bsdtar's.
#   bench/archive_compare.sh [ROUNDS]     (default 5; BUILD_DIR and WORK_DIR may be set)
# The archive is made once by `zip` from a tree that bench_archive writes, and kept in WORK_DIR.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
work=${WORK_DIR:-${TMPDIR:-/tmp}/gamehost-archive-compare}
rounds=${1:-5}
bench="$build/bench/bench_archive"
for tool in "$bench" bsdtar unzip zip; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (build the host, install libarchive-tools zip unzip)" >&2; exit 1; }
done

mkdir -p "$work"
zip_file="$work/mixed.zip"
if [ ! -f "$zip_file" ]; then
  rm -rf "$work/tree" && mkdir -p "$work/tree"
  "$bench" --make-tree "$work/tree"
  (cd "$work/tree" && zip -qr "$zip_file.part" . && mv "$zip_file.part" "$zip_file")
  rm -rf "$work/tree"
fi
echo "archive: $zip_file ($(stat -c %s "$zip_file") bytes, $(unzip -Z1 "$zip_file" | wc -l) entries)"
cat "$zip_file" >/dev/null  # every tool reads it from the page cache

now() { date +%s.%N; }
run() {  # tool name; prints the seconds one extraction took
  local out="$work/out-$1"
  rm -rf "$out" && mkdir -p "$out"
  local start end
  start=$(now)
  case "$1" in
    ours) "$bench" --unzip "$zip_file" "$out" ;;
    bsdtar) bsdtar -xf "$zip_file" -C "$out" ;;
    unzip) unzip -q "$zip_file" -d "$out" ;;
  esac
  end=$(now)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }'
}

tools=(ours bsdtar unzip)
declare -A best
for ((r = 1; r <= rounds; r++)); do
  line="round $r:"
  for tool in "${tools[@]}"; do
    t=$(run "$tool")
    line+=$(printf '  %s %.3f s' "$tool" "$t")
    if [ -z "${best[$tool]:-}" ] || awk -v t="$t" -v b="${best[$tool]}" 'BEGIN { exit !(t < b) }'; then
      best[$tool]=$t
    fi
  done
  echo "$line"
done
if ! diff -r "$work/out-ours" "$work/out-bsdtar" >/dev/null; then
  echo "ours and bsdtar unpacked different trees" >&2
  exit 1
fi
printf 'best:  ours %.3f s  bsdtar %.3f s  unzip %.3f s\n' "${best[ours]}" "${best[bsdtar]}" "${best[unzip]}"
awk -v o="${best[ours]}" -v b="${best[bsdtar]}" 'BEGIN { printf "ours / bsdtar = %.2f (goal: at most 1.10)\n", o / b }'
rm -rf "$work"/out-*
