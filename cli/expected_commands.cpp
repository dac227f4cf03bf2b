/*
 * Parses and runs the ev and ev-merge commands. RunExpectedCommand parses the options each command
 * accepts, answers --help with the usage, and hands over to Ev or EvMerge. Ev reads the runs
 * options, the quit list, the entry stretches and the exchange rate. It then plays the pass under
 * PlayRunsCommand, writes the sums files when any run completed, and prints the heading and
 * figures. EvMerge adds each sums file and its optional .zones companion into one total, writes
 * that if asked, and prints the same figures under a heading that lists the passes.
 */
#include "cli/expected_commands.h"

#include "analysis/row_file.h"
#include "cli/interruption.h"
#include "cli/options.h"
#include "cli/runs_command.h"
#include "expected/expected_runs.h"
#include "expected/expected_texts.h"
#include "expected/sums_file.h"
#include "output/output_file.h"
#include "results/number_text.h"
#include "runs/runs_request.h"
#include "simulation/memory_budget.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <unistd.h>

namespace {

// Exit statuses: 0 for success, 1 when a file could not be read or written or the worker threads
// failed, and 2 for input rejected before any file is written.
constexpr int kExitOk = 0;
constexpr int kExitFile = 1;
constexpr int kExitInput = 2;

// --help prints this with its leading newline dropped, and ExpectedUsage returns it whole for the
// tool's help.
constexpr std::string_view kUsage = R"(
期待値コマンド:
  zoruravuv-sim ev --games TEXT --runs TEXT --setting TEXT [--seed N] [--first-run TEXT]
                   [--threads TEXT] [--quit Y1,Y2,...] [--from bonus|reset] [--exchange M]
                   [--sums PATH] [--tables]
  zoruravuv-sim ev-merge FILE... [--exchange M] [--sums PATH] [--tables]

ev        ボーナス後 g ゲーム (g = 0～1920) の台に座って打ち始め、ヤメ時のルールでやめたときの
          期待値 (1回あたりの差枚) を、analyze と同じ回 (同じ種・同じ回番号の台) で集計します。
          ヤメ時 Y: 座ってから、当たったボーナスを最後まで消化し、その後ボーナス終了から Y ゲーム
          を当たりなしで回した時点でやめます (Y ゲーム目で当たればそのボーナスも消化して続行)。
          Y = 0 はボーナス終了と同時にやめます (1G連のストックは次の人に残ります)。
  --games TEXT      Play数: 通常ゲーム数がこれに届く前に座れた分を数えます。座った分は、Play数を
                    過ぎてもやめるまで打ちます
  --runs TEXT       試行回数
  --setting TEXT    1～6、?、all、mix:w1,...,w6 (analyze と同じ)
  --seed N          乱数の種 (0～4294967295)。省略時は現在時刻 (秒)。使った種を出力します
  --first-run TEXT  最初の回の番号 (既定 0)
  --threads TEXT    スレッド数 (既定: 全コア)。結果はスレッド数によらず同じです
  --quit Y1,Y2,...  比べるヤメ時 (0～1920。既定 0,1,32,193)
  --from WORD       bonus (既定): ボーナス後の区間に座ります (営業中の台)。
                    reset: 朝一 (リセット直後) の最初の区間にだけ座ります
  --exchange M      交換率: 100円あたりの枚数 (既定 5 = 等価。5.6、6 など)。円は持ちメダルで
                    打つとみなした 差枚 × 100 / M です
  --sums PATH       正確な合計をタブ区切りで保存します (設定・ヤメ時・g ごとの1行)。ゾーンの数と
                    回の範囲は PATH.zones に保存します
  --tables          [期待値] [ゾーン] [ヤメ時] [狙い目] の表をタブ区切りでも出力します
  Ctrl+C で中止すると、そこまでに完了した回の集計を出力します (終了コード 130)。

ev-merge  ev --sums で分けて保存した合計を足し合わせ、全部の回を1度に ev した場合と同じ集計を
          出力します。ヤメ時の一覧が異なるファイル、Play数・設定・--from が異なるファイル、同じ種
          の同じ回を含むファイルは合算しません。FILE.zones がないファイルがあると、ゾーンの表と
          回の重なりの確認を省きます。
  --exchange M      交換率 (ev と同じ)
  --sums PATH       合算した合計を保存します
  --tables          表をタブ区切りでも出力します
)";

