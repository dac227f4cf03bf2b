#include "simfile/simulation_file.h"
#include "simulation/simulation_run.h"
#include "testing/temp_folder.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

GameHistory TwoGames()
{
    GameHistory h;
    h.push_back({ 1, -3, 1, 0, 0, 4, 0, 0, 0, 20 });
    h.push_back({ 2, -3, 2, 2, 1, 6, 5, 0, 8, 60 });
    return h;
}

std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values) {
        const auto bits = static_cast<std::uint32_t>(v);
        for (int b = 0; b < 4; ++b)
            out.push_back(static_cast<char>((bits >> (8 * b)) & 0xff));
    }
    return out;
}

class SimulationFileOnDisk : public TempFolderTest
{
protected:
    static void WriteAll(const fs::path& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
};

const MemoryBudget kAmple(1ull << 40);

ReadFileResult Decode(const std::string& bytes, const MemoryBudget& budget = kAmple)
{
    return DecodeSimulationFile(
        { reinterpret_cast<const std::byte*>(bytes.data()), bytes.size() }, budget);
}

} // namespace

TEST(SimulationFile, GoldenBytes)
{
    const std::string expected = Bytes({ 6, 2 }) // setting, normal games
        + Bytes({ 1, -3, 1, 0, 0, 4, 0, 0, 0, 20 }) + Bytes({ 2, -3, 2, 2, 1, 6, 5, 0, 8, 60 });
    const std::string bytes = EncodeSimulationFile({ 6, 2 }, TwoGames());
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x06\x00\x00\x00", 4));
    EXPECT_EQ(bytes.substr(12, 4), std::string("\xFD\xFF\xFF\xFF", 4)); // -3
}

TEST(SimulationFile, DamagedAndOddInputs)
{
    const std::string good = EncodeSimulationFile({ 6, 2 }, TwoGames());
    struct Case
    {
        const char* name;
        std::string bytes;
        std::optional<std::size_t> records; // nullopt: refused as not a simulation file
        std::size_t ignored = 0; // bytes of a partial record at the end
    };
    const Case cases[] = {
        { "empty", "", std::nullopt },
        { "3 bytes", "\x01\x02\x03", std::nullopt },
        { "7 bytes", good.substr(0, 7), std::nullopt },
        { "header only", good.substr(0, 8), 0 },
        { "47 bytes", good.substr(0, 47), 0, 39 },
        { "one record", good.substr(0, 48), 1 },
        { "one record and 39 bytes", good.substr(0, 87), 1, 39 },
        { "complete", good, 2 },
        { "complete and 1 byte", good + "x", 2, 1 },
        { "setting 0", Bytes({ 0, 2 }) + good.substr(8), std::nullopt },
        { "setting 7", Bytes({ 7, 2 }) + good.substr(8), std::nullopt },
        { "negative games", Bytes({ 6, -1 }) + good.substr(8), std::nullopt },
        { "no games", Bytes({ 1, 0 }), 0 },
        // The first bytes of a PNG image: its signature read as a setting.
        { "an image", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), std::nullopt },
        { "a bad value in the partial record", good + std::string(20, '\xff'), 2, 20 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadFileResult result = Decode(c.bytes);
        EXPECT_EQ(result.status.ok, c.records.has_value());
        if (!c.records) {
            EXPECT_EQ(result.failure, ReadFailure::kNotSimulationFile);
            EXPECT_EQ(result.status.message, "シミュレーションファイルではありません。");
            EXPECT_TRUE(result.history.empty());
            continue;
        }
        EXPECT_EQ(result.history.size(), *c.records);
        for (std::size_t i = 0; i < GameHistory::kListCount; ++i)
            EXPECT_EQ(result.history.List(i).size(), *c.records);
        EXPECT_EQ(result.ignoredBytes, c.ignored);
        EXPECT_EQ(IgnoredBytesText(result.ignoredBytes).empty(), c.ignored == 0);
    }
    EXPECT_EQ(IgnoredBytesText(7), "末尾の7バイトは途中で切れた記録のため無視しました。");
    EXPECT_EQ(Decode(good).history, TwoGames());
    EXPECT_EQ(Decode(good).header, (RunHeader { 6, 2 }));
}

