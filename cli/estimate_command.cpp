/*
 * Runs the estimate command. It gathers bonus counts, typed or taken from a simulation file, and
 * scores them with EstimateSetting against ShippedSettingModel. With --history it instead builds a
 * BonusHistory, typed or from the file's bonuses, and scores it with EstimateSettingFromHistory.
 * RunEstimateCommand first takes --history, and with it --hazure, out of the arguments by hand,
 * because either may appear without a value. The rest goes to ParseOptions. ReadHistory checks how
 * the options combine and returns either a history or a message with its exit status.
 */
#include "cli/estimate_command.h"

#include "cli/options.h"
#include "estimate/bonus_history.h"
#include "estimate/estimate_input.h"
#include "estimate/estimate_texts.h"
#include "estimate/history_likelihood.h"
#include "estimate/setting_estimate.h"
#include "estimate/shipped_model.h"
#include "results/result_stats.h"
#include "simfile/simulation_file.h"
#include "simulation/integer_conversion.h"
#include "simulation/memory_budget.h"

#include <algorithm>
#include <optional>

namespace {

// Exit statuses: 1 when a file cannot be read, 2 for rejected input, which includes a file that is
// not a simulation file.
constexpr int kExitOk = 0;
constexpr int kExitFile = 1;
constexpr int kExitInput = 2;

constexpr std::string_view kUsage = R"(
設定判別:
  zoruravuv-sim estimate --games TEXT --big TEXT --reg TEXT [--hazure TEXT]
                         [--prior w1,w2,w3,w4,w5,w6] [--tables]
  zoruravuv-sim estimate --games TEXT --history TEXT [--hazure TEXT] [--from reset|middle]
                         [--prior w1,w2,w3,w4,w5,w6] [--tables]
  zoruravuv-sim estimate FILE [--history [--hazure]] [--prior w1,w2,w3,w4,w5,w6] [--tables]

estimate  ゲーム数・BIG回数・REG回数 (と数えていれば純ハズレ回数) から、設定1～6である確率、
          設定4以上・設定5以上である確率と、その確率で平均した機械割を出力します。確率は、
          この台を打った多数の回から作ったモデルによるものです。
          --history では、回数の代わりにデータカウンターのボーナス履歴 (各ボーナスの種類と
          その前のゲーム数、最後のボーナスからのゲーム数) を使い、この台の抽選どおりに
          正確に計算します。リセットから数えた履歴なら、数えた純ハズレ回数も一緒に使えます
          (--hazure)。
  --games TEXT      ゲーム数 (通常ゲームの数。0以上の整数)
  --big TEXT        BIG回数
  --reg TEXT        REG回数
  --hazure TEXT     純ハズレ回数 (省略時は使いません)。--history と一緒なら、数え始めから
                    の全ゲーム (最後のボーナスのあとも含む) の純ハズレ回数で、--from reset
                    のときだけ使えます
  --history TEXT    ボーナス履歴。古い順に、BIGは B<ゲーム数>、REGは R<ゲーム数> を
                    カンマ区切りで (例: B123,R45,B1,B310)。ゲーム数は、前のボーナス (または
                    数え始め) のあとから当たったゲームまでの通常ゲーム数 (1～1921)。
                    最後のボーナスからのゲーム数は、--games から履歴の合計を引いた数です
                    (0～1920)
  --from WHERE      履歴の数え始め: reset (設定変更・リセットのあとの朝一から) か middle
                    (それまでの分からない、打ち続けられてきた台のゲームから。据え置きの朝一や
                    営業の途中。既定)。リセットが確かなときだけ reset にしてください。途中から
                    の履歴をリセットからとして計算すると確率が強く出すぎますが、その逆の損は
                    小さいので、既定は middle です
  --prior LIST      設定配分の重み (6つ、カンマ区切り。既定 1,1,1,1,1,1)
  --tables          結果をタブ区切り ([設定判別]) でも出力します
  FILE              シミュレーションファイル (*.hbx) の通常ゲーム数・BIG回数・REG回数・
                    純ハズレ回数を使います。--history を付けると、ボーナス情報の確定役と
                    PLAY数2を履歴として使います (リセットから。ゲーム数は Play数)。さらに
                    --hazure (値なし) を付けると、ファイルの純ハズレ回数も一緒に使います
)";

// An option that may stand alone or with a value: "--history" with its text or alone (a file's
// history), "--hazure" with a count or alone (a file's count).
struct OptionalValue
{
    // nullopt when the option stood alone, with no value after it.
    std::optional<std::string> text;
};

// Takes `name` out of the arguments: with its value (the next argument, unless there is none or
// it is another option) or alone. nullopt when it is not there.
std::optional<OptionalValue> TakeOptionalValue(
    std::vector<std::string>& args, std::string_view name)
{
    // The search starts at the second argument, so args must hold at least one element; the first
    // is never taken as the option. Only the first occurrence is removed, so a repeat stays behind
    // for ParseOptions.
    const auto at = std::find(args.begin() + 1, args.end(), name);
    if (at == args.end())
        return std::nullopt;
    OptionalValue option;
    auto last = at + 1;
    // Anything not beginning with "--" is taken as the value. "--history B12,R3" takes "B12,R3",
    // "--history --tables" stands alone, and "-5" would be taken as a value.
    if (last != args.end() && last->rfind("--", 0) != 0) {
        option.text = *last;
        ++last;
    }
    // Removes the option together with its value, when it has one.
    args.erase(at, last);
    return option;
}