// Shortest %g form of the rate, so the default 5.0 prints as 5 and 5.6 prints as 5.6.
std::string ExchangeText(double exchange)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", exchange);
    return buffer;
}

std::string_view StretchesLabel(EntryStretches stretches)
{
    return stretches == EntryStretches::FromReset ? "朝一 (reset)" : "ボーナス後 (bonus)";
}

// Gives kDefaultExchange when --exchange is absent. A parse failure prints ParseExchange's message
// and gives nullopt, which both commands turn into exit 2; the tests expect 0, negatives, nan, inf
// and a trailing space to be refused.
std::optional<double> ExchangeOption(const Options& options, std::ostream& err)
{
    const auto it = options.values.find("--exchange");
    if (it == options.values.end())
        return kDefaultExchange;
    const auto parsed = ParseExchange(it->second);
    if (const auto* message = std::get_if<std::string>(&parsed)) {
        err << *message << "\n";
        return std::nullopt;
    }
    return std::get<double>(parsed);
}

// Where the sums of a pass go: `path` for a whole pass. An interrupted pass never replaces a
// file with its shorter sums: they go under a name of their own (said on `err`), and nowhere
// when `path` is a device or pipe.
std::optional<std::string> PartialSumsPath(
    const std::string& path, const ExpectedValueResult& result, std::ostream& err)
{
    if (!result.partial)
        return path;
    if (IsWrittenInPlace(path)) {
        err << "中止したので、合計の出力先「" << path << "」には書きませんでした。\n";
        return std::nullopt;
    }
    // Tries choice 1, 2, ... until neither the candidate nor its zone file exists, so an earlier
    // partial pass is never overwritten; the tests expect sums.partial.tsv for sums.tsv.
    // symlink_status makes a dangling link count as taken.
    for (int choice = 1;; ++choice) {
        const std::string candidate = PartialRowFileName(path, choice);
        std::error_code error;
        if (std::filesystem::exists(std::filesystem::symlink_status(candidate, error))
            || std::filesystem::exists(
                std::filesystem::symlink_status(ZoneFilePath(candidate), error)))
            continue;
        err << "合計ファイル「" << path << "」は書き換えていません。完了した "
            << result.completeRuns << " 回の合計は「" << candidate << "」に保存しました。\n";
        return candidate;
    }
}

// withZones is always true for ev; for ev-merge it is total.described, which the usage text ties
// to every file having its zone file.
void WriteFigures(
    std::ostream& out, const ExpectedValueSums& sums, double exchange, bool tables, bool withZones)
{
    out << ExpectedSummaryText(sums, exchange);
    if (tables)
        WriteExpectedTables(out, sums, exchange, withZones);
}

