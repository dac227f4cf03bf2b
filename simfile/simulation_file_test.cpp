#include "simfile/simulation_file.h"
#include "simulation/simulation_run.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {

GameHistory TwoGames()
{
    GameHistory h;
    h.push_back({ 1, -3, 1, 0, 0, 4, 0, 0, 0, 20 });
    h.push_back({ 2, -3, 2, 2, 1, 6, 5, 0, 8, -1 });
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

class SimulationFileOnDisk : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path()
            / ("zoruravuv-simfile-" + std::to_string(::getpid()) + "-"
                + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    static std::string ReadAll(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), {} };
    }
    static void WriteAll(const fs::path& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::size_t FilesInFolder() const
    {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }

    fs::path folder;
};

ReadFileResult Decode(const std::string& bytes)
{
    return DecodeSimulationFile({ reinterpret_cast<const std::byte*>(bytes.data()), bytes.size() });
}

} // namespace

TEST(SimulationFile, GoldenBytes)
{
    const std::string expected = Bytes({ 6, 2 }) // setting, normal games
        + Bytes({ 1, -3, 1, 0, 0, 4, 0, 0, 0, 20 }) + Bytes({ 2, -3, 2, 2, 1, 6, 5, 0, 8, -1 });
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
        bool headerComplete;
        RunHeader header;
        std::size_t records;
    };
    const Case cases[] = {
        { "empty", "", false, { 1, 0 }, 0 },
        { "3 bytes", "\x01\x02\x03", false, { 1, 0 }, 0 },
        { "7 bytes", good.substr(0, 7), false, { 1, 0 }, 0 },
        { "header only", good.substr(0, 8), true, { 6, 2 }, 0 },
        { "47 bytes", good.substr(0, 47), true, { 6, 2 }, 0 },
        { "one record", good.substr(0, 48), true, { 6, 2 }, 1 },
        { "one record and 39 bytes", good.substr(0, 87), true, { 6, 2 }, 1 },
        { "complete", good, true, { 6, 2 }, 2 },
        { "complete and 1 byte", good + "x", true, { 6, 2 }, 2 },
        { "values outside every range", Bytes({ -7, -1 }) + std::string(40, '\xff'), true,
            { -7, -1 }, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadFileResult result = Decode(c.bytes);
        EXPECT_TRUE(result.status.ok);
        EXPECT_EQ(result.headerComplete, c.headerComplete);
        if (c.headerComplete) {
            EXPECT_EQ(result.header, c.header);
        }
        EXPECT_EQ(result.history.size(), c.records);
        for (std::size_t i = 0; i < GameHistory::kListCount; ++i)
            EXPECT_EQ(result.history.List(i).size(), c.records);
    }
    EXPECT_EQ(Decode(good).history, TwoGames());
    EXPECT_EQ(Decode(Bytes({ 0, 0 }) + std::string(40, '\xff')).history.RTHist[0], -1);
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
    const ReadFileResult read = ReadSimulationFile(path.string());
    ASSERT_TRUE(read.status.ok);
    EXPECT_EQ(read.header, header);
    EXPECT_EQ(read.history, history);
    // Saving the same history again gives the same bytes.
    const std::string first = ReadAll(path);
    ASSERT_TRUE(WriteSimulationFile(path.string(), header, history).ok);
    EXPECT_EQ(ReadAll(path), first);
    EXPECT_EQ(FilesInFolder(), 1u); // no temporary file left behind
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
    EXPECT_EQ(FilesInFolder(), 2u); // old.hbx and dir.hbx: the partial file was removed
}

TEST_F(SimulationFileOnDisk, ReadErrors)
{
    EXPECT_FALSE(ReadSimulationFile((folder / "absent.hbx").string()).status.ok);
    EXPECT_FALSE(ReadSimulationFile(folder.string()).status.ok);
    const fs::path odd = folder / "odd.hbx";
    WriteAll(odd, EncodeSimulationFile({ 3, 2 }, TwoGames()) + "abc");
    const ReadFileResult read = ReadSimulationFile(odd.string());
    ASSERT_TRUE(read.status.ok);
    EXPECT_EQ(read.history, TwoGames());
    EXPECT_EQ(read.header, (RunHeader { 3, 2 }));
}
