#pragma once

#include "results/run_line_feed.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What the six charts show, as plain data. Colours are 0xRRGGBB.

// A points-only marker series of the slump graph. Every point of a series has the series'
// colour.
struct MarkerFeed
{
    std::string name; // "BIG", "REG", "Cherry", "Matu", "Tawara", "Hazure"
    std::uint32_t colour;
    std::vector<ChartPoint> points;

    bool operator==(const MarkerFeed&) const = default;
};

struct BarFeed
{
    std::int32_t x; // running number of the bonus win, from 1
    std::int32_t y; // normal games it took (PlayNumHist)
    std::uint32_t colour;

    bool operator==(const BarFeed&) const = default;
};

struct PieSliceFeed
{
    std::string label;
    std::uint32_t colour;
    std::int32_t value;

    bool operator==(const PieSliceFeed&) const = default;
};

enum MarkerIndex : std::size_t {
    kMarkerBig,
    kMarkerReg,
    kMarkerCherry,
    kMarkerMatu,
    kMarkerTawara,
    kMarkerHazure,
    kMarkerCount
};

// The legend name and colour of each marker series, in MarkerIndex order.
struct MarkerStyle
{
    std::string_view name;
    std::uint32_t colour;
};
inline constexpr std::array<MarkerStyle, kMarkerCount> kMarkerStyles { {
    { "BIG", 0x0000FF },
    { "REG", 0x000000 },
    { "Cherry", 0xFF0000 },
    { "Matu", 0x008000 },
    { "Tawara", 0xFFFF00 },
    { "Hazure", 0xFFFFFF },
} };

enum PieIndex : std::size_t { kPieRen, kPieKoyaku, kPieModeStay, kPieRtCancel, kPieCount };

struct ChartFeeds
{
    // Bottom axis of the slump graph: 1 to gameCount.
    std::int32_t bottomAxisMin = 1;
    std::int32_t bottomAxisMax = 0;

    // One point per normal game, in history order: x TotalPlayHist; y ModeHist + 1 (right
    // axis, 1..3; 0, below the axis, for a mode the machine does not have) or MedalHist. A run's
    // x count 1, 2, 3, …, so the mode line keeps only where it changes and the balance line only
    // its values (RunLineFeed).
    RunLineFeed modeLine;
    RunLineFeed balanceLine;

    std::array<MarkerFeed, kMarkerCount> markers;
    std::vector<BarFeed> bars;
    std::array<std::vector<PieSliceFeed>, kPieCount> pies;

    bool operator==(const ChartFeeds&) const = default;
};

class GameHistory;
struct ResultStats;

// Feeds every chart from a history and its statistics. The bottom axis runs from 1 to
// gameCount, or 1 to 1 when gameCount is below 1 (an empty history or one from a file).
// Markers by YakuHist at every entry (純ハズレ only where BonusHist is 0, so 俵 of bonus games
// are shown and 純ハズレ of bonus games are not); one bar per bonus win (BIG #FF0000, REG
// #000000); the pies' slices in their legend order.
ChartFeeds BuildChartFeeds(const GameHistory& history, const ResultStats& stats);
