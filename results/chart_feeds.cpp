#include "results/chart_feeds.h"

#include "machine/codes.h"
#include "results/result_stats.h"
#include "simulation/game_history.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kBigBarColour = 0xFF0000;
constexpr std::uint32_t kRegBarColour = 0x000000;

// The mode line's value: モード1 to モード3 stand at 1 to 3 on the right axis.
std::int32_t ModeLineValue(std::int32_t mode)
{
    return mode >= 0 && mode < kModeCount ? mode + 1 : 0;
}

// The marker series of an entry's YakuHist, or kMarkerCount for none.
std::size_t MarkerOf(std::int32_t role, std::int32_t bonus)
{
    switch (role) {
    case kOutcomeCherry:
        return kMarkerCherry;
    case kOutcomeTawara:
        return kMarkerTawara; // in bonus games as well
    case kOutcomeMatsu:
        return kMarkerMatu;
    case kOutcomeHazure:
        return bonus == kBonusNone ? kMarkerHazure : kMarkerCount;
    case kOutcomeBigWon:
        return kMarkerBig;
    case kOutcomeRegWon:
        return kMarkerReg;
    default:
        return kMarkerCount;
    }
}

struct Slice
{
    const char* label;
    std::uint32_t colour;
};

constexpr std::array<Slice, 8> kRenSlices { { { "7(シングル)", 0x0000FF },
    { "7(ダブル)", 0xFF0000 }, { "純ハズレ", 0xFFFFFF }, { "JACハズレ", 0x808080 },
    { "8連俵", 0xFFFF00 }, { "2パン", 0x00FF00 }, { "1パン", 0x00FFFF }, { "0パン", 0x000000 } } };
constexpr std::array<Slice, 5> kKoyakuSlices { { { "チェリー", 0xFF0000 }, { "俵", 0xFFFF00 },
    { "松", 0x008000 }, { "リプレイ", 0x0000FF }, { "純ハズレ", 0xFFFFFF } } };
constexpr std::array<Slice, 3> kModeStaySlices { { { "モード1", 0x000080 }, { "モード2", 0xFF00FF },
    { "モード3", 0x00FF00 } } };
constexpr std::array<Slice, 7> kRtCancelSlices { { { "規定RT消化", 0x00FF00 }, { "BIG", 0x0000FF },
    { "REG", 0x000000 }, { "チェリー", 0xFF0000 }, { "松", 0x008000 }, { "純ハズレ", 0xFFFFFF },
    { "1G連", 0x00FFFF } } };

template <std::size_t N>
std::vector<PieSliceFeed> Pie(
    const std::array<Slice, N>& slices, const std::array<std::int32_t, N>& values)
{
    std::vector<PieSliceFeed> pie;
    pie.reserve(N);
    for (std::size_t k = 0; k < N; ++k)
        pie.push_back({ slices[k].label, slices[k].colour, values[k] });
    return pie;
}

}

ChartFeeds BuildChartFeeds(const GameHistory& history, const ResultStats& stats)
{
    ChartFeeds feeds;
    feeds.bottomAxisMin = 1;
    feeds.bottomAxisMax = stats.gameCount >= 1 ? stats.gameCount : 1;

    for (std::size_t m = 0; m < kMarkerCount; ++m)
        feeds.markers[m] = { std::string(kMarkerStyles[m].name), kMarkerStyles[m].colour, {} };

    const std::size_t n = history.size();
    const std::int32_t* playNum = history.PlayNumHist.data();
    const std::int32_t* medal = history.MedalHist.data();
    const std::int32_t* totalPlay = history.TotalPlayHist.data();
    const std::int32_t* mode = history.ModeHist.data();
    const std::int32_t* bonus = history.BonusHist.data();
    const std::int32_t* yaku = history.YakuHist.data();
    const std::int32_t* bonusPlay = history.BonusPlayHist.data();

    // One pass over the history, which may be gigabytes long: the balance line is reserved for
    // a run's normal games (a reservation that a shorter line leaves untouched costs no memory),
    // the markers and bars, a small share of the entries, grow as they come.
    const std::size_t expected = std::min(n, static_cast<std::size_t>(feeds.bottomAxisMax));
    RunLineFeedBuilder modeLine(RunLineFeed::Form::kSteps, expected);
    RunLineFeedBuilder balanceLine(RunLineFeed::Form::kValues, expected);

    // One pass fills every list; each list keeps history order.
    for (std::size_t i = 0; i < n; ++i) {
        if (bonusPlay[i] == 0) {
            modeLine.Append({ totalPlay[i], ModeLineValue(mode[i]) });
            balanceLine.Append({ totalPlay[i], medal[i] });
        }
        const std::size_t m = MarkerOf(yaku[i], bonus[i]);
        if (m == kMarkerCount)
            continue;
        feeds.markers[m].points.push_back({ totalPlay[i], medal[i] });
        if (m == kMarkerBig || m == kMarkerReg) {
            const auto number = static_cast<std::int32_t>(feeds.bars.size() + 1);
            feeds.bars.push_back(
                { number, playNum[i], m == kMarkerBig ? kBigBarColour : kRegBarColour });
        }
    }

    feeds.modeLine = modeLine.Take();
    feeds.balanceLine = balanceLine.Take();

    feeds.pies[kPieRen] = Pie(kRenSlices, stats.renCount);
    feeds.pies[kPieKoyaku] = Pie(kKoyakuSlices, stats.koyakuCount);
    feeds.pies[kPieModeStay] = Pie(kModeStaySlices, stats.modeStayCount);
    // The RT pie's proportions include the 1G連 wins that the RT table's total leaves out.
    const std::array<std::int32_t, 7> rtValues { stats.rtCancelCount[0], stats.rtCancelCount[1],
        stats.rtCancelCount[2], stats.rtCancelCount[3], stats.rtCancelCount[4],
        stats.rtCancelCount[5], stats.chainCount };
    feeds.pies[kPieRtCancel] = Pie(kRtCancelSlices, rtValues);
    return feeds;
}
