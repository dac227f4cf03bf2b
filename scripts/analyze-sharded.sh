#!/usr/bin/env bash
# Runs one analysis as shards with GNU parallel, on this machine or on others over ssh, and
# prints the summary of the whole. Shard s plays runs A_s .. A_s + n_s - 1 of the same stream
# layout (zoruravuv-sim analyze --first-run), so the result is that of one analysis of all runs.
#
#   scripts/analyze-sharded.sh --games 8000 --runs 100000 --setting all [--seed K]
#       [--shards M] [--sshlogin LOGINS] [--tool PATH] [--out DIR] [--tables]
#
#   --shards M       number of pieces (default: 4 per core of this machine)
#   --sshlogin L     GNU parallel's --sshlogin list ("8/alice@node1,node2", ":" is this machine);
#                    zoruravuv-sim must be installed at the same path there (see --tool)
#   --tool PATH      zoruravuv-sim to run (default: build/cli/zoruravuv-sim, then PATH)
#   --out DIR        where the shards' row files and rows.tsv (all runs) go (default: a new
#                    folder under /tmp)
#   --tables         also print the tab-separated [分析結果] table
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

usage() {
    sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

games="" runs="" setting="" seed="" shards="" sshlogin="" out="" tables=""
tool="$root/build/cli/zoruravuv-sim"
[ -x "$tool" ] || tool=$(command -v zoruravuv-sim || true)
while [ $# -gt 0 ]; do
    case "$1" in
    --games) games=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --setting) setting=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --shards) shards=$2; shift 2 ;;
    --sshlogin) sshlogin=$2; shift 2 ;;
    --tool) tool=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --tables) tables=--tables; shift ;;
    *) usage ;;
    esac
done
[ -n "$games" ] && [ -n "$runs" ] && [ -n "$setting" ] || usage
[ -n "$tool" ] && [ -x "$tool" ] || { echo "zoruravuv-sim が見つかりません (--tool)。" >&2; exit 2; }
command -v parallel >/dev/null || { echo "GNU parallel が必要です。" >&2; exit 2; }
case "$runs" in '' | *[!0-9]*) echo "--runs は、1以上の整数にしてください。" >&2; exit 2 ;; esac
[ "$runs" -ge 1 ] || { echo "--runs は、1以上の整数にしてください。" >&2; exit 2; }
# One seed for every shard: the clock's, once, when none is given.
seed=${seed:-$(date +%s)}
shards=${shards:-$((4 * $(nproc)))}
[ "$shards" -le "$runs" ] || shards=$runs
out=${out:-$(mktemp -d /tmp/zoruravuv-shards.XXXXXX)}
mkdir -p "$out"

# Check the inputs once, on a single run, before any shard starts.
"$tool" analyze --games "$games" --runs 1 --setting "$setting" --seed "$seed" >/dev/null

# One line per shard: its number, first run and run count.
plan=$(for ((s = 0; s < shards; s++)); do
    first=$((s * runs / shards))
    next=$(((s + 1) * runs / shards))
    printf '%04d %d %d\n' "$s" "$first" "$((next - first))"
done)

remote=()
[ -n "$sshlogin" ] && remote=(--sshlogin "$sshlogin" --return 'rows-{1}.tsv' --cleanup)
echo "シード:$seed  分割数:$shards  行ファイル:$out" >&2
(cd "$out" && printf '%s\n' "$plan" | parallel --colsep ' ' --halt now,fail=1 "${remote[@]}" \
    "$tool" analyze --games "$games" --runs '{3}' --setting "'$setting'" --seed "$seed" \
    --first-run '{2}' --threads 1 --rows 'rows-{1}.tsv' '>' /dev/null)

# The whole analysis' row file: the shards in run order, the header once.
shopt -s nullglob
files=("$out"/rows-[0-9][0-9][0-9][0-9].tsv)
{ head -n 1 "${files[0]}"; for f in "${files[@]}"; do tail -n +2 "$f"; done; } >"$out/rows.tsv"
echo "シード:$seed"
"$tool" summarize "$out/rows.tsv" $tables
