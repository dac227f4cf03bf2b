// Any bytes, opened as a simulation file: the reader accepts or refuses them without a crash, and
// whatever it accepts goes on through everything a file reaches in the window and the tool: the
// statistics, the summary and tables, the bonus rows, every play-list cell, the chart feeds and
// the line, marker and bar reductions. The same bytes are also taken as a history without the
// reader's checks, so the results stay sound on any history they are given.
#include "plotting/level_of_detail.h"
#include "results/play_list.h"
#include "results/results.h"
#include "simfile/simulation_file.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// The reductions for a few windows over the whole run and parts of it, as zooming asks.
void Reduce(const ChartFeeds& feeds)
{
    const double last = feeds.bottomAxisMax;
    const ValueWindow windows[] = {
        { 1, last, -1e6, 1e6 },
        { last / 3, last / 2, -50, 50 },
        { -1e12, 1e12, -1e12, 1e12 },
    };
    for (const ValueWindow& w : windows) {
        for (const auto* line : { &feeds.modeLine, &feeds.balanceLine }) {
            const LineLevelOfDetail lod(*line);
            const auto kept = lod.Reduce(w.xMin, w.xMax, 97);
            Check(kept == ReduceLineByScan(line->Points(), w.xMin, w.xMax, 97));
            for (std::size_t i : kept)
                Check(i < line->size());
        }
        for (const MarkerFeed& marker : feeds.markers) {
            const bool sorted = IsSortedByX(marker.points);
            for (std::size_t i : ThinMarkers(marker.points, sorted, w, 83, 29))
                Check(i < marker.points.size());
        }
        for (std::size_t i : ReduceBars(feeds.bars, w.xMin, w.xMax, 61))
            Check(i < feeds.bars.size());
    }
}

void ShowEverything(const GameHistory& history)
{
    const Results results = ComputeResults(history);
    Check(results.progress >= 0 && results.progress <= 100);
    const PlayListTexts texts(history);
    Check(texts.size() == history.size());
    for (std::size_t row = 0; row < texts.size(); ++row)
        for (const std::string& cell : texts.Row(row))
            Check(cell.size() < 64);
    std::ostringstream tables;
    WriteTablesTsv(tables, results);
    Reduce(results.charts);
}

// The bytes after the header as records, unchecked.
GameHistory RawHistory(const std::uint8_t* data, std::size_t size)
{
    GameHistory history;
    for (std::size_t at = 8; at + 40 <= size; at += 40) {
        std::int32_t v[10];
        std::memcpy(v, data + at, sizeof v);
        history.push_back({ v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9] });
    }
    return history;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ReadFileResult result = DecodeSimulationFile(
        { reinterpret_cast<const std::byte*>(data), size }, MemoryBudget(1ull << 30));
    if (result.status.ok) {
        const std::size_t records = (size - 8) / 40;
        Check(result.history.size() == records);
        for (std::size_t i = 0; i < GameHistory::kListCount; ++i)
            Check(result.history.List(i).size() == records);
        // What was read is written back byte for byte.
        const std::string again = EncodeSimulationFile(result.header, result.history);
        Check(std::memcmp(again.data(), data, again.size()) == 0);
        ShowEverything(result.history);
    } else {
        Check(result.failure == ReadFailure::kNotSimulationFile && result.history.empty());
    }
    ShowEverything(RawHistory(data, size));
    return 0;
}
