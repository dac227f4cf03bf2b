/*
 * Entry point of the command-line tool. RunCli prints the combined usage for no arguments or a
 * help request, and holds a SignalScope while any command runs. It routes the analysis, expected,
 * estimate and exact commands to their own modules and handles run and show itself. Run checks the
 * same texts as the start check, then plays each requested run in blocks, streaming them into a
 * SimulationFileWriter and counting statistics only for the last run. Show reads a simulation file
 * within the available memory and prints its header, record count and results.
 */
#include "cli/cli.h"

#include "cli/analysis_commands.h"
#include "cli/estimate_command.h"
#include "cli/exact_command.h"
#include "cli/expected_commands.h"
#include "cli/interruption.h"
#include "cli/options.h"
#include "machine/slot.h"
#include "output/output_file.h"
#include "results/result_stats.h"
#include "results/results.h"
#include "simfile/simulation_file.h"
#include "simfile/simulation_file_writer.h"
#include "simulation/batch.h"
#include "simulation/memory_budget.h"
#include "simulation/simulation_run.h"
#include "simulation/start_check.h"

#include <cassert>
#include <charconv>
#include <cstdint>
#include <ctime>
#include <map>
#include <optional>
#include <set>
#include <string_view>

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFile = 1;
constexpr int kExitInput = 2;

// Usage lines and sections for run and show. The other commands' usages come from their modules
// and are appended after these.
constexpr std::string_view kRunLine
    = "  zoruravuv-sim run --games TEXT --setting TEXT [--runs TEXT] [--seed N] [--out PATH]\n";
constexpr std::string_view kShowLine = "  zoruravuv-sim show PATH [--tables] [--plays]\n";

constexpr std::string_view kRunSection = R"(
run     ウィンドウの「開始」と同じ検査で、Play数・設定・Sim回数を確認してから実行します。
  --games TEXT    Play数 (1以上の整数。「$C」「0x0C」などの16進表記も可)
  --setting TEXT  設定 (1～6、または ? で隠し設定を抽選)
  --runs TEXT     Sim回数 (既定 1)。2以上なら1本の乱数列を続けて連続実行します
  --seed N        乱数の種 (0～4294967295)。省略時は現在時刻 (秒)
  --out PATH      1回ならPATHへ保存し、複数回なら PATH の拡張子の前に
                  「設定_Play数_回番号」を挿入した名前で1回ずつ保存します。
                  デバイスやパイプ (/dev/null など) にはその場で書き込みます (1回のときだけ)
  書き込んだファイル名を1行ずつ出力し、最後の回の結果概要を出力します。
  Ctrl+C (SIGINT) や SIGTERM で中止すると、書き込み中の一時ファイルを消し、それまでに
  保存したファイルを残します。開始時に、中断された回が残した一時ファイルを消します。
)";

constexpr std::string_view kShowSection = R"(
show    シミュレーションファイル (*.hbx) を読み、設定・Play数・記録数と結果概要を出力します。
  --tables        ボーナス情報と4つの集計表をタブ区切りで出力します
  --plays         PLAY情報 (全ゲーム) をタブ区切りで出力します
)";

// Appended to the general usage and to run's and show's own help, but not to the analysis
// commands' help.
constexpr std::string_view kExitCodes = R"(
終了コード: 0 成功、1 ファイルや標準出力の読み書き・スレッドの開始に失敗、2 入力の誤り、
            130 Ctrl+C (SIGINT) で中止、143 SIGTERM で中止
)";

std::string Usage()
{
    return "使い方:\n" + std::string(kRunLine) + std::string(kShowLine) + "  zoruravuv-sim --help\n"
        + std::string(kRunSection) + std::string(kShowSection) + std::string(kExitCodes);
}

std::string CommandHelp(std::string_view line, std::string_view section)
{
    return "使い方:\n" + std::string(line) + std::string(section) + std::string(kExitCodes);
}

// Parses a decimal seed in the uint32_t range. from_chars refuses a sign on an unsigned type and
// any overflow. The ptr != end test refuses trailing text: for example, "12x" stops at 'x' and is
// refused.
std::optional<std::uint32_t> ParseSeed(const std::string& text)
{
    std::uint32_t seed = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, seed);
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return seed;
}

