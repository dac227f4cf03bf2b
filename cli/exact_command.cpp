/*
 * Implements the `exact` command. It parses --setting and --tables, turns the setting option into
 * a list of settings, and has the exact core compute their figures and zone curves. It prints the
 * player's table, followed by the tab-separated tables when --tables is set. A parse error, a
 * positional argument or a bad setting returns 2 before anything is written to out.
 */
#include "cli/exact_command.h"

#include "cli/options.h"
#include "exact/exact_figures.h"
#include "exact/exact_texts.h"
#include "machine/codes.h"
#include "simulation/integer_conversion.h"

#include <optional>

namespace {

constexpr int kExitOk = 0;
constexpr int kExitInput = 2;

// The raw string begins with a newline after R"(, which the help path drops with substr(1).
constexpr std::string_view kUsage = R"(
解析値:
  zoruravuv-sim exact [--setting S|all] [--tables]

exact     台の抽選表から、設定ごとの長期の理論値 (解析値) を計算して出力します: 機械割、
          BIG・REG・合成確率、1G連率。シミュレーションではなく計算なので、ばらつきはありません。
          分析 (analyze) の機械割はリセットから Play数 ゲームを打った回の値で、短い回ほど
          この長期の値より低めに出ます。
  --setting S       1～6、または all (既定: all)
  --tables          解析値 ([解析値]) と、ボーナス後・リセット後 (朝一) の 1～1921 ゲーム目の
                    到達率と当選率 ([ゾーン解析]) をタブ区切りでも出力します
)";

constexpr const char* kSettingMessage = "--setting は、1～6 または all にしてください。";

// The settings asked for: every one for "all", else the one the text names.
std::optional<std::vector<std::int32_t>> SettingsOption(const Options& options, std::ostream& err)
{
    const auto it = options.values.find("--setting");
    // A missing option and the exact text "all" both give every setting from kMinSetting to
    // kMaxSetting in order; "ALL" does not match and fails conversion below.
    if (it == options.values.end() || it->second == "all") {
        std::vector<std::int32_t> all;
        for (std::int32_t s = kMinSetting; s <= kMaxSetting; ++s)
            all.push_back(s);
        return all;
    }
    const std::optional<std::int32_t> setting = ConvertInteger(it->second);
    // Non-integers and out-of-range values such as 0 or 7 share one message; nullopt tells the
    // caller to return 2.
    if (!setting || !IsValidSetting(*setting)) {
        err << kSettingMessage << "\n";
        return std::nullopt;
    }
    return std::vector<std::int32_t> { *setting };
}

} // namespace

std::string_view ExactUsage() { return kUsage; }

int RunExactCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    Options options;
    if (!ParseOptions(args, { "--setting" }, { "--tables" }, options, err))
        return kExitInput;
    // Help is checked only after parsing succeeds, so other flags don't change its text, but an
    // unknown option still fails first.
    if (options.help) {
        out << kUsage.substr(1);
        return kExitOk;
    }
    if (!options.positional.empty()) {
        err << "不明な引数です: " << options.positional.front() << "\n";
        return kExitInput;
    }
    const std::optional<std::vector<std::int32_t>> settings = SettingsOption(options, err);
    if (!settings)
        return kExitInput;

    const ExactSettings exact = ComputeExactSettings(*settings);
    out << ExactPlayerText(exact.figures);
    if (options.flags.contains("--tables"))
        WriteExactTables(out, exact.figures, exact.zones);
    return kExitOk;
}
