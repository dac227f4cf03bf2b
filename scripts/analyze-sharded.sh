#!/usr/bin/env bash
# Runs one analysis (or one 期待値 pass) as shards with GNU parallel, on this machine or on
# others over ssh, and prints the figures of the whole. Shard s plays runs A_s .. A_s + n_s - 1
# of the same stream layout (--first-run), so the result is that of one command over all runs.
#
#   scripts/analyze-sharded.sh [--ev] --games 8000 --runs 100000 --setting all [--seed K]
#       [--shards M] [--sshlogin LOGINS] [--tool PATH] [--out DIR] [--tables]
#       [--quit Y1,Y2,...] [--from bonus|reset] [--exchange M]
#
#   --ev             shard zoruravuv-sim ev (期待値) instead of analyze: each shard writes its
#                    exact sums (sums-NNNN.tsv and its .zones), ev-merge adds them into sums.tsv
#                    and prints the tables of the whole pass
#   --quit, --from, --exchange   ev's options, passed to it as they are (with --ev only)
#   --runs N         runs of the whole analysis: a decimal integer (leading zeros are decimal,
#                    010 is ten; the tool's hexadecimal forms are refused here)
#   --shards M       number of pieces, a decimal integer (default: 4 per core of this machine;
#                    at most --runs)
#   --sshlogin L     GNU parallel's --sshlogin list ("8/alice@node1,node2", ":" is this machine);
#                    zoruravuv-sim must be installed at the same path there (see --tool)
#   --tool PATH      zoruravuv-sim to run (default: build/cli/zoruravuv-sim, then PATH)
#   --out DIR        where the shards' files and the whole's (rows.tsv, or sums.tsv) go: a new or
#                    empty folder, so no earlier analysis mixes in (default: a new folder in /tmp)
#   --tables         also print the tab-separated tables
# --games, --setting and --seed are passed to the tool as they are and checked by it first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

usage() {
    sed -n '2,26p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

refuse() {
    echo "$1" >&2
    exit 2
}

# A count read as decimal digits only, from 1 to 2147483647 (the tool's largest integer).
decimal_count() {
    local name=$1 text=$2 digits
    case "$text" in
    '' | *[!0-9]*) refuse "$name は、1以上の10進の整数にしてください: '$text'" ;;
    esac
    digits=$(printf '%s' "$text" | sed 's/^0*//')
    if [ -z "$digits" ] || [ "${#digits}" -gt 10 ] || [ "$((10#$digits))" -gt 2147483647 ]; then
        refuse "$name は、1～2147483647の10進の整数にしてください: '$text'"
    fi
    echo "$((10#$digits))"
}

games="" runs="" setting="" seed="" shards="" sshlogin="" out="" tables="" ev=""
evOptions=() # --quit, --from and --exchange, as given
exchange=()
tool="$root/build/cli/zoruravuv-sim"
[ -x "$tool" ] || tool=$(command -v zoruravuv-sim || true)
while [ $# -gt 0 ]; do
    case "$1" in
    --tables)
        tables=--tables
        shift
        continue
        ;;
    --ev)
        ev=1
        shift
        continue
        ;;
    --games | --runs | --setting | --seed | --shards | --sshlogin | --tool | --out | --quit \
        | --from | --exchange)
        [ $# -ge 2 ] || refuse "$1 には値が必要です。"
        ;;
    *)
        echo "不明なオプションです: $1" >&2
        usage
        ;;
    esac
    case "$1" in
    --games) games=$2 ;;
    --runs) runs=$2 ;;
    --setting) setting=$2 ;;
    --seed) seed=$2 ;;
    --shards) shards=$2 ;;
    --sshlogin) sshlogin=$2 ;;
    --tool) tool=$2 ;;
    --out) out=$2 ;;
    --quit | --from) evOptions+=("$1" "$2") ;;
    --exchange) exchange=("$1" "$2") ;;
    esac
    shift 2
