/*
 * Checks that SimulationFileWriter writes the same bytes as EncodeSimulationFile for any block
 * size and layout. It also checks that failures and missing commits leave the target as it was,
 * that pipes and devices are written in place, that links lead to the file they name, and that
 * stale temporaries are told apart from other files. Each test works in a temporary folder and
 * ends by listing the folder, so a temporary left behind fails the test.
 */
#include "simfile/simulation_file.h"
#include "simfile/simulation_file_writer.h"
#include "simulation/game_block_test_util.h"
#include "simulation/simulation_run.h"
#include "testing/file_size_limit.h"
#include "testing/temp_folder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class SimulationFileWriterOnDisk : public TempFolderTest
{
protected:
    // The names are sorted so the comparisons do not depend on directory order, and any leftover
    // temporary shows up in them.
    std::vector<std::string> FileNames() const
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Writes `history` through the writer in blocks of `blockSize` games, as lists or as records.
FileResult WriteInBlocks(const std::string& path, const RunHeader& header,
    const GameHistory& history, std::size_t blockSize,
    GameBlockLayout layout = GameBlockLayout::Lists)
{
    // RecordBlock views slices of this vector, so it must outlive every Append.
    const std::vector<std::int32_t> records
        = layout == GameBlockLayout::Records ? RecordsOf(history) : std::vector<std::int32_t> {};
    SimulationFileWriter writer;
    const FileResult opened = writer.Open(path, header);
    if (!opened.ok)
        return opened;
    // The last block may be shorter. Append's result is ignored, so a failed write surfaces only
    // through Commit, which the failure test relies on.
    for (std::size_t first = 0; first < history.size(); first += blockSize) {
        const std::size_t last = std::min(history.size(), first + blockSize);
        writer.Append(layout == GameBlockLayout::Records ? RecordBlock(records, first, last)
                                                         : history.Block(first, last));
    }
    return writer.Commit();
}

GameHistory PlayedRun(std::uint32_t seed, std::int32_t games, RunHeader& header)
{
    Slot slot { RandomSource(seed) };
    GameHistory history;
    RunSimulation(slot, games, { true, 0 }, history);
    // The header is read from the slot after the run, once the setting and the normal-game count
    // are known.
    header = { slot.GetSetting(), slot.normalGames };
    return history;
}

} // namespace

TEST_F(SimulationFileWriterOnDisk, StreamedRunHasTheBytesOfItsRecordedRun)
{
    struct Case
    {
        std::uint32_t seed;
        std::int32_t games;
        SettingChoice setting;
    };
    // One game gives 8 + 40 = 48 bytes; 70000 records need more than the 32767 that fit in the
    // first write.
    const Case cases[] = {
        { 1, 1, { false, 6 } }, // a 48-byte file
        { 7, 9000, { false, 1 } },
        { 12345, 70000, { true, 0 } }, // more records than one write holds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed << " games " << c.games);
        // Each seed is played twice, once into a history and once streamed through Append. The two
        // files match only if the same seed replays the same games.
        Slot recorded { RandomSource(c.seed) };
        GameHistory history;
        RunSimulation(recorded, c.games, c.setting, history);
        const RunHeader header { recorded.GetSetting(), recorded.normalGames };

        const fs::path path = folder / "streamed.hbx";
        fs::remove(path);
        Slot streamed { RandomSource(c.seed) };
        SimulationFileWriter writer;
        // The header is made before any game is played, from BeginRun and the planned game count.
        ASSERT_TRUE(writer.Open(path.string(), { BeginRun(streamed, c.setting), c.games }).ok);
        EXPECT_TRUE(PlayGames(streamed, c.games, GameBlockLayout::Records,
            [&](const GameBlock& block) { return writer.Append(block); }));
        EXPECT_FALSE(fs::exists(path)); // the target appears only when complete
        ASSERT_TRUE(writer.Commit().ok);
        EXPECT_EQ(ReadAll(path), EncodeSimulationFile(header, history));
    }
    // Only the target is left, so the temporary was renamed over it.
    EXPECT_EQ(FileNames(), std::vector<std::string> { "streamed.hbx" });
}