// Every check comes before the pass, so rejected input leaves no file and no output. The sums are
// written before anything is printed, but a write failure is reported only after the figures,
// which still appear, and gives exit 1.
int Ev(const Options& options, std::ostream& out, std::ostream& err)
{
    // ev takes no file arguments, so a stray word such as extra is rejected.
    if (RejectPositional(options, err))
        return kExitInput;
    ExpectedValueRequest request;
    if (!ReadRunsOptions(options, request, err))
        return kExitInput;
    // An optional --quit replaces the request's default list; the tests expect 193,0,5 to end up
    // in the sums as 0,5,193.
    if (const auto it = options.values.find("--quit"); it != options.values.end()) {
        const auto quits = ParseQuitGames(it->second);
        if (const auto* message = std::get_if<std::string>(&quits)) {
            err << *message << "\n";
            return kExitInput;
        }
        request.quitGames = std::get<std::vector<std::int32_t>>(quits);
    }
    if (const auto it = options.values.find("--from"); it != options.values.end()) {
        const auto from = ParseEntryStretches(it->second);
        if (const auto* message = std::get_if<std::string>(&from)) {
            err << *message << "\n";
            return kExitInput;
        }
        request.stretches = std::get<EntryStretches>(from);
    }
    const auto exchange = ExchangeOption(options, err);
    if (!exchange)
        return kExitInput;
    // A refused request stops here, before any thread starts; the check is given the figure from
    // SystemAvailableMemory.
    if (const auto refusal = CheckExpectedValueRequest(request, SystemAvailableMemory())) {
        err << *refusal << "\n";
        return kExitInput;
    }

    // Filled by the callback given to PlayRunsCommand, which passes it the RunsControl and the
    // function to call while waiting.
    ExpectedValueResult result;
    const RunsStop stop = PlayRunsCommand(
        request, err, [&](RunsControl& control, const std::function<void()>& whileWaiting) {
            result = RunExpectedValue(request, control, whileWaiting);
        });
    // Failed worker threads end the command with exit 1 before any file or figure is written.
    if (stop.threadsFailed)
        return kExitFile;
    const int stopped = stop.signal;

    std::optional<std::string> sumsFailure;
    // No sums file is written when no run completed, so a stop before the first complete run
    // leaves any existing file as it was.
    if (const auto path = options.values.find("--sums");
        path != options.values.end() && result.completeRuns > 0) {
        // PartialSumsPath sends an interrupted pass to a fresh name or drops it. The single
        // PassRecord holds the request and its complete runs, for a later ev-merge to check.
        if (const auto written = PartialSumsPath(path->second, result, err))
            sumsFailure = WriteSumsFiles(*written, result.sums,
                std::vector<PassRecord> { PassRecordOf(request, result.completeRuns) });
    }

    WriteRunsHeading(out, request);
    out << "ヤメ時:" << QuitGamesText(request.quitGames)
        << "  座る区間:" << StretchesLabel(request.stretches)
        << "  交換率:" << ExchangeText(*exchange) << "枚/100円\n";
    // Example: a pass stopped after 37 complete runs that started at run 8 reports 37 runs from
    // run 8.
    if (result.partial) {
        out << "中止しました。完了した " << result.completeRuns << " 回 (回 " << request.firstRun
            << " から) の集計です。\n";
    }
    if (result.completeRuns > 0)
        WriteFigures(out, result.sums, *exchange, options.flags.contains("--tables"), true);
    if (sumsFailure) {
        err << *sumsFailure << "\n";
        return kExitFile;
    }
    // A partial result with no recorded signal still exits 130, the SIGINT status; SIGTERM gives
    // 143.
    if (result.partial)
        return StoppedStatus(stopped != 0 ? stopped : SIGINT);
    return kExitOk;
}

