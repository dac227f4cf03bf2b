/*
 * Checks the sums and zone files of expected-value passes. It confirms that 128-bit integers
 * round-trip as decimal text and that the sums table holds one row per setting, quit and entry
 * point. A pass written by WriteSumsTable and WriteZoneTable must read back equal through
 * ReadSumsTable and then ReadZoneTable. Damaged texts must be refused with a message naming the
 * fault, and AddSumsFile must merge pieces of one pass while refusing pieces that cannot belong to
 * it. The helpers run a small real pass and write it through a temporary file, so each check goes
 * through the real writers and readers.
 */
#include "expected/expected_runs.h"
#include "expected/sums_file.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace {

// What a writer puts into a file, read back as text.
template <class Write>
std::string WrittenText(Write write)
{
    // The process id keeps test binaries running in parallel from writing the same file, and the
    // file is removed once its text is read.
    const std::string path = (std::filesystem::temp_directory_path()
        / ("zoruravuv-sums-" + std::to_string(::getpid()) + ".tsv"))
                                 .string();
    // A writer reports success as nullopt; any message fails the test, but the text is still read
    // back.
    EXPECT_EQ(WriteWholeFile(path, [&](OutputFile& file) { return write(file); }), std::nullopt);
    // Binary mode keeps the bytes exactly as written, so the line endings compared later are the
    // writer's own.
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return text;
}

ExpectedValueResult SmallPass(const char* setting, std::int64_t firstRun, std::int32_t runs,
    std::vector<std::int32_t> quits = { 0, 1, 32, 193 })
{
    // 800 games a run, seed 11 and two threads keep the pass small; callers choose the setting
    // plan, first run, run count and quits.
    ExpectedValueRequest request;
    request.games = 800;
    request.runs = runs;
    request.firstRun = firstRun;
    // std::get throws if the text does not parse to a plan, so a bad setting fails the test at
    // once.
    request.plan = std::get<SettingPlan>(ParseSettingPlan(setting));
    request.seed = 11;
    request.quitGames = std::move(quits);
    request.threads = 2;
    RunsControl control;
    return RunExpectedValue(request, control);
}

// The sums file and zone file of a pass, as texts.
std::pair<std::string, std::string> FilesOf(const ExpectedValueResult& result)
{
    // The zone file describes the pass through its record, built from the request and the runs
    // actually completed.
    const std::vector<PassRecord> passes { PassRecordOf(result.request, result.completeRuns) };
    return { WrittenText([&](OutputFile& f) { return WriteSumsTable(f, result.sums); }),
        WrittenText([&](OutputFile& f) { return WriteZoneTable(f, result.sums, passes); }) };
}

std::optional<std::string> ReadBoth(
    const std::string& sumsText, const std::string& zoneText, SumsFileContent& content)
{
    std::istringstream sums(sumsText);
    // The sums are read first, and a failure there stops before the zones; the zone reader fills
    // the same content, so its rows can be checked against the settings and quits already read.
    if (auto failure = ReadSumsTable(sums, "s.tsv", content))
        return failure;
    std::istringstream zones(zoneText);
    return ReadZoneTable(zones, "s.tsv.zones", content);
}

} // namespace

TEST(SumsFile, IntegersOf128BitsReadBackAsWritten)
{
    // 2^100 needs more than 64 bits; min and max are -2^127 and 2^127 - 1, the two ends of the
    // range.
    const Int128 big = static_cast<Int128>(1) << 100;
    const Int128 min = static_cast<Int128>(-1) << 127;
    const Int128 max = ~min;
    for (const Int128 value :
        { Int128 { 0 }, Int128 { -1 }, Int128 { 1234567 }, big, -big, min, max })
        EXPECT_TRUE(ParseInt128(Int128Text(value)) == value) << Int128Text(value);
    EXPECT_EQ(Int128Text(big), "1267650600228229401496703205376");
    EXPECT_EQ(Int128Text(min), "-170141183460469231731687303715884105728");
    // Refused are: empty text, a lone sign, a plus sign, a trailing space, hex, a fraction, and
    // the two integers one past either end of the range.
    for (const char* bad :
        { "", "-", "+1", "1 ", "0x10", "1.0", "170141183460469231731687303715884105728",
            "-170141183460469231731687303715884105729" })
        EXPECT_FALSE(ParseInt128(bad)) << bad;
}