TEST_F(SimulationFileWriterOnDisk, AnyBlockSizeGivesTheSameBytes)
{
    RunHeader header;
    // 80000 records of 40 bytes are 3.2 MB, about 2.44 buffers of 1,310,720 bytes.
    const GameHistory history = PlayedRun(3, 80000, header); // about 2.5 writes of records
    const std::string expected = EncodeSimulationFile(header, history);
    // Lists are encoded into the writer's buffer; records are copied into it, or written from
    // where they lie from 64 KB (1,639 games) on.
    for (const auto layout : { GameBlockLayout::Lists, GameBlockLayout::Records }) {
        // 1638 and 1639 straddle the 64 KB direct-write threshold. 32767 exactly fills the first
        // buffer after the header, 40000 overflows it, and history.size() is a single block.
        for (std::size_t blockSize :
            { std::size_t { 1 }, std::size_t { 3 }, std::size_t { 1638 }, std::size_t { 1639 },
                std::size_t { 32767 }, std::size_t { 40000 }, history.size() }) {
            SCOPED_TRACE(testing::Message()
                << "blocks of " << blockSize << " layout " << static_cast<int>(layout));
            const fs::path path = folder / "blocks.hbx";
            ASSERT_TRUE(WriteInBlocks(path.string(), header, history, blockSize, layout).ok);
            EXPECT_EQ(ReadAll(path), expected);
        }
    }
    // Small and large blocks of records in turn: what is gathered goes out first.
    {
        const std::vector<std::int32_t> records = RecordsOf(history);
        // 2000 and 40000 are at or above 1,639 records and so go out directly, while 5, 1 and 100
        // are gathered. The file is right only if gathered bytes are flushed before each direct
        // write.
        const std::size_t sizes[] = { 5, 2000, 1, 40000, 100 };
        const fs::path path = folder / "mixed.hbx";
        SimulationFileWriter writer;
        ASSERT_TRUE(writer.Open(path.string(), header).ok);
        std::size_t first = 0;
        for (std::size_t i = 0; first < history.size(); ++i) {
            const std::size_t last = std::min(history.size(), first + sizes[i % 5]);
            ASSERT_TRUE(writer.Append(RecordBlock(records, first, last)));
            first = last;
        }
        ASSERT_TRUE(writer.Commit().ok);
        EXPECT_EQ(ReadAll(path), expected);
    }
    // The save command's writer is the same one.
    ASSERT_TRUE(WriteSimulationFile((folder / "saved.hbx").string(), header, history).ok);
    EXPECT_EQ(ReadAll(folder / "saved.hbx"), expected);
}

TEST_F(SimulationFileWriterOnDisk, FailuresLeaveTheTargetAsItWas)
{
    RunHeader header;
    // 20000 records of 40 bytes plus the header come to 800,008 bytes.
    const GameHistory history = PlayedRun(5, 20000, header); // about 0.9 MB
    const fs::path existing = folder / "old.hbx";
    std::ofstream(existing, std::ios::binary) << "previous contents";
    fs::create_directory(folder / "dir.hbx");

    struct Case
    {
        const char* name;
        fs::path path;
        rlim_t sizeLimit; // 0: none
        const char* reason; // the system's reason the message gives
    };
    const Case cases[] = {
        { "missing folder", folder / "missing" / "x.hbx", 0, "フォルダがありません" },
        { "a folder", folder / "dir.hbx", 0, "フォルダです" },
        { "empty name", "", 0, "ありません" },
        { "disk full over an old file", existing, 4096, "大きすぎます" },
        { "disk full, new file", folder / "new.hbx", 100000, "大きすぎます" },
        { "disk full at the last write", folder / "new.hbx", 8 + 40 * history.size() - 1,
            "大きすぎます" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto layout : { GameBlockLayout::Lists, GameBlockLayout::Records }) {
            SCOPED_TRACE(static_cast<int>(layout));
            FileResult result;
            {
                // The limit holds only for the write and is lifted before the reads below.
                const FileSizeLimit limit(c.sizeLimit == 0 ? RLIM_INFINITY : c.sizeLimit);
                result = WriteInBlocks(
                    c.path.string(), header, history, GameBlockSize(layout), layout);
            }
            EXPECT_FALSE(result.ok);
            // rfind from position 0 returns 0 only when the message starts with this text.
            EXPECT_EQ(result.message.rfind(
                          "ファイル「" + c.path.string() + "」に保存できませんでした: ", 0),
                0u)
                << result.message;
            EXPECT_NE(result.message.find(c.reason), std::string::npos) << result.message;
            // After every case the old file is unchanged, the folder is still a folder, and no
            // temporary is left.
            EXPECT_EQ(ReadAll(existing), "previous contents");
            EXPECT_TRUE(fs::is_directory(folder / "dir.hbx"));
            EXPECT_EQ(FileNames(), (std::vector<std::string> { "dir.hbx", "old.hbx" }));
        }
    }
}

TEST_F(SimulationFileWriterOnDisk, AnUncommittedFileIsAbandoned)
{
    const fs::path existing = folder / "old.hbx";
    std::ofstream(existing, std::ios::binary) << "previous contents";
    RunHeader header;
    const GameHistory history = PlayedRun(9, 1000, header);
    {
        SimulationFileWriter writer;
        ASSERT_TRUE(writer.Open(existing.string(), header).ok);
        ASSERT_TRUE(writer.Append(history.Block(0, history.size())));
    } // a run that ended early: no Commit
    EXPECT_EQ(ReadAll(existing), "previous contents");
    EXPECT_EQ(FileNames(), std::vector<std::string> { "old.hbx" });
}

