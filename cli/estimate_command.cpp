#include "cli/estimate_command.h"

#include "cli/options.h"
#include "estimate/estimate_input.h"
#include "estimate/estimate_texts.h"
#include "estimate/setting_estimate.h"
#include "estimate/shipped_model.h"
#include "results/result_stats.h"
#include "simfile/simulation_file.h"
#include "simulation/memory_budget.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFile = 1;
constexpr int kExitInput = 2;

constexpr std::string_view kUsage = R"(
設定判別:
  zoruravuv-sim estimate --games TEXT --big TEXT --reg TEXT [--hazure TEXT]
                         [--prior w1,w2,w3,w4,w5,w6] [--tables]
  zoruravuv-sim estimate FILE [--prior w1,w2,w3,w4,w5,w6] [--tables]

estimate  ゲーム数・BIG回数・REG回数 (と数えていれば純ハズレ回数) から、設定1～6である確率、
          設定4以上・設定5以上である確率と、その確率で平均した機械割を出力します。確率は、
          この台を打った多数の回から作ったモデルによるものです。
  --games TEXT      ゲーム数 (通常ゲームの数。0以上の整数)
  --big TEXT        BIG回数
  --reg TEXT        REG回数
  --hazure TEXT     純ハズレ回数 (省略時は使いません)
  --prior LIST      設定配分の重み (6つ、カンマ区切り。既定 1,1,1,1,1,1)
  --tables          結果をタブ区切り ([設定判別]) でも出力します
  FILE              シミュレーションファイル (*.hbx) の通常ゲーム数・BIG回数・REG回数・
                    純ハズレ回数を使います
)";

} // namespace

std::string_view EstimateUsage() { return kUsage; }

int RunEstimateCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    Options options;
    if (!ParseOptions(args, { "--games", "--big", "--reg", "--hazure", "--prior" }, { "--tables" },
            options, err))
        return kExitInput;
    if (options.help) {
        out << "使い方:" << kUsage.substr(kUsage.find('\n', 1));
        return kExitOk;
    }
    const auto value = [&](const char* name) {
        const auto it = options.values.find(name);
        return it == options.values.end() ? std::string() : it->second;
    };
    EstimateTexts texts;
    texts.prior = value("--prior");
    if (options.values.contains("--prior") && texts.prior.empty()) {
        err << "--prior には、6つの重みをカンマ区切りで指定してください。\n";
        return kExitInput;
    }
    const bool countsGiven = options.values.contains("--games") || options.values.contains("--big")
        || options.values.contains("--reg") || options.values.contains("--hazure");
    if (options.positional.size() > 1) {
        err << "ファイルは1つだけ指定してください。\n";
        return kExitInput;
    }
    if (options.positional.size() == 1) {
        if (countsGiven) {
            err << "ファイルと --games・--big・--reg・--hazure は、同時には指定できません。\n";
            return kExitInput;
        }
        const ReadFileResult read
            = ReadSimulationFile(options.positional.front(), MemoryBudget(SystemAvailableMemory()));
        if (!read.status.ok) {
            err << read.status.message << "\n";
            return read.failure == ReadFailure::kNotSimulationFile ? kExitInput : kExitFile;
        }
        const ObservedCounts counts = CountsOfResults(ComputeResultStats(read.history));
        texts.games = std::to_string(counts.games);
        texts.big = std::to_string(counts.big);
        texts.reg = std::to_string(counts.reg);
        texts.hazure = std::to_string(counts.hazure);
    } else {
        if (!options.values.contains("--games") || !options.values.contains("--big")
            || !options.values.contains("--reg")) {
            err << "--games、--big と --reg (またはファイル) を指定してください。\n";
            return kExitInput;
        }
        texts.games = value("--games");
        texts.big = value("--big");
        texts.reg = value("--reg");
        texts.hazure = value("--hazure");
        if (options.values.contains("--hazure") && texts.hazure.empty()) {
            err << "純ハズレ回数: '' は整数ではありません\n";
            return kExitInput;
        }
    }
    const auto parsed = ParseEstimateTexts(texts);
    if (const auto* message = std::get_if<std::string>(&parsed)) {
        err << *message << "\n";
        return kExitInput;
    }
    const auto& input = std::get<EstimateInput>(parsed);
    const SettingEstimate estimate
        = EstimateSetting(ShippedSettingModel(), input.counts, input.prior);
    out << CountsText(input.counts) << "\n" << EstimateText(estimate);
    if (options.flags.contains("--tables"))
        WriteEstimateTsv(out, estimate);
    return kExitOk;
}
