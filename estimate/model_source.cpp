#include "estimate/model_source.h"

#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <string_view>

namespace {

// The shortest decimal that reads back to `value` ("0.1", "1e-05", "-3"), always with a
// point or an exponent so that the compiler reads a double.
std::string Number(double value)
{
    assert(std::isfinite(value));
    std::array<char, 32> buffer {};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    std::string text(buffer.data(), end);
    if (text.find_first_of(".en") == std::string::npos)
        text += ".0";
    return text;
}

std::string Line(const CountModel& m)
{
    std::string text = "{ ";
    const std::array<double, 8> fields { m.bonusMean, m.bonusMeanPerHazure, m.bonusVariance,
        m.bonusVariancePerHazure, m.bigShare, m.bigSharePerBonus, m.bigSharePerHazure,
        m.bigShareCorrelation };
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += Number(fields[i]);
    }
    return text + " }";
}

std::string Six(const std::array<double, kSettingCount>& values)
{
    std::string text = "{ ";
    for (std::size_t s = 0; s < values.size(); ++s) {
        if (s > 0)
            text += ", ";
        text += Number(values[s]);
    }
    return text + " }";
}

constexpr std::string_view kHead
    = R"(// The setting estimate's model of the machine, written by the model generation; do not edit.
// Regenerate with: cmake --build build --target estimate-model-data (docs/ESTIMATION.md).
// clang-format off
#include "estimate/shipped_model.h"

#include <iterator>

namespace {

// Per grid point: games, then per setting the count model with and without 純ハズレ (bonus
// mean, its slope per 純ハズレ, bonus variance, its slope, BIG share, its slope per bonus and
// per 純ハズレ, the share's correlation).
const SettingModel::GridPoint kGrid[] = {
)";

} // namespace

std::string SettingModelSource(const SettingModel& model)
{
    std::string text(kHead);
    for (const SettingModel::GridPoint& point : model.grid) {
        text += "    { " + std::to_string(point.games) + ", { {\n";
        for (const SettingCountModel& s : point.settings)
            text += "        { " + Line(s.withHazure) + ",\n          " + Line(s.withoutHazure)
                + " },\n";
        text += "    } } },\n";
    }
    text += "};\n\n// Games, then the share of runs judged right: most probable setting with and "
            "without 純ハズレ,\n// 設定4以上 with and without 純ハズレ, then both from the bonus "
            "history, then both from\n// the bonus history with 純ハズレ.\n"
            "const SettingModel::AccuracyPoint kAccuracy[] = {\n";
    for (const SettingModel::AccuracyPoint& a : model.accuracy)
        text += "    { " + std::to_string(a.games) + ", " + Number(a.topWithHazure) + ", "
            + Number(a.topWithoutHazure) + ", " + Number(a.high4WithHazure) + ", "
            + Number(a.high4WithoutHazure) + ", " + Number(a.topWithHistory) + ", "
            + Number(a.high4WithHistory) + ", " + Number(a.topWithHistoryHazure) + ", "
            + Number(a.high4WithHistoryHazure) + " },\n";
    text += "};\n\n} // namespace\n\n"
            "const SettingModel& ShippedSettingModel()\n{\n"
            "    static const SettingModel model = [] {\n"
            "        SettingModel m;\n";
    text += "        m.seed = " + std::to_string(model.seed) + "u;\n";
    text += "        m.runs = " + std::to_string(model.runs) + ";\n";
    text += "        m.longRuns = " + std::to_string(model.longRuns) + ";\n";
    text += "        m.curveRuns = " + std::to_string(model.curveRuns) + ";\n";
    text += "        m.machineSignature = " + std::to_string(model.machineSignature) + "ull;\n";
    text += "        m.grid.assign(std::begin(kGrid), std::end(kGrid));\n";
    text += "        m.bigPerGame = { " + Six(model.bigPerGame) + " };\n";
    text += "        m.regPerGame = { " + Six(model.regPerGame) + " };\n";
    text += "        m.accuracy.assign(std::begin(kAccuracy), std::end(kAccuracy));\n";
    text += "        return m;\n    }();\n    return model;\n}\n";
    return text;
}
