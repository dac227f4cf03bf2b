#include "cli/cli.h"

#include "cli/analysis_commands.h"
#include "cli/estimate_command.h"
#include "cli/expected_commands.h"
#include "cli/options.h"
#include "machine/slot.h"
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

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFile = 1;
constexpr int kExitInput = 2;

constexpr const char* kUsage = R"(使い方:
  zoruravuv-sim run --games TEXT --setting TEXT [--runs TEXT] [--seed N] [--out PATH]
  zoruravuv-sim show PATH [--tables] [--plays]
  zoruravuv-sim --help

run     ウィンドウの「開始」と同じ検査で、Play数・設定・Sim回数を確認してから実行します。
  --games TEXT    Play数 (1以上の整数。「$C」「0x0C」などの16進表記も可)
  --setting TEXT  設定 (1～6、または ? で隠し設定を抽選)
  --runs TEXT     Sim回数 (既定 1)。2以上なら1本の乱数列を続けて連続実行します
  --seed N        乱数の種 (0～4294967295)。省略時は現在時刻 (秒)
  --out PATH      1回ならPATHへ保存し、複数回なら PATH の拡張子の前に
                  「設定_Play数_回番号」を挿入した名前で1回ずつ保存します
  書き込んだファイル名を1行ずつ出力し、最後の回の結果概要を出力します。

show    シミュレーションファイル (*.hbx) を読み、設定・Play数・記録数と結果概要を出力します。
  --tables        ボーナス情報と4つの集計表をタブ区切りで出力します
  --plays         PLAY情報 (全ゲーム) をタブ区切りで出力します

終了コード: 0 成功、1 ファイルの読み書きに失敗、2 入力の誤り
)";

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
    const auto value = [&](const std::string& name, const char* fallback) -> const char* {
        const auto it = options.values.find(name);
        return it == options.values.end() ? fallback : it->second.c_str();
    };
    if (!options.values.count("--games") || !options.values.count("--setting")) {
        err << "--games と --setting を指定してください。\n";
        return kExitInput;
    }
    // Nothing of a run is kept in memory, so only the texts are checked.
    const auto checked
        = CheckStartTexts(value("--games", ""), value("--setting", ""), value("--runs", "1"));
    if (const auto* rejection = std::get_if<StartRejection>(&checked)) {
        err << rejection->message << "\n";
        return kExitInput;
    }
    const StartRequest request = std::get<StartRequest>(checked);

    std::uint32_t seed = static_cast<std::uint32_t>(std::time(nullptr));
    if (options.values.count("--seed")) {
        const std::optional<std::uint32_t> parsed = ParseSeed(options.values.at("--seed"));
        if (!parsed) {
            err << "--seed は、0～4294967295の整数にしてください。\n";
            return kExitInput;
        }
        seed = *parsed;
    }

    // Each run's games go to its file and its statistics block by block as they are played;
    // no history is kept. Only the last run's statistics are printed.
    Slot slot { RandomSource(seed) };
    const auto outPath = options.values.find("--out");
    ResultStatsCounter counter;
    SimulationFileWriter writer;
    const bool toFile = outPath != options.values.end();
    for (std::int32_t run = 1; run <= request.runs; ++run) {
        const bool last = run == request.runs;
        const RunHeader header { BeginRun(slot, request.setting), request.games };
        std::string path;
        if (toFile) {
            path = request.runs == 1
                ? outPath->second
                : BatchFileName(outPath->second, header.setting, header.normalGames, run);
            const FileResult opened = writer.Open(path, header);
            if (!opened.ok) {
                err << opened.message << "\n";
                return kExitFile;
            }
        }
        // A failed write ends the run at once; Commit reports it and keeps no file.
        [[maybe_unused]] const bool played
            = PlayGames(slot, request.games, GameBlockLayout::Records, [&](const GameBlock& games) {
                  if (last)
                      counter.Add(games);
                  return !toFile || writer.Append(games);
              });
        // The header written first holds what the machine reports at the end of the run.
        assert(!played
            || (slot.GetSetting() == header.setting && slot.normalGames == header.normalGames));
        if (toFile) {
            const FileResult written = writer.Commit();
            if (!written.ok) {
                err << written.message << "\n";
                return kExitFile;
            }
            out << path << "\n";
        }
    }
    out << SummaryText(counter.Stats()) << "\n";
    return kExitOk;
}

int Show(const Options& options, std::ostream& out, std::ostream& err)
{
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
    if (args.empty()) {
        err << kUsage << AnalysisUsage() << ExpectedUsage() << EstimateUsage();
        return kExitInput;
    }
    const std::string& command = args.front();
    if (command == "--help" || command == "-h" || command == "help") {
        out << kUsage << AnalysisUsage() << ExpectedUsage() << EstimateUsage();
        return kExitOk;
    }
    if (IsAnalysisCommand(command))
        return RunAnalysisCommand(args, out, err);
    if (IsExpectedCommand(command))
        return RunExpectedCommand(args, out, err);
    if (command == "estimate")
        return RunEstimateCommand(args, out, err);
    Options options;
    if (command == "run") {
        if (!ParseOptions(
                args, { "--games", "--setting", "--runs", "--seed", "--out" }, {}, options, err))
            return kExitInput;
        return Run(options, out, err);
    }
    if (command == "show") {
        if (!ParseOptions(args, {}, { "--tables", "--plays" }, options, err))
            return kExitInput;
        return Show(options, out, err);
    }
    err << "不明なコマンドです: " << command << "\n\n"
        << kUsage << AnalysisUsage() << ExpectedUsage() << EstimateUsage();
    return kExitInput;
}
