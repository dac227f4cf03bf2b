/*
 * Computes per-group statistics from run rows: one group per setting played, plus a group of all
 * rows when more than one setting was played. A histogram of balances uses bins shared by every
 * group, and an optional band gives balance percentiles against game counts. SummarizeRuns builds
 * an index order sorted by run and then setting. Each helper walks that order, so floating-point
 * sums come out the same for any input order. The two scratch vectors passed to SummarizeGroup are
 * reused across groups. After the last group, `medals` holds the sorted balances of that group,
 * and the histogram edges are computed from it.
 */
#include "analysis/summary.h"

#include "machine/codes.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

// Marks a figure that the rows do not define, such as the spread of a single run or a rate with no
// bonus.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Sums of 64-bit fields over any number of rows: no sum of up to 2^64 rows can overflow it.
__extension__ typedef __int128 Sum;

// Orders rows by run, then by setting. A run number can occur once per setting, so the setting
// breaks ties between such rows.
bool RunOrder(const RunRow& a, const RunRow& b)
{
    return a.run != b.run ? a.run < b.run : a.setting < b.setting;
}

// The overall group takes every row; a setting group takes only its own rows.
bool InGroup(const RunRow& row, std::int32_t setting)
{
    return setting == kOverallGroup || row.setting == setting;
}

// Returns games per bonus, the x of 1/x. For example, 5000 games over 20 BIG gives 250. A zero
// count gives NaN rather than a division by zero.
double RateOf(Sum games, Sum count)
{
    return count == 0 ? kNaN : static_cast<double>(games) / static_cast<double>(count);
}

// The figures of one group. Sums are exact integers; the two floating-point passes run in
// run order, so the result does not depend on how the rows arrived. `medals` ends sorted.
GroupSummary SummarizeGroup(std::span<const RunRow> rows, std::span<const std::size_t> order,
    std::int32_t setting, std::vector<double>& medals, std::vector<double>& droughts)
{
    GroupSummary group;
    group.setting = setting;
    medals.clear();
    droughts.clear();
    Sum games = 0;
    Sum sumIn = 0;
    Sum sumOut = 0;
    Sum sumMedals = 0;
    std::int64_t wins = 0;
    Sum big = 0;
    Sum reg = 0;
    Sum bigFirst = 0;
    Sum sumDrought = 0;
    // These sentinels are replaced by the first row's balance, because each group has at least one
    // row.
    group.medalsMin = std::numeric_limits<std::int64_t>::max();
    group.medalsMax = std::numeric_limits<std::int64_t>::min();
    for (std::size_t k : order) {
        const RunRow& row = rows[k];
        if (!InGroup(row, setting))
            continue;
        ++group.runs;
        games += row.games;
        sumIn += row.medalsIn;
        sumOut += row.medalsOut;
        sumMedals += row.medals;
        // A balance of exactly zero does not count as a win.
        wins += row.medals > 0 ? 1 : 0;
        big += row.big;
        reg += row.reg;
        bigFirst += row.bigFirst;
        sumDrought += row.maxDrought;
        // droughtMax starts at the struct's default of 0, and droughts are compared as 64-bit
        // values.
        group.droughtMax = std::max<std::int64_t>(group.droughtMax, row.maxDrought);
        group.medalsMin = std::min(group.medalsMin, row.medals);
        group.medalsMax = std::max(group.medalsMax, row.medals);
        medals.push_back(static_cast<double>(row.medals));
        droughts.push_back(row.maxDrought);
    }
    // Each group comes from a setting seen in the rows, or is the overall group, so it always has
    // at least one row.
    assert(group.runs > 0);
    const auto n = static_cast<double>(group.runs);
    // No analysis comes near the limit (fewer than 2^31 games a row, 6 rows a run index);
    // rows no run can give keep a finite count.
    group.games = games > std::numeric_limits<std::int64_t>::max()
        ? std::numeric_limits<std::int64_t>::max()
        : static_cast<std::int64_t>(games);

    // The ratio of the sums, not the mean of per-run ratios. It is NaN when every row has 0 in and
    // 0 out, and infinite when in sums to 0 but out does not.
    group.payout = static_cast<double>(sumOut) / static_cast<double>(sumIn);
    group.medalsMean = static_cast<double>(sumMedals) / n;
    double residualSquares = 0;
    double deviationSquares = 0;
    for (std::size_t k : order) {
        const RunRow& row = rows[k];
        if (!InGroup(row, setting))
            continue;
        // The residual of each run about the pooled ratio. Their squared sum, together with the
        // mean medals in, gives the delta-method interval of the ratio in RatioInterval.
        const double residual
            = static_cast<double>(row.medalsOut) - group.payout * static_cast<double>(row.medalsIn);
        residualSquares += residual * residual;
        const double deviation = static_cast<double>(row.medals) - group.medalsMean;
        deviationSquares += deviation * deviation;
    }
    group.payoutInterval = RatioInterval(
        group.payout, residualSquares, group.runs, static_cast<double>(sumIn) / n, kIntervalLevel);
    // The sample deviation divides by n - 1, so a single run has none.
    group.medalsSd = group.runs < 2 ? kNaN : std::sqrt(deviationSquares / (n - 1));

    // Percentile reads a sorted vector. The caller also relies on `medals` staying sorted after
    // the last group, for the histogram edges.
    std::sort(medals.begin(), medals.end());
    for (std::size_t i = 0; i < kSummaryPercentiles.size(); ++i)
        group.medalsPercentiles[i] = Percentile(medals, kSummaryPercentiles[i]);

    group.winRate = static_cast<double>(wins) / n;
    // The Wilson interval stays inside [0, 1] even with 0 wins or all wins.
    group.winInterval = WilsonInterval(wins, group.runs, kIntervalLevel);
    group.yenMean = group.medalsMean * kYenPerMedal;
    group.bigRate = RateOf(games, big);
    group.regRate = RateOf(games, reg);
    group.bonusRate = RateOf(games, big + reg);
    group.bigFirstRate = RateOf(games, bigFirst);
    group.droughtMean = static_cast<double>(sumDrought) / n;
    std::sort(droughts.begin(), droughts.end());
    group.droughtP95 = Percentile(droughts, 0.95);
    return group;
}

