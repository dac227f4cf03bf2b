/*
 * Turns the texts a user types into estimate inputs, runs the history estimate, and builds counts
 * and bonus evidence from computed results. Every number goes through the shared integer
 * conversion by way of Number, whose message names the field, and each parse stops at the first
 * failure, so a single message comes back. The count path ends with CheckEstimateInput; the
 * history path builds the history with MakeBonusHistory, checks it with CheckHistoryInput and then
 * asks EstimateSettingFromHistory for the posterior.
 */
#include "estimate/estimate_input.h"

#include "estimate/history_likelihood.h"
#include "machine/codes.h"
#include "runs/stream_layout.h"
#include "simulation/integer_conversion.h"

#include <limits>
#include <optional>

namespace {

// The number of a labelled input, or its message ("BIG回数: 'x' は整数ではありません").
std::optional<std::int32_t> Number(
    std::string_view label, std::string_view text, std::string& error)
{
    // error is written only on failure, so a caller returns it as soon as the value comes back
    // empty.
    const std::optional<std::int32_t> value = ConvertInteger(text);
    if (!value)
        error = std::string(label) + ": " + ConversionErrorText(text);
    return value;
}

} // namespace

std::variant<SettingPrior, std::string> ParseSettingPrior(std::string_view text)
{
    return ParseWeights(text, "設定配分");
}

std::variant<EstimateInput, std::string> ParseEstimateTexts(const EstimateTexts& texts)
{
    EstimateInput input;
    std::string error;
    const auto games = Number("ゲーム数", texts.games, error);
    if (!games)
        return error;
    const auto big = Number("BIG回数", texts.big, error);
    if (!big)
        return error;
    const auto reg = Number("REG回数", texts.reg, error);
    if (!reg)
        return error;
    input.counts = { *games, *big, *reg, false, 0 };
    // Only an empty box means 純ハズレ was not counted (hazureKnown false, hazure 0); any other text
    // must convert.
    if (!texts.hazure.empty()) {
        const auto hazure = Number("純ハズレ回数", texts.hazure, error);
        if (!hazure)
            return error;
        input.counts.hazureKnown = true;
        input.counts.hazure = *hazure;
    }
    if (!texts.prior.empty()) {
        auto prior = ParseSettingPrior(texts.prior);
        if (auto* message = std::get_if<std::string>(&prior))
            return std::move(*message);
        input.prior = std::get<SettingPrior>(prior);
    }
    // The range rules, such as BIG plus REG within ゲーム数, run only after every text has parsed, so
    // a syntax message comes before a range message.
    if (auto message = CheckEstimateInput(input.counts, input.prior))
        return std::move(*message);
    return input;
}

ObservedCounts CountsOfResults(const ResultStats& stats)
{
    // The results core counts 純ハズレ in every run, so hazureKnown is true and the count is the
    // small-role tally at the hazure role's index.
    return { stats.gameCount, stats.bigCount, stats.regCount, true,
        stats.koyakuCount[SmallRoleIndex(kRoleHazure)] };
}

RunEvidence EvidenceOfResults(const Results& results, const GameHistory& history)
{
    RunEvidence evidence;
    evidence.counts = CountsOfResults(results.stats);
    evidence.bonuses.reserve(results.bonusRows.size());
    for (const BonusRow& row : results.bonusRows) {
        // Each bonus row points at its entry in the history; an outcome of kOutcomeBigWon makes it
        // BIG and any other outcome REG, and PlayNumHist at that entry gives its games.
        const std::int32_t outcome = history.YakuHist[row.entry];
        evidence.bonuses.push_back(
            { outcome == kOutcomeBigWon ? kBonusBig : kBonusReg, history.PlayNumHist[row.entry] });
    }
    return evidence;
}

std::variant<std::monostate, HistoryEstimate, std::string> EstimateFromHistoryTexts(
    const HistoryTexts& texts)
{
    auto parsed = ParseHistoryText(texts.bonuses);
    if (auto* message = std::get_if<std::string>(&parsed))
        return std::move(*message);
    auto& bonuses = std::get<std::vector<HistoryBonus>>(parsed);
    // The trailing box counts as given only if it holds a character other than space or tab.
    const bool trailingGiven = texts.trailing.find_first_not_of(" \t") != std::string::npos;
    // With no bonus and no trailing games the result is monostate before ゲーム数 is read, so even an
    // unparsable ゲーム数 gives no message.
    if (bonuses.empty() && !trailingGiven)
        return std::monostate {};

    std::string error;
    std::int64_t games = 0;
    if (trailingGiven) {
        const auto trailing = Number("最終ボーナス後のゲーム数", texts.trailing, error);
        if (!trailing)
            return error;
        if (*trailing < 0)
            return std::string("最終ボーナス後のゲーム数は、0以上にしてください。");
        // The total is the trailing games plus every bonus's games: B123,R45,B1,B310 with 100
        // trailing gives 100 + 479 = 579.
        games = *trailing;
        for (const HistoryBonus& bonus : bonuses)
            games += bonus.games;
        // A longer history than a count of games holds: MakeBonusHistory names the bonus or
        // the trailing games at fault.
        games = std::min<std::int64_t>(games, std::numeric_limits<std::int32_t>::max());
    } else {
        const auto counted = Number("ゲーム数", texts.games, error);
        if (!counted)
            return error;
        games = *counted;
    }
    std::optional<std::int32_t> hazure;
    // 純ハズレ is read only when counting began at a reset and the box is not blank; otherwise it is
    // ignored, even if unparsable, and the history carries no count.
    if (texts.start == HistoryStart::Reset
        && texts.hazure.find_first_not_of(" \t") != std::string::npos) {
        const auto counted = Number("純ハズレ回数", texts.hazure, error);
        if (!counted)
            return error;
        hazure = *counted;
    }
    // The cast keeps the value, as the trailing branch capped games at the int32 maximum and the
    // other branch read it as an int32.
    auto made = MakeBonusHistory(
        static_cast<std::int32_t>(games), std::move(bonuses), texts.start, hazure);
    if (auto* message = std::get_if<std::string>(&made))
        return std::move(*message);
    HistoryEstimate result;
    result.history = std::move(std::get<BonusHistory>(made));

    // The prior is parsed after the history is made, so a history message comes before a prior
    // message.
    SettingPrior prior = kEqualPrior;
    if (!texts.prior.empty()) {
        auto weights = ParseSettingPrior(texts.prior);
        if (auto* message = std::get_if<std::string>(&weights))
            return std::move(*message);
        prior = std::get<SettingPrior>(weights);
    }
    if (auto message = CheckHistoryInput(result.history, prior))
        return std::move(*message);
    const std::optional<SettingEstimate> estimate
        = EstimateSettingFromHistory(result.history, prior);
    // No estimate means no setting with weight in the prior can give this history; the message
    // names 純ハズレ too when it was taken.
    if (!estimate)
        return std::string(hazure ? "この履歴と純ハズレ回数は" : "この履歴は")
            + "、設定配分で重みのあるどの設定でも起こりえません。";
    result.estimate = *estimate;
    return result;
}