done
[ -n "$games" ] && [ -n "$runs" ] && [ -n "$setting" ] || usage
if [ -z "$ev" ] && [ $((${#evOptions[@]} + ${#exchange[@]})) -gt 0 ]; then
    refuse "--quit、--from、--exchange は、--ev と一緒に指定してください。"
fi
command=analyze
[ -z "$ev" ] || command=ev
[ -n "$tool" ] && [ -f "$tool" ] && [ -x "$tool" ] \
    || refuse "zoruravuv-sim が見つかりません (--tool): '$tool'"
# The shards run in the output folder: a relative path must still lead to the tool.
case "$tool" in
/*) ;;
*) tool="$PWD/$tool" ;;
esac
command -v parallel >/dev/null || refuse "GNU parallel が必要です。"
runs=$(decimal_count --runs "$runs")
shards=$(decimal_count --shards "${shards:-$((4 * $(nproc)))}")
[ "$shards" -le "$runs" ] || shards=$runs

# The tool checks the other inputs once, on the last run, before any shard starts, and says the
# seed it takes (the clock's, once for every shard, when none is given).
seedOption=()
[ -n "$seed" ] && seedOption=(--seed "$seed")
check=("$tool" "$command" --games "$games" --runs 1 --setting "$setting" "${seedOption[@]}"
    --first-run "$((runs - 1))")
[ -z "$ev" ] || check+=("${evOptions[@]}" "${exchange[@]}")
seed=$("${check[@]}" | sed -n 's/^シード://p')
[ -n "$seed" ] || exit 2

# A folder of this analysis alone: a new one, or one that holds nothing yet.
if [ -z "$out" ]; then
    out=$(mktemp -d /tmp/zoruravuv-shards.XXXXXX)
elif [ -e "$out" ] || [ -L "$out" ]; then
    [ -d "$out" ] || refuse "--out は、フォルダにしてください: '$out'"
    [ -z "$(ls -A "$out")" ] \
        || refuse "--out のフォルダ「$out」は空ではありません。前の分析の行ファイルが混ざらないよう、空のフォルダか新しい名前を指定してください。"
else
    mkdir -p "$out"
fi

# One line per shard: its file, first run and run count. The names sort in shard order.
width=${#shards}
[ "$width" -ge 4 ] || width=4
prefix=rows
[ -z "$ev" ] || prefix=sums
names=()
plan=""
for ((s = 0; s < shards; s++)); do
    first=$((s * runs / shards))
    next=$(((s + 1) * runs / shards))
    printf -v name "$prefix-%0${width}d.tsv" "$s"
    names+=("$name")
    plan+="$name $first $((next - first))"$'\n'
done

remote=()
if [ -n "$sshlogin" ]; then
    remote=(--sshlogin "$sshlogin" --return '{1}' --cleanup)
    [ -z "$ev" ] || remote+=(--return '{1}.zones')
fi
echo "シード:$seed  分割数:$shards  出力先:$out" >&2
shard=("$tool" "$command" --games "$games" --runs '{3}' --setting "$setting" --seed "$seed"
    --first-run '{2}' --threads 1)
if [ -z "$ev" ]; then
    shard+=(--rows '{1}')
else
    shard+=("${evOptions[@]}" --sums '{1}')
fi
# -q: every argument reaches the tool as it is, with no second shell expansion.
(cd "$out" && printf '%s' "$plan" | parallel -q --colsep ' ' --halt now,fail=1 "${remote[@]}" \
    "${shard[@]}" >/dev/null)

if [ -n "$ev" ]; then
    # The whole pass' sums: exactly this pass' shards, added by ev-merge, which checks that they
    # are pieces of one pass and prints its tables.
    paths=()
    for name in "${names[@]}"; do
        [ -f "$out/$name" ] || { echo "分割の合計ファイル「$out/$name」がありません。" >&2; exit 1; }
        paths+=("$out/$name")
    done
    echo "シード:$seed"
    exec "$tool" ev-merge "${paths[@]}" "${exchange[@]}" $tables --sums "$out/sums.tsv"
fi

# The whole analysis' row file: exactly this analysis' shards, in run order, the header once.
for name in "${names[@]}"; do
    [ -f "$out/$name" ] || { echo "分割の行ファイル「$out/$name」がありません。" >&2; exit 1; }
done
{
    head -n 1 "$out/${names[0]}"
    for name in "${names[@]}"; do tail -n +2 "$out/$name"; done
} >"$out/rows.tsv"
echo "シード:$seed"
"$tool" summarize "$out/rows.tsv" $tables