int Run(const Options& options, std::ostream& out, std::ostream& err)
{
    if (!options.positional.empty()) {
        err << "不明な引数です: " << options.positional.front() << "\n";
        return kExitInput;
    }
    // Returns the option's value, or the fallback when the option is absent. The pointer refers
    // into options and is valid as long as options is.
    const auto value = [&](const std::string& name, const char* fallback) -> const char* {
        const auto it = options.values.find(name);
        return it == options.values.end() ? fallback : it->second.c_str();
    };
    // --runs is optional and defaults to "1" below, but games and setting have no default.
    if (!options.values.count("--games") || !options.values.count("--setting")) {
        err << "--games と --setting を指定してください。\n";
        return kExitInput;
    }
    // Nothing of a run is kept in memory, so only the texts are checked.
    const auto checked
        = CheckStartTexts(value("--games", ""), value("--setting", ""), value("--runs", "1"));
    // CheckStartTexts yields either a rejection carrying its message or the parsed request.
    if (const auto* rejection = std::get_if<StartRejection>(&checked)) {
        err << rejection->message << "\n";
        return kExitInput;
    }
    const StartRequest request = std::get<StartRequest>(checked);

    // Without --seed, the current time in seconds, truncated to 32 bits, is the seed. Unlike
    // analyze, run does not print the seed it used.
    std::uint32_t seed = static_cast<std::uint32_t>(std::time(nullptr));
    if (options.values.count("--seed")) {
        const std::optional<std::uint32_t> parsed = ParseSeed(options.values.at("--seed"));
        if (!parsed) {
            err << "--seed は、0～4294967295の整数にしてください。\n";
            return kExitInput;
        }
        seed = *parsed;
    }

    const auto outPath = options.values.find("--out");
    const bool toFile = outPath != options.values.end();
    // A batch names its files after the path: a device or a pipe has no such names beside it.
    const bool inPlace = toFile && IsWrittenInPlace(outPath->second);
    // For example, --out /dev/null with --runs 2 is refused with status 2 before any file work.
    if (inPlace && request.runs > 1) {
        err << "Sim回数が2以上のときは、--out "
               "にデバイスやパイプではなくファイル名を指定してください"
               " (回ごとのファイル名をその名前から作ります)。\n";
        return kExitInput;
    }
    if (toFile) {
        // Done before the first run and only when writing files, so leftovers from an earlier
        // interrupted write do not sit beside the new files.
        for (const std::string& name : RemoveStaleSimulationTemporaries(outPath->second))
            err << "中断された回が残した一時ファイルを削除しました: " << name << "\n";
    }

    // Each run's games go to its file and its statistics block by block as they are played;
    // no history is kept. Only the last run's statistics are printed. A signal stops the run
    // at the next block and removes its temporary file; the files written before it stay.
    // A device or a pipe, which may hold the process in a write, is left to the signal.
    std::optional<StopOnSignal> stopOnSignal;
    if (!inPlace)
        stopOnSignal.emplace();
    // One Slot and one random source serve every run, so each run continues the sequence where the
    // previous one stopped instead of restarting from the seed.
    Slot slot { RandomSource(seed) };
    // Shared across runs but fed only during the last one, so the printed summary covers that run
    // alone.
    ResultStatsCounter counter;
    SimulationFileWriter writer;
    for (std::int32_t run = 1; run <= request.runs; ++run) {
        const bool last = run == request.runs;
        // BeginRun supplies this run's setting, which is drawn for `?`. That setting goes into the
        // header and into the batch file name.
        const RunHeader header { BeginRun(slot, request.setting), request.games };
        std::string path;
        if (toFile) {
            // A single run writes to --out itself. Several runs each get a name that BatchFileName
            // builds from the path, setting, games and run number, counting from 1.
            path = request.runs == 1
                ? outPath->second
                : BatchFileName(outPath->second, header.setting, header.normalGames, run);
            const FileResult opened = writer.Open(path, header);
            // A failed open exits 1, and files committed for earlier runs stay where they are.
            if (!opened.ok) {
                err << opened.message << "\n";
                return kExitFile;
            }
        }
        // A failed write ends the run at once; Commit reports it and keeps no file.
        int stopped = 0;
        // played is read only by the assert, hence [[maybe_unused]] for builds without assertions.
        [[maybe_unused]] const bool played
            = PlayGames(slot, request.games, GameBlockLayout::Records, [&](const GameBlock& games) {
                  if (last)
                      counter.Add(games);
                  // When Append fails, the callback returns before StopSignal is read, so stopped
                  // stays 0 and the run proceeds to Commit.
                  if (toFile && !writer.Append(games))
                      return false;
                  // The signal is polled once per block, so a stop takes effect at the next block
                  // boundary.
                  stopped = StopSignal();
                  return stopped == 0;
              });
        // Abandon drops the current temporary file. Committed runs remain, and run - 1 of them are
        // reported: a stop during run 3 of 5 reports 2 saved.
        if (stopped != 0) {
            writer.Abandon();
            err << "中止しました。";
            if (toFile)
                err << "保存した回は、Sim回数 " << request.runs << " のうち " << run - 1
                    << " 回です。";
            err << "\n";
            return StoppedStatus(stopped);
        }
        // The header written first holds what the machine reports at the end of the run.
        assert(!played
            || (slot.GetSetting() == header.setting && slot.normalGames == header.normalGames));
        // The file becomes final only at Commit, and its path is printed only after Commit
        // succeeds, so out lists only completed files.
        if (toFile) {
            const FileResult written = writer.Commit();
            if (!written.ok) {
                err << written.message << "\n";
                return kExitFile;
            }
            out << path << "\n";
        }
    }
    // Printed once after all runs; with --runs 3 it describes only run 3.
    out << SummaryText(counter.Stats()) << "\n";
    return kExitOk;
}

