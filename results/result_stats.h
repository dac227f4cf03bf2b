#pragma once

#include "simulation/game_history.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The cause of a bonus win (an entry whose YakuHist is 6 or 7). The first six values are also
// the indexes of ResultStats::rtCancelCount.
enum BonusCause : std::int32_t {
    kCauseRegularRt, // "規定RT": ControlHist 0, PlayNumHist not 1
    kCauseBig, // ControlHist 1
    kCauseReg, // ControlHist 2
    kCauseCherry, // ControlHist 3
    kCauseMatsu, // ControlHist 4
    kCauseHazure, // ControlHist 5
    kCauseChain, // "1G連": ControlHist 0, PlayNumHist 1
    kCauseUnknown, // ControlHist outside 0..5 (only from a file): counted nowhere, name ""
};

inline constexpr std::size_t kRtCancelCauseCount = 6;

BonusCause BonusCauseOf(std::int32_t control, std::int32_t playNum);

// "規定RT", "BIG", "REG", "チェリー", "松", "純ハズレ", "1G連", or "" for kCauseUnknown.
std::string_view BonusCauseName(BonusCause cause);

// Every cause but 1G連 (and an unknown one) is a first hit.
constexpr bool IsFirstHit(BonusCause cause) { return cause < kCauseChain; }

// The counts of one showing of results. All counts start at 0.
struct ResultStats
{
    std::int32_t gameCount = 0; // TotalPlayHist of the last entry; 0 for an empty history
    std::int32_t bigCount = 0; // normal games with YakuHist 6
    std::int32_t regCount = 0; // normal games with YakuHist 7
    std::int32_t bigFirstHitCount = 0; // YakuHist 6 entries whose cause is a first hit
    std::array<std::int32_t, 5> koyakuCount {}; // チェリー, 俵, 松, リプレイ, 純ハズレ
    std::array<std::int32_t, 3> modeStayCount {}; // normal games per mode
    std::array<std::int32_t, 8> renCount {}; // entries per NoteHist 1..8
    std::int32_t renTotal = 0;
    std::array<std::int32_t, kRtCancelCauseCount> rtCancelCount {}; // by BonusCause
    std::int32_t chainCount = 0; // 1G連 wins, not part of rtCancelTotal
    std::int32_t rtCancelTotal = 0;
    float bigRate = 0; // gameCount / bigCount truncated toward zero, 0 without BIG
    float regRate = 0;
    // MedalHist of the last entry times 20 yen (kYenPerMedal); 64-bit so that no file value
    // overflows it.
    std::int64_t balanceYen = 0;

    bool operator==(const ResultStats&) const = default;
};

// Counts games fed in history order, a block at a time, so that a run can be counted while it
// is played; the one counting that every ResultStats comes from.
class ResultStatsCounter
{
public:
    void Add(const GameBlock& games);
    // The statistics of every game fed so far; all zeros before the first.
    ResultStats Stats() const;

private:
    ResultStats counts;
    std::size_t entries = 0;
    std::int32_t lastTotalPlay = 0;
    std::int32_t lastMedal = 0;
};

// Counts over the history in one linear pass. An empty history gives all zeros.
ResultStats ComputeResultStats(const GameHistory& history);

// The four summary lines joined by "\n" (no trailing line feed), for example
// "BIG回数:25　REG回数:13\nBIG初当り回数:20\nBIG確率:1/320  REG確率:1/615\n収支:-12800円".
std::string SummaryText(const ResultStats& stats);

// Where the progress bar (0..100) stands after a results display: (entries / gameCount) * 100
// truncated and clamped to 0..100. A history without normal games counted (gameCount 0 or
// less, only from a file) gives a full bar; an empty history gives 0.
int FinalProgressPosition(std::size_t entries, std::int32_t gameCount);