TEST(SumsFile, HasOneLineOfPlainIntegersPerSettingQuitAndEntryPoint)
{
    // Quits 0 and 5; only settings 1 and 3 get runs, and the row count below shows that settings
    // without runs are left out.
    ExpectedValueSums sums({ 0, 5 });
    SettingSums& three = sums.ForSetting(3);
    three.runs = 2;
    three.entries[0] = 4;
    three.nn[0] = 10;
    three.quits[1].net[0] = -17;
    three.quits[1].games[0] = 123;
    three.quits[1].ee[0] = static_cast<Int128>(1) << 70;
    three.quits[1].en[0] = -6;
    sums.ForSetting(1).runs = 1;
    const std::string text = WrittenText([&](OutputFile& f) { return WriteSumsTable(f, sums); });
    std::istringstream lines(text);
    std::vector<std::string> all;
    for (std::string line; std::getline(lines, line);)
        all.push_back(line);
    // The header, then settings 1 and 3 times quits 0 and 5, each a block of kEntryPoints rows
    // whose g runs from 0 to 1920.
    ASSERT_EQ(all.size(), 1 + 4 * kEntryPoints); // two settings, two rules
    EXPECT_EQ(all[0], "setting\tquit\tg\truns\tentries\tnet\tgames\tee\tnn\ten");
    EXPECT_EQ(all[1], "1\t0\t0\t1\t0\t0\t0\t0\t0\t0");
    // Row kEntryPoints is the last entry point, g 1920, of the first block, setting 1 with quit 0.
    EXPECT_EQ(all[kEntryPoints], "1\t0\t1920\t1\t0\t0\t0\t0\t0\t0");
    // Setting 3 with quit 5 starts after three full blocks; its ee sum of 2^70 is written in full
    // as plain digits.
    EXPECT_EQ(all[1 + 3 * kEntryPoints], "3\t5\t0\t2\t4\t-17\t123\t1180591620717411303424\t10\t-6");
    EXPECT_EQ(all.back(), "3\t5\t1920\t2\t0\t0\t0\t0\t0\t0");
}

TEST(SumsFile, APassReadsBackWithItsZonesAndRuns)
{
    // Plan all, runs 3 to 6; the zone file opens with a runs section recording seed, first run,
    // run count, games, setting, the from value bonus and the quits.
    const ExpectedValueResult result = SmallPass("all", 3, 4);
    const auto [sumsText, zoneText] = FilesOf(result);
    EXPECT_EQ(zoneText.substr(0, zoneText.find("[zones]")),
        "[runs]\nseed\tfirst_run\truns\tgames\tsetting\tfrom\tquit\n11\t3\t4\t800\tall\tbonus\t0,1,"
        "32,193\n");
    SumsFileContent content;
    ASSERT_EQ(ReadBoth(sumsText, zoneText, content), std::nullopt);
    EXPECT_TRUE(content.described);
    EXPECT_TRUE(content.sums == result.sums);
    EXPECT_EQ(content.passes, std::vector<PassRecord> { PassRecordOf(result.request, 4) });

    // Without its zone file the sums are all there but the zones are not.
    SumsFileContent bare;
    // Read alone, the sums file still fills every sum, but described stays false.
    std::istringstream in(sumsText);
    ASSERT_EQ(ReadSumsTable(in, "s.tsv", bare), std::nullopt);
    EXPECT_FALSE(bare.described);
    EXPECT_EQ(bare.sums.OfSetting(6).quits, result.sums.OfSetting(6).quits);
}

