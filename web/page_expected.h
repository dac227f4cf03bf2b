#pragma once

#include "estimate/estimate_input.h"
#include "expected/expected_mixture.h"
#include "expected/expected_statistics.h"
#include "expected/sums_file.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The page's 期待値 of the machine in front of the player: the tool's sums of each setting's own
// runs, after a bonus (通常) and from a reset (朝一), shipped as files beside the page and read
// by the core's sums-file reader; their figures at the g the data counter shows, per setting
// and mixed by the 設定判別's posterior.

// The shipped sums file of one setting's runs: "ev-bonus-1.tsv" .. "ev-reset-6.tsv", each with
// its zone file (ZoneFilePath) beside it.
std::string PageExpectedFileName(EntryStretches from, std::int32_t setting);

class PageExpectedTables
{
public:
    // The figures of every setting for one quit rule: each setting's 期待値 at g = 0..1920 and
    // its 狙い目.
    struct QuitFigures
    {
        std::array<std::vector<ExpectedPoint>, kMaxSetting> curves;
        std::array<AimPoint, kMaxSetting> aims;
    };

    // Reads one shipped sums file and its zone file from their whole texts (`name`, the sums
    // file's name, in the messages): the sums of one setting's runs, 通常 or 朝一 as the zone
    // file records. The reader's message for a damaged file; refused when the file holds other
    // than one setting, its quit list differs from the files' read before, or its setting is
    // read already.
    std::optional<std::string> Add(
        std::string_view name, const std::string& sumsText, const std::string& zonesText);

    // All six settings of `from` are read.
    bool Complete(EntryStretches from) const;
    // The quit rules of every file read, ascending.
    const std::vector<std::int32_t>& QuitGames() const { return quitGames; }
    // The passes whose runs make setting s's table of `from`.
    const std::vector<PassRecord>& Passes(EntryStretches from, std::int32_t setting) const;
    const SettingSums& Sums(EntryStretches from, std::int32_t setting) const;
    // Quit rule `quit` (an index into QuitGames) of a complete table. A setting's figures are
    // worked out as its file is read, so that no keystroke waits for them.
    const QuitFigures& Figures(EntryStretches from, std::size_t quit) const;

private:
    struct Table
    {
        ExpectedValueSums sums;
        std::array<std::vector<PassRecord>, kMaxSetting> passes;
        std::vector<QuitFigures> figures; // by quit index
    };
    Table& TableOf(EntryStretches from);
    const Table& TableOf(EntryStretches from) const;

    std::vector<std::int32_t> quitGames;
    std::array<Table, 2> tables; // 通常, 朝一
};

// The section's inputs as the user gives them.
struct PageExpectedInput
{
    EntryStretches from = EntryStretches::AfterBonus;
    std::string games; // g, games since the last bonus as typed (ParseEntryGames)
    std::int32_t quitGames = 0; // one of the tables' quit rules
    std::string exchange; // medals per 100 yen as typed (ParseExchange)
    EstimateTexts estimate; // the 設定判別's texts: its posterior weighs the settings
};

// One row of the section: the figures at g, in medals and in yen, and the 狙い目 of its curve.
struct PageExpectedFigure
{
    ExpectedPoint point;
    double yen = ExpectedPoint::kUndefined;
    double yenLow = ExpectedPoint::kUndefined;
    double yenHigh = ExpectedPoint::kUndefined;
    AimPoint aim;
    bool pastAim = false; // g is at or past the 狙い目
};

struct PageExpected
{
    bool ok = false;
    std::string message; // why the games or the exchange rate are refused
    std::int32_t g = 0;
    double exchange = 0;
    std::array<PageExpectedFigure, kMaxSetting> settings;

    // The settings mixed by the 設定判別's posterior, which is the prior itself while no game is
    // counted; left out, with the reason, while the 設定判別 refuses its texts.
    bool weighted = false;
    std::string weightsMessage;
    bool priorOnly = false;
    SettingChances weights {};
    PageExpectedFigure mixed;
    // The mixed 期待値 and its interval at every g for the chart: NaN where a weighted setting
    // has fewer than kMinAimEntries entries.
    std::vector<double> curveMedals;
    std::vector<double> curveLow;
    std::vector<double> curveHigh;
};

// The section's figures for the inputs, from a table that is complete for `input.from`.
PageExpected ExpectedForPage(const PageExpectedTables& tables, const PageExpectedInput& input);

// A 期待値 pass on one thread, as `ev --games games --runs runs --setting setting --seed seed`
// plays it (通常, the default quit rules): the sums of its runs. The benchmark times it to
// weigh playing the tables in the page against shipping them; the tests compare it with the
// tool's pass.
ExpectedValueSums PlayExpectedForPage(
    std::int32_t setting, std::int32_t games, std::int64_t runs, std::uint32_t seed);
