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

void ResultStatsCounter::Add(const GameBlock& games)
{
    const std::size_t n = games.size;
    if (n == 0)
        return;
    const std::int32_t* playNum = games.lists[0];
    const std::int32_t* mode = games.lists[3];
    const std::int32_t* yaku = games.lists[5];
    const std::int32_t* control = games.lists[6];
    const std::int32_t* bonusPlay = games.lists[7];
    const std::int32_t* note = games.lists[8];

    ResultStats& stats = counts;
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
    entries += n;
    lastTotalPlay = games.lists[2][n - 1];
    lastMedal = games.lists[1][n - 1];
}

ResultStats ResultStatsCounter::Stats() const
{
    ResultStats stats = counts;
    if (entries == 0)
        return stats;
    stats.gameCount = lastTotalPlay;
    for (std::int32_t count : stats.renCount)
        stats.renTotal += count;
    for (std::int32_t count : stats.rtCancelCount)
        stats.rtCancelTotal += count;
    stats.bigRate
        = stats.bigCount == 0 ? 0.0f : static_cast<float>(stats.gameCount / stats.bigCount);
    stats.regRate
        = stats.regCount == 0 ? 0.0f : static_cast<float>(stats.gameCount / stats.regCount);
    stats.balanceYen = std::int64_t { lastMedal } * 20;
    return stats;
}

ResultStats ComputeResultStats(const GameHistory& history)
{
    ResultStatsCounter counter;
    counter.Add(history.Block(0, history.size()));
    return counter.Stats();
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
