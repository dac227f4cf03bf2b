#include "cli/exact_command.h"

#include "analysis/summary_texts.h"
#include "cli/options.h"
#include "exact/exact_figures.h"
#include "machine/codes.h"
#include "results/table_text.h"
#include "simulation/integer_conversion.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <initializer_list>
#include <optional>

namespace {

constexpr int kExitOk = 0;
constexpr int kExitInput = 2;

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
    if (it == options.values.end() || it->second == "all") {
        std::vector<std::int32_t> all;
        for (std::int32_t s = kMinSetting; s <= kMaxSetting; ++s)
            all.push_back(s);
        return all;
    }
    const std::optional<std::int32_t> setting = ConvertInteger(it->second);
    if (!setting || !IsValidSetting(*setting)) {
        err << kSettingMessage << "\n";
        return std::nullopt;
    }
    return std::vector<std::int32_t> { *setting };
}

std::string Formatted(const char* format, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// The table a player reads: one line per setting, columns right-aligned in terminal columns.
std::string PlayerTable(const std::vector<ExactFigures>& figures)
{
    const std::array<std::string, 6> headers { "設定", "機械割", "BIG確率", "REG確率", "合成確率",
        "1G連率" };
    std::vector<std::array<std::string, 6>> rows;
    rows.reserve(figures.size());
    for (const ExactFigures& f : figures)
        rows.push_back({ std::to_string(f.setting), PercentageText(f.payout),
            Formatted("1/%.1f", f.bigGames), Formatted("1/%.1f", f.regGames),
            Formatted("1/%.1f", f.bonusGames), PercentageText(f.chainRate) });
    std::array<std::size_t, 6> widths {};
    for (std::size_t c = 0; c < headers.size(); ++c) {
        widths[c] = DisplayWidth(headers[c]);
        for (const auto& row : rows)
            widths[c] = std::max(widths[c], DisplayWidth(row[c]));
    }
    std::string text = "解析値 (台の抽選表から計算した長期の理論値)\n";
    const auto addLine = [&](const std::array<std::string, 6>& cells) {
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (c > 0)
                text += "  ";
            text.append(widths[c] - DisplayWidth(cells[c]), ' ');
            text += cells[c];
        }
        text += '\n';
    };
    addLine(headers);
    for (const auto& row : rows)
        addLine(row);
    return text;
}

// Appends the cells joined by TAB and a line feed.
void AddTsvLine(std::string& text, std::initializer_list<std::string> cells)
{
    const char* separator = "";
    for (const std::string& cell : cells) {
        text += separator;
        text += cell;
        separator = "\t";
    }
    text += '\n';
}

void WriteFiguresTsv(std::ostream& out, const std::vector<ExactFigures>& figures)
{
    std::string text = "\n[解析値]\n";
    AddTsvLine(text,
        { "setting", "payout", "big", "reg", "bonus", "medals_per_1000", "big_medals", "reg_medals",
            "chain_rate", "mode1", "mode2", "mode3" });
    for (const ExactFigures& f : figures)
        AddTsvLine(text,
            { std::to_string(f.setting), DecimalText(f.payout), DecimalText(f.bigGames),
                DecimalText(f.regGames), DecimalText(f.bonusGames), DecimalText(f.medalsPer1000),
                DecimalText(f.bigMedals), DecimalText(f.regMedals), DecimalText(f.chainRate),
                DecimalText(f.modeShare[0]), DecimalText(f.modeShare[1]),
                DecimalText(f.modeShare[2]) });
    out << text;
}

void WriteZoneRows(
    std::string& text, std::int32_t setting, const char* from, const ZoneCurve& curve)
{
    for (std::size_t g = 0; g < curve.reached.size(); ++g)
        AddTsvLine(text,
            { std::to_string(setting), from, std::to_string(g + 1), DecimalText(curve.reached[g]),
                DecimalText(curve.hazard[g]) });
}

} // namespace

std::string_view ExactUsage() { return kUsage; }

int RunExactCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    Options options;
    if (!ParseOptions(args, { "--setting" }, { "--tables" }, options, err))
        return kExitInput;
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

    const ExactMachine machine = ShippedExactMachine();
    std::vector<SettingLaws> laws;
    std::vector<ExactFigures> figures;
    for (const std::int32_t s : *settings) {
        laws.push_back(ComputeSettingLaws(machine, s));
        figures.push_back(ComputeExactFigures(laws.back()));
    }
    out << PlayerTable(figures);
    if (options.flags.contains("--tables")) {
        WriteFiguresTsv(out, figures);
        std::string text = "\n[ゾーン解析]\n";
        AddTsvLine(text, { "setting", "from", "g", "reached", "hazard" });
        for (const SettingLaws& l : laws) {
            WriteZoneRows(text, l.setting, "bonus", ZonesAfterBonus(l));
            WriteZoneRows(text, l.setting, "reset", ZonesFromReset(l));
        }
        out << text;
    }
    return kExitOk;
}