// Every list's range, swept at its edges in the last record: the machine's own extremes open,
// one step beyond is refused.
TEST(SimulationFile, RefusesValuesTheMachineCannotWrite)
{
    const std::string good = EncodeSimulationFile({ 6, 2 }, TwoGames());
    for (std::size_t j = 0; j < GameHistory::kListCount; ++j) {
        const GameHistory::ValueRange range = GameHistory::kValueRanges[j];
        struct Edge
        {
            std::int64_t value;
            bool accepted;
        };
        for (const Edge edge : { Edge { range.min, true }, Edge { range.max, true },
                 Edge { std::int64_t { range.min } - 1, false },
                 Edge { std::int64_t { range.max } + 1, false } }) {
            if (edge.value < INT32_MIN || edge.value > INT32_MAX)
                continue;
            SCOPED_TRACE(testing::Message() << "list " << j << " value " << edge.value);
            std::string bytes = good;
            bytes.replace(8 + 40 + 4 * j, 4, Bytes({ static_cast<int>(edge.value) }));
            const ReadFileResult result = Decode(bytes);
            EXPECT_EQ(result.status.ok, edge.accepted);
            if (edge.accepted) {
                EXPECT_EQ(result.history.List(j)[1], edge.value);
            }
        }
    }
    // The ranges are the machine's: a BIG ends on game 54, an RT is at most 60 games, the
    // longest countdown is 1921 games.
    EXPECT_EQ(GameHistory::kValueRanges[7].max, 54);
    EXPECT_EQ(GameHistory::kValueRanges[9].max, 60);
    EXPECT_EQ(GameHistory::kValueRanges[0].max, 1921);
}

// Every run the machine plays lies within the ranges: long runs of every setting open again.
TEST(SimulationFile, EveryRunIsWithinTheRanges)
{
    for (std::int32_t setting = 1; setting <= 6; ++setting) {
        Slot slot { RandomSource(static_cast<std::uint32_t>(setting) * 7919u) };
        GameHistory history;
        RunSimulation(slot, 200000, { false, setting }, history);
        const ReadFileResult read
            = Decode(EncodeSimulationFile({ slot.GetSetting(), slot.normalGames }, history));
        ASSERT_TRUE(read.status.ok) << "setting " << setting;
        EXPECT_EQ(read.history, history);
    }
}

// A file with more records than the budget allows to read and show is refused before it is
// held; one record fewer is read.
TEST(SimulationFile, RefusesWhatTheBudgetCannotHold)
{
    GameHistory history;
    for (int i = 1; i <= 100; ++i)
        history.push_back({ 1, -3 * i, i, 0, 0, 0, 0, 0, 0, 0 });
    const std::string bytes = EncodeSimulationFile({ 1, 100 }, history);
    const std::uint64_t perRecord
        = MemoryBudget::kHistoryBytesPerEntry + MemoryBudget::kDisplayBytesPerGame;
    EXPECT_TRUE(Decode(bytes, MemoryBudget(100 * perRecord)).status.ok);
    const ReadFileResult refused = Decode(bytes, MemoryBudget(100 * perRecord - 1));
    EXPECT_FALSE(refused.status.ok);
    EXPECT_EQ(refused.failure, ReadFailure::kTooLarge);
    EXPECT_TRUE(refused.history.empty());
}

TEST_F(SimulationFileOnDisk, RunSurvivesASaveAndAnOpen)
{
    Slot slot { RandomSource(77) };
    GameHistory history;
    RunSimulation(slot, 20000, { true, 0 }, history);
    const RunHeader header { slot.GetSetting(), slot.normalGames };
    const fs::path path = folder / "run.hbx";
    ASSERT_TRUE(WriteSimulationFile(path.string(), header, history).ok);
    EXPECT_EQ(fs::file_size(path), 8 + 40 * history.size());
    const ReadFileResult read = ReadSimulationFile(path.string(), kAmple);
    ASSERT_TRUE(read.status.ok);
    EXPECT_EQ(read.header, header);
    EXPECT_EQ(read.history, history);
    // Saving the same history again gives the same bytes.
    const std::string first = ReadAll(path);
    ASSERT_TRUE(WriteSimulationFile(path.string(), header, history).ok);
    EXPECT_EQ(ReadAll(path), first);
    EXPECT_EQ(FileCount(), 1u); // no temporary file left behind
}

