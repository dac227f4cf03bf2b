/*
 * Implements the analyze, summarize and replay commands. RunAnalysisCommand parses each command's
 * own option set, prints that command's help when asked, and otherwise passes the Options to
 * Analyze, Summarize or Replay. Analyze checks the request and the --rows destination before any
 * work. It then plays the runs through PlayRunsCommand, writes the rows, and prints the heading
 * and the summary; an interrupted analysis still yields the completed runs and a stopped status.
 * Summarize rebuilds the same summary from row files through the shared WriteSummary. Replay
 * re-plays one run and writes its simulation file.
 */
#include "cli/analysis_commands.h"

#include "analysis/analysis.h"
#include "analysis/row_file.h"
#include "analysis/summary.h"
#include "analysis/summary_texts.h"
#include "cli/interruption.h"
#include "cli/options.h"
#include "cli/runs_command.h"
#include "output/output_file.h"
#include "output/system_error_text.h"
#include "results/result_stats.h"
#include "runs/replay.h"
#include "runs/runs_request.h"
#include "simfile/simulation_file.h"
#include "simfile/simulation_file_writer.h"
#include "simulation/integer_conversion.h"
#include "simulation/memory_budget.h"
#include "simulation/start_check.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <unistd.h>

namespace {

// Exit statuses handed back to RunCli. kExitInput is returned before anything is written.
// kExitFile covers a failed read or write and a failure to start threads.
constexpr int kExitOk = 0;
constexpr int kExitFile = 1;
constexpr int kExitInput = 2;
// Returned by Summarize when any row file came from an interrupted analysis. Analyze does not use
// it and takes its status from StoppedStatus instead.
constexpr int kExitInterrupted = 130;

// Each usage line and section is printed alone by CommandHelp for that command's --help, and all
// of them are joined into kUsage for the tool's general help.
constexpr std::string_view kAnalyzeLine
    = "  zoruravuv-sim analyze --games TEXT --runs TEXT --setting TEXT [--seed N] [--first-run "
      "TEXT]\n"
      "                        [--threads TEXT] [--rows PATH] [--tables]\n";
constexpr std::string_view kSummarizeLine = "  zoruravuv-sim summarize FILE... [--tables]\n";
constexpr std::string_view kReplayLine
    = "  zoruravuv-sim replay --seed N --run TEXT --games TEXT --setting TEXT --out PATH\n";

constexpr std::string_view kAnalyzeSection = R"(
analyze   多数の回を全コアで打ち、設定ごとと全体の機械割・差枚の分布・勝率・確率・最大ハマりを
          集計して出力します。回 i (0から) は、種で初期化した乱数列を一定の間隔 (約1.15×2^40 個)
          の i 倍だけ進めた位置から、新しい台で打ちます。回 0 はウィンドウの最初の回と同じです。
  --games TEXT      Play数 (1以上の整数)
  --runs TEXT       試行回数 (1以上の整数)
  --setting TEXT    1～6、? (回ごとに抽選)、all (全設定を同じ回の乱数列で)、
                    mix:w1,w2,w3,w4,w5,w6 (設定配分の重み。0以上、合計1以上)
  --seed N          乱数の種 (0～4294967295)。省略時は現在時刻 (秒)。使った種を出力します
  --first-run TEXT  最初の回の番号 (既定 0)。分割して回 A～A+試行回数-1 だけを打てます
  --threads TEXT    スレッド数 (1～256、既定: 全コア)。結果はスレッド数によらず同じです
  --rows PATH       1回1行の結果 (run setting games ...) をタブ区切りで保存します
  --tables          集計をタブ区切り ([分析結果]) でも出力します
  Ctrl+C (SIGINT) や SIGTERM で中止すると、そこまでに完了した回の集計を出力します (終了コード
  130 または 143)。--rows の既存のファイルはそのままで、完了した回の行は「名前.partial.拡張子」
  (使われていれば .partial-2 ...) に、中止の印を付けて保存します。
)";

constexpr std::string_view kSummarizeSection = R"(
summarize analyze --rows の行ファイルから、analyze と同じ集計を出力します。分割して打った
          行ファイルを並べて指定すると、全体を1度に打った場合と同じ集計になります。
          1つの分析の行にならないもの (Play数の違う行、重複した回、欠けた回、どの回にも
          ありえない値) は、ファイルと行か回の番号を示して受け付けません。中止した分析の
          行ファイルはそう示し、analyze と同じく終了コード 130 で終わります。
  --tables          集計をタブ区切りでも出力します
)";