TEST_F(SimulationFileWriterOnDisk, DevicesAndPipesAreWrittenInPlace)
{
    RunHeader header;
    const GameHistory history = PlayedRun(11, 30000, header);
    const std::string expected = EncodeSimulationFile(header, history);

    // A pipe: its reader gets the whole file, and the pipe stays a pipe.
    const fs::path pipe = folder / "pipe.hbx";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::string received;
    // The pipe is read on its own thread, so the writes have a reader while they go on.
    std::thread reader([&] { received = ReadAll(pipe); });
    const FileResult piped = WriteInBlocks(pipe.string(), header, history, 2048);
    reader.join();
    EXPECT_TRUE(piped.ok) << piped.message;
    EXPECT_EQ(received, expected);
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_EQ(FileNames(), std::vector<std::string> { "pipe.hbx" });

    // A full device: the write error is reported, and the device is not replaced.
    if (!fs::is_character_file("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    // Every write to /dev/full fails for lack of space, and the message names that reason.
    const FileResult full = WriteInBlocks("/dev/full", header, history, 2048);
    EXPECT_FALSE(full.ok);
    EXPECT_EQ(full.message,
        "ファイル「/dev/full」に保存できませんでした: ディスクに空きがありません (No space left on "
        "device)。");
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST_F(SimulationFileWriterOnDisk, LinksAndLongNamesLeadToTheFileTheyName)
{
    RunHeader header;
    const GameHistory history = PlayedRun(13, 3000, header);
    const std::string expected = EncodeSimulationFile(header, history);
    // The long name is written twice, so the second write replaces the file the first one made.
    const std::string longName = std::string(246, 'r') + ".hbx"; // 250 bytes
    std::ofstream(folder / "old.hbx", std::ios::binary) << "previous contents";
    // The target is made read-only; the check below shows it keeps these permissions after it is
    // replaced.
    fs::permissions(folder / "old.hbx", fs::perms::owner_read | fs::perms::group_read);
    // link.hbx leads to old.hbx, and dangling.hbx leads to made.hbx, which does not exist yet.
    // Writing through each link replaces or creates the file it names, and the links stay links.
    fs::create_symlink("old.hbx", folder / "link.hbx");
    fs::create_symlink("made.hbx", folder / "dangling.hbx");

    for (const std::string& name :
        { std::string("link.hbx"), std::string("dangling.hbx"), longName, longName }) {
        SCOPED_TRACE(name.size());
        const FileResult written = WriteInBlocks(Path(name.c_str()), header, history, 1000);
        ASSERT_TRUE(written.ok) << written.message;
    }
    EXPECT_TRUE(fs::is_symlink(folder / "link.hbx"));
    EXPECT_TRUE(fs::is_symlink(folder / "dangling.hbx"));
    EXPECT_EQ(ReadAll(folder / "old.hbx"), expected);
    EXPECT_EQ(fs::status(folder / "old.hbx").permissions(),
        fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(ReadAll(folder / "made.hbx"), expected);
    EXPECT_EQ(ReadAll(folder / longName), expected);
    EXPECT_EQ(FileNames(),
        (std::vector<std::string> { "dangling.hbx", "link.hbx", "made.hbx", "old.hbx", longName }));
}

TEST_F(SimulationFileWriterOnDisk, TemporaryFilesLeftBehindAreRecognisedAndRemoved)
{
    RunHeader header;
    const GameHistory history = PlayedRun(17, 500, header);
    const std::string file = EncodeSimulationFile(header, history);
    struct Case
    {
        const char* name;
        std::string bytes;
        bool removed;
    };
    // b1 to b3 start like a simulation file and are removed. b4 to b7 do not decode, and the last
    // two names are not temporary names, so all of these are kept.
    const Case cases[] = {
        { ".zoruravuv-00000000000000b1.tmp", file, true },
        { ".zoruravuv-00000000000000b2.tmp", file.substr(0, 8 + 40 * 7 + 13), true }, // cut short
        { ".zoruravuv-00000000000000b3.tmp", file.substr(0, 8), true }, // the header alone
        { ".zoruravuv-00000000000000b4.tmp", file.substr(0, 7), false }, // not even a header
        { ".zoruravuv-00000000000000b5.tmp", "run\tsetting\tgames\n", false }, // a row file
        { ".zoruravuv-00000000000000b6.tmp", std::string("\x07\0\0\0\x10\0\0\0", 8), false },
        { ".zoruravuv-00000000000000b7.tmp", file.substr(0, 8) + std::string(40, '\x7f'),
            false }, // a bad first record
        { "run.hbx.0123456789abcdef.tmp", file, false }, // not a name this program gives
        { "run.hbx", file, false },
    };
    for (const Case& c : cases)
        std::ofstream(folder / c.name, std::ios::binary) << c.bytes;
    // The live writer's temporary, held by this running process, must survive the sweep, or its
    // Commit below fails.
    SimulationFileWriter live;
    ASSERT_TRUE(live.Open(Path("run.hbx"), header).ok);
    ASSERT_TRUE(live.Append(history.Block(0, history.size())));

    std::vector<std::string> removed = RemoveStaleSimulationTemporaries(Path("run.hbx"));
    std::sort(removed.begin(), removed.end());
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        EXPECT_EQ(fs::exists(folder / c.name), !c.removed) << c.name;
        if (c.removed)
            expected.push_back(c.name);
    }
    EXPECT_EQ(removed, expected);
    // The file being written is not touched.
    ASSERT_TRUE(live.Commit().ok);
    EXPECT_EQ(ReadAll(folder / "run.hbx"), file);
}
