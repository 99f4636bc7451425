#!/usr/bin/env bash
# Downloads the same nginx tree with the host (bench_download), with curl --parallel and with
# aria2c, in one run. The tree is generated in /tmp and is not kept in the repository.
#   bench/download_compare.sh [build dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
tree=${GAMEHOST_BENCH_TREE:-/tmp/gamehost-bench-tree}
work=$(mktemp -d /tmp/gamehost-bench-XXXXXX)
trap 'kill $(cat "$work/nginx.pid" 2>/dev/null) 2>/dev/null || true; rm -rf "$work"' EXIT

if [ ! -f "$tree/huge.bin" ]; then
  mkdir -p "$tree/big" "$tree/small"
  for i in $(seq -w 0 19); do head -c $((50 * 1048576)) /dev/urandom > "$tree/big/f$i"; done
  for i in $(seq -w 0 499); do head -c 65536 /dev/urandom > "$tree/small/s$i"; done
  head -c $((1024 * 1048576)) /dev/urandom > "$tree/huge.bin"
fi
chmod -R a+rX "$tree"

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
user=""; [ "$(id -u)" = 0 ] && user="user root;"
cat > "$work/nginx.conf" <<CONF
$user
worker_processes 4;
error_log $work/error.log;
pid $work/nginx.pid;
events { worker_connections 4096; }
http {
  access_log off; sendfile on; tcp_nopush on; keepalive_requests 100000;
  client_body_temp_path $work/body; proxy_temp_path $work/proxy; fastcgi_temp_path $work/fcgi;
  uwsgi_temp_path $work/uwsgi; scgi_temp_path $work/scgi;
  default_type application/octet-stream;
  server { listen 127.0.0.1:$port; root $tree; }
}
CONF
nginx -p "$work" -e "$work/error.log" -c "$work/nginx.conf"
for _ in $(seq 100); do curl -s -o /dev/null "http://127.0.0.1:$port/" && break || sleep 0.05; done
base="http://127.0.0.1:$port/"
out="$work/out"; mkdir -p "$out"

seconds() { local s=$(date +%s.%N); "$@" >/dev/null 2>&1; echo "$(date +%s.%N) - $s" | bc; }

urls_big=(); for i in $(seq -w 0 19); do urls_big+=("-o" "$out/f$i" "${base}big/f$i"); done
echo "20 x 50 MiB, 5 at a time:"
echo "  curl --parallel-max 5:  $(seconds curl -s --parallel --parallel-max 5 "${urls_big[@]}") s"
rm -f "$out"/f*
for i in $(seq -w 0 19); do echo "${base}big/f$i"; done > "$work/big.txt"
echo "  aria2c -j5:             $(seconds aria2c -q -j5 -x1 --allow-overwrite=true --auto-file-renaming=false -d "$out" -i "$work/big.txt") s"
rm -f "$out"/*

echo "1 GiB in 8 connections:"
echo "  aria2c -x8 -s8:         $(seconds aria2c -q -x8 -s8 -k1M --allow-overwrite=true --auto-file-renaming=false -d "$out" "${base}huge.bin") s"
rm -f "$out"/*

urls_small=(); for i in $(seq -w 0 499); do urls_small+=("-o" "$out/s$i" "${base}small/s$i"); done
echo "500 x 64 KiB, 5 at a time:"
echo "  curl --parallel-max 5:  $(seconds curl -s --parallel --parallel-max 5 "${urls_small[@]}") s"
rm -f "$out"/*

echo "host (bench_download):"
GAMEHOST_BENCH_URL="$base" GAMEHOST_BENCH_TREE="$tree" "$build/bench/bench_download"