constexpr std::string_view kReplaySection = R"(
replay    analyze の1回を記録付きで打ち直し、シミュレーションファイルに保存します。
  --run TEXT        回の番号。--seed、--games、--setting は analyze と同じものを指定します
                    (all の回は、その回の設定 1～6 を指定します)
  --out PATH        保存先 (*.hbx)
)";

// Built once at namespace scope so that AnalysisUsage can return a view into it that stays valid
// for the whole program.
const std::string kUsage = "\n分析コマンド:\n" + std::string(kAnalyzeLine)
    + std::string(kSummarizeLine) + std::string(kReplayLine) + std::string(kAnalyzeSection)
    + std::string(kSummarizeSection) + std::string(kReplaySection);

// Help for a single command: its usage line and its section, without the other commands' texts and
// without the exit-code section that cli.cpp appends to its own help.
std::string CommandHelp(std::string_view line, std::string_view section)
{
    return "使い方:\n" + std::string(line) + std::string(section);
}

// The summary as analyze and summarize print it.
void WriteSummary(std::ostream& out, const AnalysisSummary& summary, bool tables)
{
    out << AlignedSummaryText(summary);
    if (tables)
        WriteSummaryTsv(out, summary);
}

// The rows of an analysis into `path`: all of them, or those of an interrupted one under a
// name of their own (the file at `path` stays as it was). Whether the rows were written.
bool WriteAnalysisRows(const std::string& path, const AnalysisRequest& request,
    const AnalysisResult& result, std::ostream& err)
{
    // A complete analysis overwrites `path` with every row. A failure message goes to err, and the
    // caller turns false into exit status 1.
    if (!result.partial) {
        if (const auto failure = WriteRunRowFile(path, result.rows)) {
            err << *failure << "\n";
            return false;
        }
        return true;
    }
    // Counts whole runs from the rows gathered so far, since a run may contribute RowsPerRun rows.
    // For example, 14 rows at 3 rows per run give 4 complete runs; the integer division drops the
    // remainder.
    const auto complete = static_cast<std::int64_t>(result.rows.size()) / RowsPerRun(request.plan);
    const PartialRowFile written
        = WritePartialRunRowFile(path, result.rows, { request.firstRun, complete, request.runs });
    if (written.failure) {
        err << *written.failure << "\n";
        return false;
    }
    // A non-empty path names the separate file that received the partial rows. An empty path means
    // nothing was written, either because no run finished or because the writer chose not to
    // write. Each case gets its own message.
    if (!written.path.empty()) {
        err << "行ファイル「" << path << "」は書き換えていません。完了した " << complete
            << " 回の行は「" << written.path << "」に保存しました。\n";
    } else if (result.rows.empty()) {
        err << "完了した回がないので、行ファイルは書きませんでした。\n";
    } else {
        err << "中止したので、行の出力先「" << path << "」には書きませんでした。\n";
    }
    // Reaching this point counts as success even when nothing was written, so only a write failure
    // changes the exit status.
    return true;
}