MedalBand SummarizeBand(std::span<const RunRow> rows, std::span<const std::size_t> order,
    const std::vector<GroupSummary>& groups, const BandSamples& band)
{
    MedalBand result;
    // One sample per listed game count for each row. An empty list leaves the band empty, with no
    // per-group lines.
    const std::size_t width = band.games.size();
    if (width == 0)
        return result;
    assert(band.medals.size() == rows.size() * width);
    result.games = band.games;
    // A row's samples lie together; the percentiles want one game count of every row. Columns
    // are gathered kBlock at a time so that each row's samples are read in one sweep.
    constexpr std::size_t kBlock = 16;
    std::vector<std::size_t> members;
    std::vector<std::int32_t> columns;
    IntegerPercentiles percentiles;
    std::array<double, kSummaryPercentiles.size()> values {};
    for (const GroupSummary& group : groups) {
        members.clear();
        for (std::size_t k : order)
            if (InGroup(rows[k], group.setting))
                members.push_back(k);
        const std::size_t n = members.size();
        auto& lines = result.percentiles.emplace_back();
        for (auto& line : lines)
            line.resize(width);
        // Each block copies up to kBlock columns of every member row into `columns`, stored column
        // by column. For example, with n = 6 the value at block column b for member i lands at b *
        // 6 + i. A width of 40 is handled as blocks of 16, 16 and 8.
        for (std::size_t j0 = 0; j0 < width; j0 += kBlock) {
            const std::size_t block = std::min(kBlock, width - j0);
            columns.resize(block * n);
            for (std::size_t i = 0; i < n; ++i) {
                const std::int32_t* samples = band.medals.data() + members[i] * width + j0;
                for (std::size_t b = 0; b < block; ++b)
                    columns[b * n + i] = samples[b];
            }
            for (std::size_t b = 0; b < block; ++b) {
                // Each column's n values give one value per percentile at game count j0 + b. These
                // fill lines[p][j0 + b].
                percentiles.Compute(
                    std::span(columns).subspan(b * n, n), kSummaryPercentiles, values);
                for (std::size_t p = 0; p < values.size(); ++p)
                    lines[p][j0 + b] = values[p];
            }
        }
        auto& samples = result.samples.emplace_back();
        // Members are taken in run order, so the samples are the group's first kBandSampleRuns
        // runs, or fewer if the group is smaller.
        for (std::size_t i = 0; i < n && i < kBandSampleRuns; ++i) {
            const std::size_t k = members[i];
            const auto first = band.medals.begin() + static_cast<std::ptrdiff_t>(k * width);
            samples.push_back({ rows[k].run, rows[k].setting,
                std::vector<std::int32_t>(first, first + static_cast<std::ptrdiff_t>(width)) });
        }
    }
    return result;
}

} // namespace

AnalysisSummary SummarizeRuns(std::span<const RunRow> rows, const BandSamples* band)
{
    AnalysisSummary summary;
    if (rows.empty())
        return summary;
    // Holds indices into `rows`, so the rows themselves are never reordered.
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::size_t { 0 });
    // The sort is skipped when rows already arrive in run order. stable_sort keeps rows with the
    // same run and setting in their input order.
    if (!std::is_sorted(rows.begin(), rows.end(), RunOrder)) {
        std::stable_sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return RunOrder(rows[a], rows[b]); });
    }

    // Indexed by setting value, so settings come out ascending.
    std::array<bool, kMaxSetting + 1> played {};
    for (const RunRow& row : rows) {
        assert(IsValidSetting(row.setting));
        played[static_cast<std::size_t>(row.setting)] = true;
    }
    std::vector<std::int32_t> settings;
    for (std::int32_t s = kMinSetting; s <= kMaxSetting; ++s)
        if (played[static_cast<std::size_t>(s)])
            settings.push_back(s);
    // The overall group is added only when it would differ from the single setting group.
    if (settings.size() > 1)
        settings.push_back(kOverallGroup);

    // The last group covers every row, so its sorted balances give the histogram's bins.
    std::vector<double> medals;
    // Each group's drought values are rebuilt and sorted in turn.
    std::vector<double> droughts;
    for (std::int32_t setting : settings)
        summary.groups.push_back(SummarizeGroup(rows, order, setting, medals, droughts));

    // These edges come from the last group's balances, which cover every row. Every group is then
    // counted in the same bins.
    summary.histogram.edges = FreedmanDiaconisEdges(medals, kMaxHistogramBins);
    // With n edges there are n - 1 bins.
    const std::size_t bins = summary.histogram.edges.size() - 1;
    for (const GroupSummary& group : summary.groups) {
        auto& counts = summary.histogram.counts.emplace_back(bins, 0);
        // Counting needs no order, so rows are read as given.
        for (const RunRow& row : rows) {
            if (!InGroup(row, group.setting))
                continue;
            const std::int64_t bin
                = HistogramBin(summary.histogram.edges, static_cast<double>(row.medals));
            assert(bin >= 0);
            ++counts[static_cast<std::size_t>(bin)];
        }
    }

    // The band is built only when samples are given; otherwise it keeps its empty default.
    if (band)
        summary.band = SummarizeBand(rows, order, summary.groups, *band);
    return summary;
}