// Reads and adds every file before writing or printing, so an unreadable, damaged or refused file
// ends the command with nothing written and nothing printed. File order does not change the sums:
// the tests merge b before a and get the whole pass's file.
int EvMerge(const Options& options, std::ostream& out, std::ostream& err)
{
    if (options.positional.empty()) {
        err << "ev --sums の合計ファイルを1つ以上指定してください。\n";
        return kExitInput;
    }
    const auto exchange = ExchangeOption(options, err);
    if (!exchange)
        return kExitInput;
    SumsFileContent total;
    for (const std::string& path : options.positional) {
        SumsFileContent piece;
        {
            // Binary mode keeps the bytes exactly as written, with no newline translation.
            std::ifstream in(path, std::ios::binary);
            if (!in) {
                err << "ファイル「" << path << "」を開けませんでした。\n";
                return kExitFile;
            }
            if (const auto failure = ReadSumsTable(in, path, piece)) {
                err << *failure << "\n";
                return kExitFile;
            }
        }
        const std::string zonePath = ZoneFilePath(path);
        // A missing zone file only draws a warning, and the merge goes on without that piece's
        // zones.
        std::ifstream zones(zonePath, std::ios::binary);
        if (zones) {
            if (const auto failure = ReadZoneTable(zones, zonePath, piece)) {
                err << *failure << "\n";
                return kExitFile;
            }
        } else {
            err << "ファイル「" << zonePath
                << "」がないため、ゾーンの表と回の重なりの確認を省きます。\n";
        }
        // A refusal such as overlapping runs or a different quit list exits 2, as rejected input;
        // the read failures above exit 1.
        if (const auto refusal = AddSumsFile(total, piece, path)) {
            err << *refusal << "\n";
            return kExitInput;
        }
    }

    std::optional<std::string> sumsFailure;
    if (const auto path = options.values.find("--sums"); path != options.values.end()) {
        // Pass records go out only when total.described holds, otherwise nullopt; the tests then
        // expect no zone file beside the merged sums.
        sumsFailure = WriteSumsFiles(
            path->second, total.sums, total.described ? std::optional(total.passes) : std::nullopt);
    }

    out << "合算:" << options.positional.size() << "ファイル";
    if (total.described) {
        // Games, setting and stretches come from the first pass, since the usage text says files
        // that differ in these are not merged.
        const PassRecord& first = total.passes.front();
        std::int64_t runs = 0;
        // Total runs over all passes: pieces 10 to 14 and 15 to 21 give 5 + 7 = 12.
        for (const PassRecord& pass : total.passes)
            runs += pass.runs;
        out << "  Play数:" << first.games << "  試行回数:" << runs
            << "  設定:" << SettingPlanText(first.plan) << "\n";
        out << "回:";
        // Prints each pass as its seed and the range firstRun to firstRun + runs - 1, so firstRun
        // 15 with 7 runs prints 15～21, in the order the tests expect: the order the files were
        // given.
        for (const PassRecord& pass : total.passes) {
            out << "  種" << pass.seed << " の " << pass.firstRun << "～"
                << pass.firstRun + pass.runs - 1;
        }
        out << "\n";
        out << "ヤメ時:" << QuitGamesText(total.sums.quitGames)
            << "  座る区間:" << StretchesLabel(first.stretches);
    } else {
        // Without pass details the line ends after the file count, and the quit list starts a new
        // line.
        out << "\nヤメ時:" << QuitGamesText(total.sums.quitGames);
    }
    out << "  交換率:" << ExchangeText(*exchange) << "枚/100円\n";
    WriteFigures(out, total.sums, *exchange, options.flags.contains("--tables"), total.described);
    if (sumsFailure) {
        err << *sumsFailure << "\n";
        return kExitFile;
    }
    return kExitOk;
}

} // namespace

bool IsExpectedCommand(std::string_view command)
{
    return command == "ev" || command == "ev-merge";
}

int RunExpectedCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // Both commands accept --help and --tables. Only ev takes the run options, and the positional
    // arguments of ev-merge are its files.
    const std::string& command = args.at(0);
    Options options;
    if (command == "ev") {
        if (!ParseOptions(args,
                { "--games", "--runs", "--setting", "--seed", "--first-run", "--threads", "--quit",
                    "--from", "--exchange", "--sums" },
                { "--tables", "--help" }, options, err))
            return kExitInput;
    } else if (!ParseOptions(
                   args, { "--exchange", "--sums" }, { "--tables", "--help" }, options, err)) {
        return kExitInput;
    }
    if (options.flags.contains("--help")) {
        // substr(1) drops the raw string's leading newline, so the help starts with its heading
        // line.
        out << kUsage.substr(1);
        return kExitOk;
    }
    return command == "ev" ? Ev(options, out, err) : EvMerge(options, out, err);
}

std::string_view ExpectedUsage() { return kUsage; }
