#include "estimate/count_runs.h"
#include "estimate/model_generation.h"
#include "estimate/model_source.h"
#include "estimate/shipped_model.h"
#include "runs/planned_runs.h"
#include "runs/runs_request.h"
#include "simulation/run_signature.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// A model small enough for a test: a few runs, short lengths.
ModelRequest SmallRequest(std::int32_t threads)
{
    ModelRequest request;
    request.runs = 24;
    request.longRuns = 8;
    request.shortGames = 1000;
    request.longGames = 3000;
    request.curveRuns = 6;
    request.curveGames = 2000;
    request.curveStep = 1000;
    request.threads = threads;
    return request;
}

// The counts at a checkpoint are those of the row of a run of that length.
TEST(ModelGeneration, CheckpointCountsEqualTheAnalysisRows)
{
    CountRunsRequest request;
    request.seed = 9;
    request.firstRun = 40;
    request.runs = 3;
    request.plan.kind = SettingPlan::Kind::All;
    request.games = 2500;
    request.checkpoints = { 700, 2500 };
    request.threads = 2;
    RunsControl control;
    const auto counted = CountRuns(request, control);
    ASSERT_TRUE(counted);
    for (std::size_t j = 0; j < request.checkpoints.size(); ++j) {
        RunsRequest shorter = request;
        shorter.games = request.checkpoints[j];
        std::vector<RunRow> rows(static_cast<std::size_t>(RunsRowCount(shorter)));
        PlannedRunVisitor visitor;
        visitor.finished = [&](std::size_t k, std::int64_t run, std::int32_t, const Slot& played,
                               const RunTally& tally) { rows[k] = tally.Row(played, run); };
        RunsControl rowsControl;
        ASSERT_EQ(PlayPlannedRuns(shorter, {}, visitor, rowsControl), shorter.runs);
        ASSERT_EQ(rows.size(), counted->Rows());
        for (std::size_t r = 0; r < rows.size(); ++r) {
            SCOPED_TRACE(testing::Message() << j << " " << r);
            const RunRow& row = rows[r];
            EXPECT_EQ(counted->settings[r], row.setting);
            EXPECT_EQ(counted->At(r, j),
                (RunCounts { row.big, row.reg, row.koyaku[SmallRoleIndex(kRoleHazure)] }));
            if (j + 1 == request.checkpoints.size()) {
                EXPECT_EQ(counted->totals[r], counted->At(r, j));
            }
        }
    }
}

TEST(ModelGeneration, IsTheSameForEveryThreadCount)
{
    RunsControl one;
    RunsControl two;
    const auto a = GenerateSettingModel(SmallRequest(1), one);
    const auto b = GenerateSettingModel(SmallRequest(2), two);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*a, *b);
    // The grid opens at 0 games and holds every grid game count up to the long runs' length;
    // the curve has a point per step.
    ASSERT_EQ(a->grid.size(), 25u);
    EXPECT_EQ(a->grid.front().games, 0);
    EXPECT_EQ(a->grid.back().games, 3000);
    ASSERT_EQ(a->accuracy.size(), 2u);
    EXPECT_EQ(a->accuracy[1].games, 2000);
    EXPECT_EQ(SettingModelSource(*a), SettingModelSource(*b));
}

TEST(ModelGeneration, StopsWhenCancelled)
{
    RunsControl control;
    control.cancel = true;
    EXPECT_FALSE(GenerateSettingModel(SmallRequest(2), control));
}

TEST(ModelGeneration, RefusesRequestsItCannotPlay)
{
    struct Case
    {
        ModelRequest request;
        std::uint64_t memory;
        bool accepted;
    };
    ModelRequest noLong = SmallRequest(1);
    noLong.longRuns = 0;
    ModelRequest tooManyLong = SmallRequest(1);
    tooManyLong.longRuns = 25;
    ModelRequest shortTooShort = SmallRequest(1);
    shortTooShort.shortGames = 10;
    ModelRequest noThreads = SmallRequest(0);
    const Case cases[] = {
        { SmallRequest(1), 1u << 30, true },
        { SmallRequest(1), 1000, false },
        { noLong, 1u << 30, false },
        { tooManyLong, 1u << 30, false },
        { shortTooShort, 1u << 30, false },
        { noThreads, 1u << 30, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(!CheckModelRequest(c.request, c.memory), c.accepted);
}

// The tree's generated source is exactly what the writer gives for the model it defines: every
// number reads back to the same double, and nobody edited the file by hand.
TEST(ModelGeneration, ShippedSourceIsTheWritersText)
{
    std::ifstream file(ZORURAVUV_SOURCE_DIR "/estimate/setting_model_data.cpp", std::ios::binary);
    ASSERT_TRUE(file);
    std::ostringstream text;
    text << file.rdbuf();
    EXPECT_EQ(SettingModelSource(ShippedSettingModel()), text.str());
    const SettingModel& model = ShippedSettingModel();
    EXPECT_EQ(model.seed, kModelSeed);
    EXPECT_EQ(model.grid.back().games, kModelGridGames.back());
}

// The shipped model was fitted to this machine's runs. A change to the machine's tables or rules
// changes its signature; the model must then be fitted again.
TEST(ModelGeneration, ShippedModelWasFittedToThisMachine)
{
    EXPECT_EQ(ShippedSettingModel().machineSignature, MachineSignature())
        << "the shipped setting model was fitted to another machine: regenerate it with "
           "cmake --build build --target estimate-model-data (docs/ESTIMATION.md)";
}

} // namespace