TEST_F(SimulationFileOnDisk, FailuresAreReportedAndLeaveTheOldFile)
{
    const fs::path existing = folder / "old.hbx";
    WriteAll(existing, "previous contents");

    // A folder that does not exist, and a name that is a folder.
    EXPECT_FALSE(
        WriteSimulationFile((folder / "missing" / "x.hbx").string(), { 1, 2 }, TwoGames()).ok);
    fs::create_directory(folder / "dir.hbx");
    const FileResult onFolder
        = WriteSimulationFile((folder / "dir.hbx").string(), { 1, 2 }, TwoGames());
    EXPECT_FALSE(onFolder.ok);
    EXPECT_FALSE(onFolder.message.empty());
    EXPECT_TRUE(fs::is_directory(folder / "dir.hbx"));
    EXPECT_FALSE(WriteSimulationFile("", { 1, 2 }, TwoGames()).ok);

    // A disk that fills up during the write: a file-size limit makes the writes fail.
    GameHistory big;
    for (int i = 0; i < 1000; ++i)
        big.push_back({ i, i, i, 0, 0, 0, 0, 0, 0, 0 });
    rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto* previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const FileResult full = WriteSimulationFile(existing.string(), { 1, 1000 }, big);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(full.ok);
    EXPECT_EQ(ReadAll(existing), "previous contents");
    EXPECT_EQ(FileCount(), 2u); // old.hbx and dir.hbx: the partial file was removed
}

TEST_F(SimulationFileOnDisk, ReadErrors)
{
    EXPECT_EQ(ReadSimulationFile((folder / "absent.hbx").string(), kAmple).failure,
        ReadFailure::kCannotOpen);
    EXPECT_EQ(ReadSimulationFile(folder.string(), kAmple).failure, ReadFailure::kCannotOpen);
    const fs::path odd = folder / "odd.hbx";
    WriteAll(odd, EncodeSimulationFile({ 3, 2 }, TwoGames()) + "abc");
    const ReadFileResult read = ReadSimulationFile(odd.string(), kAmple);
    ASSERT_TRUE(read.status.ok);
    EXPECT_EQ(read.history, TwoGames());
    EXPECT_EQ(read.header, (RunHeader { 3, 2 }));
    EXPECT_EQ(read.ignoredBytes, 3u);

    // On disk as in memory: a foreign file is refused with its name in the message, and so is
    // a file too long for the budget, before it is read.
    const fs::path image = folder / "image.png";
    WriteAll(image, std::string("\x89PNG\r\n\x1a\n", 8) + std::string(305, 'x'));
    const ReadFileResult foreign = ReadSimulationFile(image.string(), kAmple);
    EXPECT_EQ(foreign.failure, ReadFailure::kNotSimulationFile);
    EXPECT_EQ(foreign.status.message,
        "ファイル「" + image.string() + "」はシミュレーションファイルではありません。");
    EXPECT_EQ(ReadSimulationFile(odd.string(), MemoryBudget(75)).failure, ReadFailure::kTooLarge);
}

TEST_F(SimulationFileOnDisk, OnlyRegularFilesAreRead)
{
    // Nothing here waits: a pipe without a writer is refused at once, as are devices (which may
    // never end) and folders, each with what it is; a link leads to what it names.
    ASSERT_EQ(::mkfifo((folder / "pipe.hbx").c_str(), 0600), 0);
    fs::create_symlink("pipe.hbx", folder / "to-pipe.hbx");
    fs::create_directory(folder / "dir.hbx");
    const fs::path file = folder / "run.hbx";
    WriteAll(file, EncodeSimulationFile({ 3, 2 }, TwoGames()));
    fs::create_symlink("run.hbx", folder / "to-run.hbx");
    struct Case
    {
        std::string path;
        const char* reason; // "" when it is read
    };
    const Case cases[] = {
        { (folder / "pipe.hbx").string(), "パイプです" },
        { (folder / "to-pipe.hbx").string(), "パイプです" },
        { "/dev/zero", "デバイスです" },
        { "/dev/null", "デバイスです" },
        { (folder / "dir.hbx").string(), "フォルダです" },
        { (folder / "absent.hbx").string(), "ファイルまたはフォルダがありません" },
        { (folder / "to-run.hbx").string(), "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const ReadFileResult read = ReadSimulationFile(c.path, kAmple);
        if (c.reason[0] == '\0') {
            EXPECT_TRUE(read.status.ok) << read.status.message;
            EXPECT_EQ(read.history, TwoGames());
            continue;
        }
        EXPECT_EQ(read.failure, ReadFailure::kCannotOpen);
        EXPECT_EQ(read.status.message,
            "ファイル「" + c.path + "」を開けませんでした: " + c.reason
                + (c.path.ends_with("absent.hbx") ? " (No such file or directory)。" : "。"));
    }
    EXPECT_TRUE(fs::is_fifo(folder / "pipe.hbx"));
}