// Absent and empty both give "", so callers that must tell them apart check contains first.
std::string Value(const Options& options, const char* name)
{
    const auto it = options.values.find(name);
    return it == options.values.end() ? std::string() : it->second;
}

// The prior of --prior, or the message.
std::variant<SettingPrior, std::string> PriorOf(const Options& options)
{
    // Without --prior every setting weighs the same. A present but empty value is refused before
    // parsing, and parsed weights must pass CheckSettingWeights as a prior.
    if (!options.values.contains("--prior"))
        return kEqualPrior;
    const std::string text = Value(options, "--prior");
    if (text.empty())
        return std::string("--prior には、6つの重みをカンマ区切りで指定してください。");
    auto prior = ParseSettingPrior(text);
    if (const auto* weights = std::get_if<SettingPrior>(&prior))
        if (auto message = CheckSettingWeights(*weights, WeightUse::Prior))
            return std::move(*message);
    // A parse error from ParseSettingPrior is passed on unchanged as the message.
    return prior;
}

// The history of --history with --games and --from, or of a file; the message and exit status
// when there is none.
struct HistoryRead
{
    std::optional<BonusHistory> history;
    std::string message;
    // Stays 2 except when a file read fails for a reason other than not being a simulation file.
    int status = kExitInput;
};

HistoryRead ReadHistory(
    const Options& options, const OptionalValue& option, const std::optional<OptionalValue>& hazure)
{
    HistoryRead read;
    // --big and --reg are refused before anything else is checked.
    for (const char* counts : { "--big", "--reg" })
        if (options.values.contains(counts)) {
            read.message = "--history と --big・--reg は、同時には指定できません。";
            return read;
        }
    std::variant<BonusHistory, std::string> made = std::string();
    // A file's run starts at a reset, so only --from reset is allowed here. Its games and 純ハズレ
    // count come from the file, which is why no value may follow --history or --hazure and --games
    // is refused.
    if (!options.positional.empty()) {
        if (option.text) {
            read.message
                = "ファイルの履歴を使うときは、--history のあとに履歴を書かないでください。";
            return read;
        }
        if (options.values.contains("--games")) {
            read.message = "ファイルと --games は、同時には指定できません。";
            return read;
        }
        if (options.values.contains("--from") && Value(options, "--from") != "reset") {
            read.message = "ファイルの回はリセットから始まるので、--from は reset だけです。";
            return read;
        }
        if (hazure && hazure->text) {
            read.message = "ファイルの純ハズレ回数を使うときは、--hazure のあとに回数を書かないで"
                           "ください。";
            return read;
        }
        const ReadFileResult file
            = ReadSimulationFile(options.positional.front(), MemoryBudget(SystemAvailableMemory()));
        if (!file.status.ok) {
            read.message = file.status.message;
            read.status = file.failure == ReadFailure::kNotSimulationFile ? kExitInput : kExitFile;
            return read;
        }
        // The games and 純ハズレ count come from the file's result stats and the bonuses from
        // BonusesOfRun. The count is used only when --hazure was given.
        const ObservedCounts counts = CountsOfResults(ComputeResultStats(file.history));
        made = MakeBonusHistory(counts.games, BonusesOfRun(file.history), HistoryStart::Reset,
            hazure ? std::optional(counts.hazure) : std::nullopt);
    } else {
        if (!option.text) {
            read.message = "--history には履歴 (B123,R45 のように) を指定するか、ファイルを"
                           "指定してください。";
            return read;
        }
        if (!options.values.contains("--games")) {
            read.message = "--history には --games を指定してください。";
            return read;
        }
        const std::string gamesText = Value(options, "--games");
        const std::optional<std::int32_t> games = ConvertInteger(gamesText);
        if (!games) {
            read.message = "ゲーム数: " + ConversionErrorText(gamesText);
            return read;
        }
        // Zero games is accepted; only a negative count is refused.
        if (*games < 0) {
            read.message = "ゲーム数は、0以上にしてください。";
            return read;
        }
        // Unless a reset is known, from the middle: a history from the middle taken as from a
        // reset is over-confident, while the other mistake costs little (docs/ESTIMATION.md).
        HistoryStart start = HistoryStart::Middle;
        if (options.values.contains("--from")) {
            const std::string from = Value(options, "--from");
            if (from == "reset") {
                start = HistoryStart::Reset;
            } else if (from != "middle") {
                read.message = "--from は reset か middle にしてください。";
                return read;
            }
        }
        auto bonuses = ParseHistoryText(*option.text);
        if (auto* message = std::get_if<std::string>(&bonuses)) {
            read.message = std::move(*message);
            return read;
        }
        std::optional<std::int32_t> count;
        if (hazure) {
            if (!hazure->text) {
                read.message = "--hazure には純ハズレ回数を指定してください。";
                return read;
            }
            // With a typed history, --hazure must carry a count.
            count = ConvertInteger(*hazure->text);
            if (!count) {
                read.message = "純ハズレ回数: " + ConversionErrorText(*hazure->text);
                return read;
            }
        }
        // A typed history counts from the middle unless --from says otherwise, and 純ハズレ
        // needs a reset: say so when that default alone is in the way.
        const bool defaultStart = !options.values.contains("--from");
        made = MakeBonusHistory(*games, std::move(std::get<std::vector<HistoryBonus>>(bonuses)),
            count && defaultStart ? HistoryStart::Reset : start, count);
        if (count && defaultStart && std::holds_alternative<BonusHistory>(made)) {
            read.message = "純ハズレ回数は、リセットから数えた履歴にだけ使えます。--history の数え"
                           "始めは、指定がなければ途中 (middle) です。リセットから数えた履歴なら、"
                           "--from reset を指定してください。";
            return read;
        }
    }
    if (auto* message = std::get_if<std::string>(&made)) {
        read.message = std::move(*message);
        return read;
    }
    read.history = std::move(std::get<BonusHistory>(made));
    return read;
}

