#!/bin/sh
# Checks that the host's folders depend one way only: a file may include headers of its own folder
# and of folders below it, never of a folder above or of another folder on its own level. Prints
# every offending include and fails when there is one. Tests and benchmarks may include anything.
set -eu
cd "$(dirname "$0")/.."

# The folders from the bottom up, one level a line.
levels='platform
core
boot/services
content net
scripthost
listeners
adaptors
bridges
boot
app tools'

grep -rHo --include='*.cpp' --include='*.h' '^#include "[^"]*"' platform core content net scripthost listeners adaptors \
    bridges boot app tools |
    awk -v levels="$levels" '
        BEGIN {
            n = split(levels, lines, "\n")
            for (i = 1; i <= n; i++) { m = split(lines[i], names, " "); for (j = 1; j <= m; j++) level[names[j]] = i }
        }
        function folder(path,  parts) {
            if (path ~ /^boot\/services\//) return "boot/services"
            split(path, parts, "/")
            return parts[1]
        }
        {
            file = $0; sub(/:.*/, "", file)
            included = $0; sub(/^[^"]*"/, "", included); sub(/"$/, "", included)
            from = folder(file); to = folder(included)
            if (!(to in level) || to == from) next
            if (level[to] >= level[from]) { print file " includes " included " (" from " may not depend on " to ")"; bad = 1 }
        }
        END { exit bad }'