int Analyze(const Options& options, std::ostream& out, std::ostream& err)
{
    // Positional arguments are refused before any option is read.
    if (RejectPositional(options, err))
        return kExitInput;
    AnalysisRequest request;
    if (!ReadRunsOptions(options, request, err))
        return kExitInput;
    // The request is checked against the memory available now, so the same command can be accepted
    // on one machine and refused on another.
    if (const auto refusal = CheckAnalysisRequest(request, SystemAvailableMemory())) {
        err << *refusal << "\n";
        return kExitInput;
    }
    // Where the rows go is checked before the work, not after it.
    const auto rowsPath = options.values.find("--rows");
    // Checking the path here means a missing folder, or a folder standing in the file's place,
    // fails with status 1 and an empty out before any run is played, rather than after the whole
    // analysis.
    if (rowsPath != options.values.end()) {
        if (const auto failure = CheckOutputPath(rowsPath->second)) {
            err << *failure << "\n";
            return kExitFile;
        }
    }

    // While the rows are written afterwards, a signal ends the process (and removes their
    // temporary file).
    AnalysisResult result;
    // PlayRunsCommand drives the threads and signal handling. The lambda stores the analysis into
    // `result`, which is captured by reference, so `result` is only meaningful after
    // PlayRunsCommand returns.
    const RunsStop stop = PlayRunsCommand(
        request, err, [&](RunsControl& control, const std::function<void()>& whileWaiting) {
            result = RunAnalysis(request, control, whileWaiting);
        });
    // Nothing is printed here when the threads could not start; only the status is chosen, and out
    // stays empty.
    if (stop.threadsFailed)
        return kExitFile;
    // The caught signal number, or 0 when none was caught. It is kept aside so the final status
    // can be chosen after the rows and the summary are written.
    const int stopped = stop.signal;

    // Stays true when --rows was not given, so an absent option never becomes a file failure.
    bool rowsWritten = true;
    if (rowsPath != options.values.end())
        rowsWritten = WriteAnalysisRows(rowsPath->second, request, result, err);

    // The heading is printed even for an interrupted analysis, so out always begins with the seed
    // and the request.
    WriteRunsHeading(out, request);
    if (result.partial) {
        // Uses the same rows-per-run division as WriteAnalysisRows, so the printed count and the
        // err message agree.
        out << "中止しました。完了した "
            << result.rows.size() / static_cast<std::size_t>(RowsPerRun(request.plan)) << " 回 (回 "
            << request.firstRun << " から) の集計です。\n";
    }
    // With no completed run there is nothing to summarise, so only the heading and the
    // interruption note appear. Unlike Summarize, this call also passes result.band.
    if (!result.rows.empty())
        WriteSummary(
            out, SummarizeRuns(result.rows, &result.band), options.flags.contains("--tables"));
    // A row-file failure takes precedence over an interruption: the summary has already been
    // printed, but the status is 1.
    if (!rowsWritten)
        return kExitFile;
    if (result.partial)
        return StoppedStatus(stopped != 0 ? stopped : SIGINT);
    return kExitOk;
}

int Summarize(const Options& options, std::ostream& out, std::ostream& err)
{
    // Summarize reads only positional paths and requires at least one of them.
    if (options.positional.empty()) {
        err << "行ファイルを1つ以上指定してください。\n";
        return kExitInput;
    }
    RunRowFiles files;
    // Every file is read into the same RunRowFiles, in the order given, and the first failure ends
    // the command. An unreadable path (a folder, a device or a missing file) gives 1; malformed
    // content gives 2.
    for (const std::string& path : options.positional) {
        if (const auto failure = ReadRunRowFile(path, files)) {
            err << failure->message << "\n";
            return failure->unreadable ? kExitFile : kExitInput;
        }
    }
    // Files that hold only a header leave no rows, and they are refused here rather than
    // summarised as zero runs.
    if (files.rows.empty()) {
        err << "行ファイルに、回の行がありません。\n";
        return kExitInput;
    }
    // Checks all files together: mismatched Play counts, duplicated runs, gaps in run numbers and
    // impossible values are refused. This is why pieces given in any order summarise exactly like
    // the whole.
    if (const auto refusal = CheckRowsOfOneAnalysis(files)) {
        err << *refusal << "\n";
        return kExitInput;
    }
    // Rows of an interrupted analysis are summarised as that analysis summarised them, and
    // said to be.
    bool partial = false;
    for (const RowFileInfo& file : files.files) {
        if (!file.partial)
            continue;
        partial = true;
        // The note goes to both streams: on out so the summary is not taken as complete, and on
        // err so it is still seen when out is redirected.
        const std::string note = "中止した分析の行ファイルです: 「" + file.name + "」 (回 "
            + std::to_string(file.partial->firstRun) + " から、試行回数 "
            + std::to_string(file.partial->requestedRuns) + " のうち完了した "
            + std::to_string(file.partial->completeRuns) + " 回)。\n";
        out << note;
        err << note;
    }
    WriteSummary(out, SummarizeRuns(files.rows), options.flags.contains("--tables"));
    // Any partial file makes the whole summary end with 130, the status an analyze stopped by
    // Ctrl+C returns.
    return partial ? kExitInterrupted : kExitOk;
}

