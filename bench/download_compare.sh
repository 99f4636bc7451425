#!/usr/bin/env bash
# The download rows of bench/compare.sh (group of small files, group of large files, one file in
# ranged parts; ours beside curl and aria2c).
exec "$(dirname "$0")/compare.sh" download
