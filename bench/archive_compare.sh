#!/usr/bin/env bash
# The ZIP rows of bench/compare.sh (ours beside bsdtar and unzip: wall, CPU, peak memory).
exec "$(dirname "$0")/compare.sh" archive
