#!/usr/bin/env bash
# Tests of scripts/analyze-sharded.sh against the tool: each case runs the script over a small
# analysis in a fresh folder and checks its status, its messages and the summary it prints.
#   analyze-sharded-test.sh TOOL [many]
# With "many", only the case of more than 10,000 shards runs (a process a shard: slow).
# Exits 77 (skipped) without GNU parallel.
set -uo pipefail
tool=$1
mode=${2:-}
script="$(cd "$(dirname "$0")" && pwd)/analyze-sharded.sh"
command -v parallel >/dev/null || { echo "GNU parallel is not installed: skipped"; exit 77; }
work=$(mktemp -d /tmp/zoruravuv-sharded-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL [$case]: $1" >&2
    failures=$((failures + 1))
}

# Runs the script; its status in $status, its outputs in $work/out and $work/err.
sharded() {
    "$script" --tool "$tool" "$@" >"$work/out" 2>"$work/err"
    status=$?
}

expect_status() {
    [ "$status" -eq "$1" ] || fail "status $status, expected $1; stderr: $(cat "$work/err")"
}

expect_err() {
    grep -qF -- "$1" "$work/err" || fail "stderr lacks '$1': $(cat "$work/err")"
}

# The runs and games columns of the [分析結果] row of group $1, as "runs games".
runs_and_games() {
    awk -F '\t' -v group="$1" '/^\[分析結果\]/ { table = 1; next }
        table && $1 == group { print $2, $3 }' "$work/out"
}

if [ "$mode" = many ]; then
    case="more than 10,000 shards"
    sharded --games 1 --runs 10003 --shards 10003 --setting 6 --seed 3 --tables \
        --out "$work/many"
    expect_status 0
    [ "$(runs_and_games 6)" = "10003 10003" ] || fail "summary of $(runs_and_games 6)"
    [ "$(ls "$work/many" | grep -c '^rows-[0-9]*\.tsv$')" -eq 10003 ] || fail "shard files"
    [ "$(ls "$work/many" | head -n 1)" = rows-00000.tsv ] || fail "names: $(ls "$work/many" | head -n 1)"
    exit $((failures > 0))
fi

case="the shards add up to the whole analysis"
sharded --games 300 --runs 10 --shards 3 --setting all --seed 5 --tables --out "$work/pieces"
expect_status 0
"$tool" analyze --games 300 --runs 10 --setting all --seed 5 --tables >"$work/whole"
# The script prints the seed, then what summarize prints: the whole analysis' summary.
[ "$(head -n 1 "$work/out")" = "シード:5" ] || fail "first line $(head -n 1 "$work/out")"
tail -n +2 "$work/out" >"$work/summary"
tail -c "$(wc -c <"$work/summary")" "$work/whole" | cmp -s - "$work/summary" || fail "summary differs"
[ "$(ls "$work/pieces")" = "$(printf 'rows-0000.tsv\nrows-0001.tsv\nrows-0002.tsv\nrows.tsv')" ] \
    || fail "files $(ls "$work/pieces")"

case="the shards of a 期待値 pass add up to one pass, to the last medal"
sharded --ev --games 500 --runs 30 --shards 3 --setting all --seed 4 --quit 0,32 --from reset \
    --exchange 5.6 --tables --out "$work/ev"
expect_status 0
"$tool" ev --games 500 --runs 30 --setting all --seed 4 --quit 0,32 --from reset --exchange 5.6 \
    --tables --sums "$work/ev-whole.tsv" >"$work/ev-whole"
cmp -s "$work/ev/sums.tsv" "$work/ev-whole.tsv" || fail "the merged sums differ from one pass"
# The tables, from the first setting's summary on, are the whole pass' tables.
sed -n '/^設定1 /,$p' "$work/out" >"$work/ev-tables"
sed -n '/^設定1 /,$p' "$work/ev-whole" | cmp -s - "$work/ev-tables" || fail "the tables differ"
[ -s "$work/ev-tables" ] || fail "no tables: $(cat "$work/out")"

case="a tool named by a relative path"
(cd "$(dirname "$tool")" && "$script" --tool "./$(basename "$tool")" --games 100 --runs 4 \
    --shards 2 --setting 6 --seed 1 --tables >"$work/out" 2>"$work/err")
status=$?
expect_status 0
[ "$(runs_and_games 6)" = "4 400" ] || fail "runs and games $(runs_and_games 6)"