int Replay(const Options& options, std::ostream& out, std::ostream& err)
{
    if (RejectPositional(options, err))
        return kExitInput;
    // All five options are required, and the message names all of them rather than the first one
    // missing.
    for (const char* name : { "--seed", "--run", "--games", "--setting", "--out" }) {
        if (!options.values.contains(name)) {
            err << "--seed、--run、--games、--setting と --out を指定してください。\n";
            return kExitInput;
        }
    }
    const auto seed = SeedOption(options, err);
    if (!seed)
        return kExitInput;
    const auto run = IntegerOption(options, "--run", 0, err);
    if (!run)
        return kExitInput;
    // IntegerOption only parses the number; the 0..kMaxRunIndex range is enforced here.
    if (*run < 0 || *run > kMaxRunIndex) {
        err << "回の番号は、0～" << kMaxRunIndex << "にしてください。\n";
        return kExitInput;
    }
    const auto games = IntegerOption(options, "--games", 0, err);
    if (!games)
        return kExitInput;
    if (*games < 1) {
        err << kPlayNumBelowOneMessage << "\n";
        return kExitInput;
    }
    // Returns a variant holding either the parsed plan or an error message.
    const auto parsed = ParseSettingPlan(options.values.at("--setting"));
    if (const auto* message = std::get_if<std::string>(&parsed)) {
        err << *message << "\n";
        return kExitInput;
    }
    const SettingPlan plan = std::get<SettingPlan>(parsed);
    // An `all` analysis plays every setting on the same run's random sequence, so a single replay
    // must be told which of settings 1 to 6 to play.
    if (plan.kind == SettingPlan::Kind::All) {
        err << "全設定 (all) の回は、その回の設定 (1～6) を --setting に指定してください。\n";
        return kExitInput;
    }
    // Only a fixed setting is known in advance and passed to the memory budget; for `?` and mix
    // plans it stays empty.
    const std::optional<std::int32_t> fixedSetting = plan.kind == SettingPlan::Kind::Fixed
        ? std::optional<std::int32_t>(plan.setting)
        : std::nullopt;
    // The replayed run's history is held, and written, not shown.
    const std::int32_t maxGames = MemoryBudget(SystemAvailableMemory()).MaxBatchGames(fixedSetting);
    // Checked before the replay, so an oversized request fails with status 2 instead of exhausting
    // memory partway through the run.
    if (*games > maxGames) {
        err << TooLargeMessage(maxGames) << "\n";
        return kExitInput;
    }

    const std::string& path = options.values.at("--out");
    // Leftover temporaries beside `path` from an interrupted write are removed, and each one is
    // named on err, before the new file is written.
    for (const std::string& name : RemoveStaleSimulationTemporaries(path))
        err << "中断された回が残した一時ファイルを削除しました: " << name << "\n";
    // The replay depends only on the seed, the plan, the run index and the games. The test relies
    // on this when it compares the result with the analysis row for that run.
    const ReplayedRun replayed = ReplayRun(*seed, plan, *run, *games);
    const FileResult written = WriteSimulationFile(path, replayed.header, replayed.history);
    // A failed write is reported only on err; out stays empty, as the tests expect for an
    // unwritable folder.
    if (!written.ok) {
        err << written.message << "\n";
        return kExitFile;
    }
    // Prints the path first, then the setting actually played (the drawn one for `?` or mix
    // plans), then the result summary.
    out << path << "\n";
    out << "設定:" << replayed.header.setting << "\n";
    out << SummaryText(ComputeResultStats(replayed.history)) << "\n";
    return kExitOk;
}

} // namespace

bool IsAnalysisCommand(std::string_view command)
{
    // Lets RunCli send these three names here before it tries its own commands.
    return command == "analyze" || command == "summarize" || command == "replay";
}

int RunAnalysisCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // args is never empty here, because RunCli returns before routing when it is.
    const std::string& command = args.at(0);
    Options options;
    if (command == "analyze") {
        // Value options and flags are passed to ParseOptions separately. Any option outside these
        // lists makes ParseOptions fail, giving status 2 before any command work.
        if (!ParseOptions(args,
                { "--games", "--runs", "--setting", "--seed", "--first-run", "--threads",
                    "--rows" },
                { "--tables" }, options, err))
            return kExitInput;
        if (options.help) {
            out << CommandHelp(kAnalyzeLine, kAnalyzeSection);
            return kExitOk;
        }
        return Analyze(options, out, err);
    }
    if (command == "summarize") {
        if (!ParseOptions(args, {}, { "--tables" }, options, err))
            return kExitInput;
        if (options.help) {
            out << CommandHelp(kSummarizeLine, kSummarizeSection);
            return kExitOk;
        }
        return Summarize(options, out, err);
    }
    // Anything that reaches this point is replay, since IsAnalysisCommand admits only the three
    // names.
    if (!ParseOptions(
            args, { "--seed", "--run", "--games", "--setting", "--out" }, {}, options, err))
        return kExitInput;
    if (options.help) {
        out << CommandHelp(kReplayLine, kReplaySection);
        return kExitOk;
    }
    return Replay(options, out, err);
}

// The view refers to the namespace-scope kUsage, so it stays valid for the life of the program.
std::string_view AnalysisUsage() { return kUsage; }