TEST(SumsFile, DamagedFilesAreRefusedWithTheirFault)
{
    // Setting 6 only, quits 0 and 1, two runs; a row beginning 6, 1, 5 is setting 6, quit 1, entry
    // point 5, and its runs field is 2.
    const ExpectedValueResult result = SmallPass("6", 0, 2, { 0, 1 });
    const auto [sums, zones] = FilesOf(result);
    const std::string header = sums.substr(0, sums.find('\n') + 1);
    // Replaces only the first match; the check that the match exists keeps a case from testing
    // unchanged text.
    const auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    // The first data row with its newline, used both to duplicate a row and to drop one.
    const std::string firstRow
        = sums.substr(header.size(), sums.find('\n', header.size()) + 1 - header.size());
    struct Case
    {
        std::string sums;
        std::string zones;
        std::string message;
    };
    // Each case damages one thing and expects a fragment of the reader's message; a quit of 1921
    // is one past the allowed 0 to 1920, and runs of 3 in one row disagree with the other rows' 2.
    const Case cases[] = {
        { "", zones, "は空です" },
        { "setting\tquit\n", zones, "1行目が見出しではありません" },
        { header, zones, "集計の行がありません" },
        { replaced(sums, "\n6\t1\t5\t", "\n6\t1\t5\t2\t"), zones, "列の数が10ではありません" },
        { replaced(sums, "\n6\t1\t5\t2\t", "\n6\t1\t5\tx\t"), zones, "整数でない値があります" },
        { replaced(sums, "\n6\t1\t5\t", "\n7\t1\t5\t"), zones, "設定が1～6ではありません" },
        { replaced(sums, "\n6\t1\t5\t", "\n6\t1921\t5\t"), zones, "0～1920" },
        { replaced(sums, "\n6\t1\t5\t2\t", "\n6\t1\t5\t0\t"), zones, "負の値か0の runs" },
        { sums + firstRow, zones, "欠けているか重複" },
        { replaced(sums, firstRow, ""), zones, "欠けているか重複" },
        { replaced(sums, "\n6\t1\t5\t2\t", "\n6\t1\t5\t3\t"), zones, "ヤメ時によって異なります" },
        { sums, "", "ゾーン表ファイルではありません" },
        { sums, replaced(zones, "\t0,1\n", "\t0,2\n"), "ヤメ時が集計ファイルと異なります" },
        { sums, replaced(zones, "\t800\t", "\t0\t"), "games が正しくありません" },
        { sums, replaced(zones, "\t6\tbonus", "\t9\tbonus"), "設定は、1～6" },
        { sums, replaced(zones, "\tbonus\t", "\tnoon\t"), "--from は" },
        { sums, zones.substr(0, zones.find("[zones]")), "[zones] がありません" },
        { sums, replaced(zones, "\n6\t2\t", "\n5\t2\t"), "集計ファイルにない設定です" },
        { sums, replaced(zones, "\n6\t2\t", "\n6\t3\t"), "順に並んでいません" },
        { sums, zones.substr(0, zones.size() - 20), "ゾーンの行" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        SumsFileContent content;
        const std::optional<std::string> failure = ReadBoth(c.sums, c.zones, content);
        // Every case must fail, and its message must contain the expected fragment; the trace
        // names the failing case.
        ASSERT_TRUE(failure.has_value());
        EXPECT_NE(failure->find(c.message), std::string::npos) << *failure;
    }
}

TEST(SumsFile, PiecesAddUpUnlessTheyCannotBeOnePass)
{
    // Content as if both files had been read: the pass's sums, its one record and described set.
    const auto content = [](const ExpectedValueResult& result) {
        SumsFileContent c { result.sums, { PassRecordOf(result.request, result.completeRuns) },
            true };
        return c;
    };
    // Plan ?, runs 0 to 5 in one pass, against runs 0 to 1 and 2 to 5 added as two pieces; equal
    // sums show the pieces add up exactly, with two records kept.
    const SumsFileContent whole = content(SmallPass("?", 0, 6));
    SumsFileContent total;
    ASSERT_EQ(AddSumsFile(total, content(SmallPass("?", 0, 2)), "a"), std::nullopt);
    ASSERT_EQ(AddSumsFile(total, content(SmallPass("?", 2, 4)), "b"), std::nullopt);
    EXPECT_TRUE(total.sums == whole.sums);
    EXPECT_TRUE(total.described);
    EXPECT_EQ(total.passes.size(), 2u);

    // Run 6 alone is the next unused run, so each change below is the only reason for a refusal.
    SumsFileContent other = content(SmallPass("?", 6, 1));
    struct Case
    {
        const char* message;
        std::function<void(SumsFileContent&)> change;
    };
    // A different quit list, game count, setting plan or entry stretches, or a first run of 5 that
    // overlaps run 5 already in the total, each make the piece not part of the same pass.
    const Case cases[] = {
        { "ヤメ時の一覧",
            [](SumsFileContent& c) {
                c.sums = ExpectedValueSums({ 0, 1 });
                c.sums.ForSetting(1).runs = 1;
            } },
        { "Play数・設定・--from", [](SumsFileContent& c) { c.passes[0].games = 900; } },
        { "Play数・設定・--from",
            [](SumsFileContent& c) { c.passes[0].plan.kind = SettingPlan::Kind::All; } },
        { "Play数・設定・--from",
            [](SumsFileContent& c) { c.passes[0].stretches = EntryStretches::FromReset; } },
        { "回 5 が重複", [](SumsFileContent& c) { c.passes[0].firstRun = 5; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        SumsFileContent changed = other;
        c.change(changed);
        // Each attempt works on a copy, so a refused piece cannot alter the total seen by the next
        // case.
        SumsFileContent attempt = total;
        const auto failure = AddSumsFile(attempt, changed, "c");
        ASSERT_TRUE(failure.has_value());
        EXPECT_NE(failure->find(c.message), std::string::npos) << *failure;
    }
    // Another seed's runs are other runs.
    SumsFileContent seeded = other;
    // Under seed 12, run 0 does not clash with seed 11's run 0 in the total.
    seeded.passes[0].seed = 12;
    seeded.passes[0].firstRun = 0;
    EXPECT_EQ(AddSumsFile(total, seeded, "d"), std::nullopt);
    // A piece without its zone file leaves the total without zones.
    SumsFileContent bare = other;
    bare.described = false;
    // A piece read without its zone file has no record; adding it still succeeds but clears
    // described on the total.
    bare.passes.clear();
    EXPECT_EQ(AddSumsFile(total, bare, "e"), std::nullopt);
    EXPECT_FALSE(total.described);
}