int Show(const Options& options, std::ostream& out, std::ostream& err)
{
    // Exactly one path is accepted; none, or more than one, is an input error.
    if (options.positional.size() != 1) {
        err << "ファイルを1つ指定してください。\n";
        return kExitInput;
    }
    const ReadFileResult read
        = ReadSimulationFile(options.positional.front(), MemoryBudget(SystemAvailableMemory()));
    if (!read.status.ok) {
        err << read.status.message << "\n";
        // A file that is not a simulation file is rejected input; the others failed to read.
        return read.failure == ReadFailure::kNotSimulationFile ? kExitInput : kExitFile;
    }
    out << "設定:" << read.header.setting << "\n";
    out << "Play数:" << read.header.normalGames << "\n";
    out << "記録数:" << read.history.size() << "\n";
    // A file cut short opens with the records it holds whole; the rest is named, not hidden.
    if (read.ignoredBytes > 0)
        err << IgnoredBytesText(read.ignoredBytes) << "\n";
    // --tables and --plays each add their tab-separated output after the summary, in that order,
    // and both may be given together.
    const Results results = ComputeResults(read.history);
    out << results.summary << "\n";
    if (options.flags.count("--tables"))
        WriteTablesTsv(out, results);
    if (options.flags.count("--plays"))
        WritePlayListTsv(out, read.history);
    return kExitOk;
}

} // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // With no command, the usage goes to err with status 2. An explicit help request prints it to
    // out with status 0.
    if (args.empty()) {
        err << Usage() << AnalysisUsage() << ExpectedUsage() << EstimateUsage() << ExactUsage();
        return kExitInput;
    }
    const std::string& command = args.front();
    if (command == "--help" || command == "-h" || command == "help") {
        out << Usage() << AnalysisUsage() << ExpectedUsage() << EstimateUsage() << ExactUsage();
        return kExitOk;
    }
    // Held for the rest of the command, so it covers every branch below, the delegated commands
    // included.
    const SignalScope signals;
    if (IsAnalysisCommand(command))
        return RunAnalysisCommand(args, out, err);
    if (IsExpectedCommand(command))
        return RunExpectedCommand(args, out, err);
    if (command == "estimate")
        return RunEstimateCommand(args, out, err);
    if (command == "exact")
        return RunExactCommand(args, out, err);
    Options options;
    if (command == "run") {
        if (!ParseOptions(
                args, { "--games", "--setting", "--runs", "--seed", "--out" }, {}, options, err))
            return kExitInput;
        if (options.help) {
            out << CommandHelp(kRunLine, kRunSection);
            return kExitOk;
        }
        return Run(options, out, err);
    }
    if (command == "show") {
        if (!ParseOptions(args, {}, { "--tables", "--plays" }, options, err))
            return kExitInput;
        if (options.help) {
            out << CommandHelp(kShowLine, kShowSection);
            return kExitOk;
        }
        return Show(options, out, err);
    }
    // An unknown command prints the error, a blank line and the full usage on err.
    err << "不明なコマンドです: " << command << "\n\n"
        << Usage() << AnalysisUsage() << ExpectedUsage() << EstimateUsage() << ExactUsage();
    return kExitInput;
}