int RunHistoryEstimate(const Options& options, const OptionalValue& option,
    const std::optional<OptionalValue>& hazure, std::ostream& out, std::ostream& err)
{
    // History errors are reported before any --prior error.
    const HistoryRead read = ReadHistory(options, option, hazure);
    if (!read.history) {
        err << read.message << "\n";
        return read.status;
    }
    const auto prior = PriorOf(options);
    if (const auto* message = std::get_if<std::string>(&prior)) {
        err << *message << "\n";
        return kExitInput;
    }
    const std::optional<SettingEstimate> estimate
        = EstimateSettingFromHistory(*read.history, std::get<SettingPrior>(prior));
    // No estimate means the history, and its 純ハズレ count when it has one, cannot happen under any
    // setting the prior gives weight to.
    if (!estimate) {
        err << (read.history->hazure ? "この履歴と純ハズレ回数は" : "この履歴は")
            << "、設定配分で重みのあるどの設定でも起こりえません。\n";
        return kExitInput;
    }
    // Prints the history's counts, then the estimate, then the tab-separated table when --tables
    // is given.
    out << HistoryCountsText(*read.history) << "\n" << EstimateText(*estimate);
    if (options.flags.contains("--tables"))
        WriteEstimateTsv(out, *estimate);
    return kExitOk;
}

} // namespace

std::string_view EstimateUsage() { return kUsage; }

int RunEstimateCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // A copy, because TakeOptionalValue erases from it.
    std::vector<std::string> rest = args;
    const std::optional<OptionalValue> history = TakeOptionalValue(rest, "--history");
    // With a history, --hazure may stand alone (a file's count).
    const std::optional<OptionalValue> hazure
        = history ? TakeOptionalValue(rest, "--hazure") : std::nullopt;
    Options options;
    if (!ParseOptions(rest, { "--games", "--big", "--reg", "--hazure", "--prior", "--from" },
            { "--tables" }, options, err))
        return kExitInput;
    if (options.help) {
        // Prints the usage after its first line, dropping the 設定判別 heading, so the output begins
        // with 使い方:.
        out << "使い方:" << kUsage.substr(kUsage.find('\n', 1));
        return kExitOk;
    }
    if (options.positional.size() > 1) {
        err << "ファイルは1つだけ指定してください。\n";
        return kExitInput;
    }
    if (history)
        return RunHistoryEstimate(options, *history, hazure, out, err);
    // --from only has a meaning for a history, so without one it is refused.
    if (options.values.contains("--from")) {
        err << "--from は --history と一緒に指定してください。\n";
        return kExitInput;
    }
    EstimateTexts texts;
    // The prior stays as text so that ParseEstimateTexts parses it together with the counts.
    texts.prior = Value(options, "--prior");
    if (options.values.contains("--prior") && texts.prior.empty()) {
        err << "--prior には、6つの重みをカンマ区切りで指定してください。\n";
        return kExitInput;
    }
    const bool countsGiven = options.values.contains("--games") || options.values.contains("--big")
        || options.values.contains("--reg") || options.values.contains("--hazure");
    // The file's counts are turned back into text so that both paths go through the same
    // ParseEstimateTexts checks.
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
        texts.games = Value(options, "--games");
        texts.big = Value(options, "--big");
        texts.reg = Value(options, "--reg");
        texts.hazure = Value(options, "--hazure");
        // An empty --hazure value gets the same wording a failed integer conversion would give.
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
    // The count-based estimate uses the shipped model; only the history path computes its result
    // from the history itself.
    const SettingEstimate estimate
        = EstimateSetting(ShippedSettingModel(), input.counts, input.prior);
    out << CountsText(input.counts) << "\n" << EstimateText(estimate);
    if (options.flags.contains("--tables"))
        WriteEstimateTsv(out, estimate);
    return kExitOk;
}
