#include "results/result_stats.h"

#include "machine/codes.h"
#include "results/number_text.h"

#include <array>

BonusCause BonusCauseOf(std::int32_t control, std::int32_t playNum)
{
    switch (control) {
    case kControlNone:
        return playNum == 1 ? kCauseChain : kCauseRegularRt;
    case kControlBig:
        return kCauseBig;
    case kControlReg:
        return kCauseReg;
    case kControlCherry:
        return kCauseCherry;
    case kControlMatsu:
        return kCauseMatsu;
    case kControlHazure:
        return kCauseHazure;
    default:
        return kCauseUnknown;
    }
}

std::string_view BonusCauseName(BonusCause cause)
{
    static constexpr std::array<std::string_view, kCauseUnknown + 1> kNames { "規定RT", "BIG",
        "REG", "チェリー", "松", "純ハズレ", "1G連", "" };
    const auto index = static_cast<std::size_t>(cause);
    return index < kNames.size() ? kNames[index] : std::string_view {};
}

ResultStats ComputeResultStats(const GameHistory& history)
{
    ResultStats stats;
    const std::size_t n = history.size();
    if (n == 0)
        return stats;
    stats.gameCount = history.TotalPlayHist[n - 1];

    const std::int32_t* playNum = history.PlayNumHist.data();
    const std::int32_t* mode = history.ModeHist.data();
    const std::int32_t* yaku = history.YakuHist.data();
    const std::int32_t* control = history.ControlHist.data();
    const std::int32_t* bonusPlay = history.BonusPlayHist.data();
    const std::int32_t* note = history.NoteHist.data();

    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t role = yaku[i];
        if (bonusPlay[i] == 0) {
            if (role == kOutcomeBigWon)
                ++stats.bigCount;
            else if (role == kOutcomeRegWon)
                ++stats.regCount;
            else if (role >= kOutcomeCherry && role <= kOutcomeHazure)
                ++stats.koyakuCount[static_cast<std::size_t>(role - kOutcomeCherry)];
            if (mode[i] >= 0 && mode[i] < kModeCount)
                ++stats.modeStayCount[static_cast<std::size_t>(mode[i])];
        }
        if (role == kOutcomeBigWon || role == kOutcomeRegWon) {
            const BonusCause cause = BonusCauseOf(control[i], playNum[i]);
            if (cause == kCauseChain)
                ++stats.chainCount;
            else if (cause < kCauseChain)
                ++stats.rtCancelCount[static_cast<std::size_t>(cause)];
            if (role == kOutcomeBigWon && IsFirstHit(cause))
                ++stats.bigFirstHitCount;
        }
        if (note[i] >= 1 && note[i] <= static_cast<std::int32_t>(stats.renCount.size()))
            ++stats.renCount[static_cast<std::size_t>(note[i] - 1)];
    }

    for (std::int32_t count : stats.renCount)
        stats.renTotal += count;
    for (std::int32_t count : stats.rtCancelCount)
        stats.rtCancelTotal += count;
    stats.bigRate
        = stats.bigCount == 0 ? 0.0f : static_cast<float>(stats.gameCount / stats.bigCount);
    stats.regRate
        = stats.regCount == 0 ? 0.0f : static_cast<float>(stats.gameCount / stats.regCount);
    stats.balanceYen = std::int64_t { history.MedalHist[n - 1] } * kYenPerMedal;
    return stats;
}

std::string SummaryText(const ResultStats& stats)
{
    std::string text;
    text += "BIG回数:" + IntegerText(stats.bigCount)
        + "\u3000REG回数:" + IntegerText(stats.regCount);
    text += "\nBIG初当り回数:" + IntegerText(stats.bigFirstHitCount);
    text += "\nBIG確率:1/" + GeneralNumberText(stats.bigRate) + "  REG確率:1/"
        + GeneralNumberText(stats.regRate);
    text += "\n収支:" + IntegerText(stats.balanceYen) + "円";
    return text;
}

int FinalProgressPosition(std::size_t entries, std::int32_t gameCount)
{
    if (entries == 0)
        return 0;
    if (gameCount <= 0)
        return 100;
    const double position = static_cast<double>(entries) / gameCount * 100;
    return position >= 100 ? 100 : static_cast<int>(position);
}