case="a folder holding an earlier analysis is refused"
sharded --games 200 --runs 80 --shards 8 --setting 6 --seed 1 --out "$work/reused"
expect_status 0
sharded --games 100 --runs 40 --shards 4 --setting 6 --seed 2 --out "$work/reused"
expect_status 2
expect_err "空ではありません"
[ "$(ls "$work/reused" | wc -l)" -eq 9 ] || fail "the earlier files changed"
[ ! -s "$work/out" ] || fail "printed a summary: $(cat "$work/out")"

case="runs with leading zeros are decimal"
sharded --games 100 --runs 010 --shards 3 --setting 6 --seed 1 --tables
expect_status 0
[ "$(runs_and_games 6)" = "10 1000" ] || fail "runs and games $(runs_and_games 6)"

case="a value is not expanded a second time"
# The tool reads "$64" as hexadecimal 100; a shell would read it as its 64th argument.
sharded --games '$64' --runs 6 --shards 2 --setting 6 --seed 1 --tables
expect_status 0
[ "$(runs_and_games 6)" = "6 600" ] || fail "runs and games $(runs_and_games 6)"

case="a tool whose path holds a space"
mkdir -p "$work/my tools"
cp "$tool" "$work/my tools/zoruravuv-sim"
"$script" --tool "$work/my tools/zoruravuv-sim" --games 100 --runs 4 --shards 2 --setting 6 \
    --seed 1 --tables >"$work/out" 2>"$work/err"
status=$?
expect_status 0
[ "$(runs_and_games 6)" = "4 400" ] || fail "runs and games $(runs_and_games 6)"

case="a failed shard ends the script without a summary"
cat >"$work/failing-tool" <<FAILING
#!/usr/bin/env bash
# The tool, except that the shard starting at run 5 fails.
for arg in "\$@"; do [ "\$previous" = --first-run ] && [ "\$arg" = 5 ] && exit 1; previous=\$arg; done
exec "$tool" "\$@"
FAILING
chmod +x "$work/failing-tool"
"$script" --tool "$work/failing-tool" --games 100 --runs 10 --shards 2 --setting 6 --seed 1 \
    --out "$work/failed" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -ne 0 ] || fail "status 0"
[ ! -e "$work/failed/rows.tsv" ] || fail "merged the rows of a failed analysis"
grep -q "回数" "$work/out" && fail "printed a summary"

# Options refused as the tool refuses them: status 2, a clear message, nothing run.
refused() {
    case=$1
    local message=$2
    shift 2
    sharded --out "$work/refused" "$@"
    expect_status 2
    expect_err "$message"
    [ ! -e "$work/refused" ] || fail "made the folder"
    [ ! -s "$work/out" ] || fail "printed: $(cat "$work/out")"
}
ok=(--games 100 --setting 6)
refused "--shards 0" "--shards は、1～2147483647の10進の整数" "${ok[@]}" --runs 10 --shards 0
refused "--shards -2" "--shards は、1以上の10進の整数" "${ok[@]}" --runs 10 --shards -2
refused "--shards abc" "--shards は、1以上の10進の整数" "${ok[@]}" --runs 10 --shards abc
refused "--runs in hexadecimal" "--runs は、1以上の10進の整数" "${ok[@]}" --runs 0x10
refused "--runs beyond 32 bits" "--runs は、1～2147483647" "${ok[@]}" --runs 99999999999
refused "--runs without its value" "--runs には値が必要です。" "${ok[@]}" --runs
refused "--games refused by the tool" "Play数は、1以上" --games 0 --setting 6 --runs 10
refused "--seed refused by the tool" "--seed は、0～4294967295" "${ok[@]}" --runs 10 --seed -1
refused "more runs than the stream layout has" "14,531,912以下" "${ok[@]}" --runs 14531914
refused "an unknown option" "不明なオプションです: --bogus" "${ok[@]}" --runs 10 --bogus
refused "an option of ev without --ev" "--ev と一緒に" "${ok[@]}" --runs 10 --quit 0
refused "a quit rule refused by ev" "ヤメ時" --ev "${ok[@]}" --runs 10 --quit 1921
refused "a tool that is not there" "zoruravuv-sim が見つかりません" "${ok[@]}" --runs 10 \
    --tool "$work/absent"

exit $((failures > 0))
