#!/bin/sh
# The first search of a fresh process: each search (part-number fragment,
# product-name word, broad group) through ap_Liste and as the bare statement
# it runs, every run in a new process; prints medians and ratios, and the
# resident memory after the search.
#
#   bench/first_search.sh [BENCH_SEARCH_BINARY] [RUNS]
#
# The database is BAYI_BENCH_DB (default /tmp/bayi_bench_1m.db), as for bench_search.
set -eu

bin=${1:-build/bin/bench_search}
runs=${2:-7}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# median of field $2 of the lines on stdin
median() {
    awk -v f="$1" '{ print $f }' | sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print 0 }'
}

printf '%-6s %8s %10s %10s %7s %14s\n' search rows 'ap_Liste' bare ratio 'RSS after, MB'
for kind in part name broad; do
    "$bin" --capture "$kind" >"$tmp/$kind.sql"
    : >"$tmp/$kind.proc"
    : >"$tmp/$kind.bare"
    i=0
    while [ "$i" -lt "$runs" ]; do
        "$bin" --first "$kind" >>"$tmp/$kind.proc"
        "$bin" --first-bare "$kind" "$tmp/$kind.sql" >>"$tmp/$kind.bare"
        i=$((i + 1))
    done
    proc=$(median 4 <"$tmp/$kind.proc")
    bare=$(median 4 <"$tmp/$kind.bare")
    rows=$(median 5 <"$tmp/$kind.proc")
    rss=$(median 6 <"$tmp/$kind.proc")
    ratio=$(awk -v a="$proc" -v b="$bare" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
    printf '%-6s %8s %7s ms %7s ms %6sx %14s\n' "$kind" "$rows" "$proc" "$bare" "$ratio" "$rss"
done
