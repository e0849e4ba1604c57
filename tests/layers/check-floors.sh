#!/usr/bin/env bash
# Keeps the folders on their floors. Every #include "..." line of the platform and of the
# product is read; a file may include headers of its own layer and of layers on lower floors,
# never of another layer on its own floor or above. So no two folders can need each other.
#
#   check-floors.sh [source root]      (default: the tree this script lives in)
#
# Exits 0 when every include keeps the order, 1 (after naming each offending line) otherwise.
# docs/architecture.md explains the floors.
set -euo pipefail

root=${1:-"$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"}

# The declared order. A path (folder or file; the longest one that matches a file wins), the
# layer it belongs to, and the layer's floor: 1 is the lowest.
LAYERS='
platform/core       platform/core     1
platform/gdi        platform/gdi      2
platform/backend    platform/backend  2
platform/session    platform/session  2
platform/ui         platform/ui       3
platform/Win.h      platform/ui       3   # the one include of core, gdi and ui together
platform/fw         platform/fw       4
mlib                mlib              5
caltime             caltime           5
resources           resources         5
settings            settings          6
drawing             drawing           6
controls            controls          7
saver               saver             7
watch               watch             8
setup               setup             8
about               about             8
app                 app               9
tools               tools             10
'

# Includes that go against the order and are known: "including file -> included header", one a
# line. Empty: every include keeps to the order.
EXCEPTIONS='
'

cd "$root"
mapfile -t folders < <(sed -e 's/#.*//' <<<"$LAYERS" | awk 'NF { print $1 }')
mapfile -t files < <(find "${folders[@]}" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.c' \) \
    2>/dev/null | sort)
if ((${#files[@]} == 0)); then
    echo "check-floors: no sources found under $root" >&2
    exit 1
fi

grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "${files[@]}" |
    awk -v layers="$LAYERS" -v exceptions="$EXCEPTIONS" '
    BEGIN {
        n = split(layers, rows, "\n")
        for (i = 1; i <= n; ++i) {
            sub(/#.*/, "", rows[i])
            if (split(rows[i], f, " ") == 3) {
                layer[f[1]] = f[2]
                floor[f[2]] = f[3]
            }
        }
        n = split(exceptions, rows, "\n")
        for (i = 1; i <= n; ++i)
            if (split(rows[i], f, " -> ") == 2)
                known[f[1] " -> " f[2]] = 1
        bad = 0
    }
    # The layer of a path: that of the longest table path equal to it or holding it; "" when
    # none does (a header beside the includer, named without its folder).
    function layerOf(path,    best, p) {
        best = ""
        for (p in layer)
            if ((path == p || index(path, p "/") == 1) && length(p) > length(best))
                best = p
        return best == "" ? "" : layer[best]
    }
    {
        # file:line:text
        file = $0; sub(/:.*/, "", file)
        rest = substr($0, length(file) + 2)
        line = rest; sub(/:.*/, "", line)
        header = rest; sub(/^[^"]*"/, "", header); sub(/".*/, "", header)
        to = layerOf(header)
        if (to == "")
            next
        from = layerOf(file)
        if (to == from || floor[to] + 0 < floor[from] + 0)
            next
        if ((file " -> " header) in known) {
            used[file " -> " header] = 1
            next
        }
        printf "%s:%s: includes %s: %s (floor %d) may include only itself and lower floors, " \
               "and %s is on floor %d\n", file, line, header, from, floor[from], to, floor[to]
        bad = 1
    }
    END {
        for (k in known)
            if (!(k in used))
                printf "note: the known exception \"%s\" no longer occurs; remove it from the table\n", k
        if (bad)
            print "check-floors: includes against the folders\x27 order (table in tests/layers/check-floors.sh, see docs/architecture.md)"
        exit bad
    }'
