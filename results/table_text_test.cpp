/*
 * Tests NormalizeRows, CountRows, the TSV and CSV line rules and WriteTableFile. SampleTable
 * cycles through three remarks so each format rule is hit: a plain one, one with a comma, and one
 * with quotes and a tab. The file tests run in TempFolderTest's folder, reading files back with
 * ReadAll and counting them with FileCount to show that no temporary file is left behind.
 */
#include "results/table_text.h"
#include "results/test_csv.h"
#include "simulation/background_run.h"
#include "testing/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

// Row r of the test table: its number, then texts that need quoting in CSV.
TextTable SampleTable(std::size_t rows)
{
    TextTable table;
    table.headers = { "番号", "備考" };
    table.rowCount = rows;
    table.rowTexts = [](std::size_t row, std::vector<std::string>& cells) {
        cells[0] = std::to_string(row);
        // row % 3 picks the remark: 0 plain, 1 a comma, 2 quotes and a tab.
        cells[1] = row % 3 == 0 ? "RT解除[松]" : row % 3 == 1 ? "a,b" : "say \"hi\"\tnow";
    };
    return table;
}

using TableFileTest = TempFolderTest;

} // namespace

TEST(TableText, NormalizeRows)
{
    struct Case
    {
        const char* name;
        std::vector<RowRange> ranges;
        std::vector<RowRange> normal;
    };
    // Every case is normalized against 10 rows.
    const Case cases[] = {
        { "none", {}, {} },
        { "sorted", { { 5, 7 }, { 0, 2 } }, { { 0, 2 }, { 5, 7 } } },
        { "touching joined", { { 0, 2 }, { 2, 4 } }, { { 0, 4 } } },
        { "overlapping joined", { { 3, 9 }, { 0, 4 }, { 5, 6 } }, { { 0, 9 } } },
        { "clipped to the rows", { { 8, 20 } }, { { 8, 10 } } },
        { "past the end dropped", { { 10, 12 }, { 4, 4 } }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NormalizeRows(c.ranges, 10), c.normal);
    }
    // (2 - 0) + (9 - 5) = 6.
    EXPECT_EQ(CountRows({ { 0, 2 }, { 5, 9 } }), 6u);
}

TEST(TableText, TsvAndCsvLines)
{
    const TextTable table = SampleTable(6);
    // Rows 1, 2 and 5. In TSV, row 2's tab becomes a space while its quotes stay as they are.
    EXPECT_EQ(TableText(table, { { 1, 3 }, { 5, 6 } }),
        "番号\t備考\n"
        "1\ta,b\n"
        "2\tsay \"hi\" now\n"
        "5\tsay \"hi\" now\n");
    std::ostringstream csv;
    EXPECT_TRUE(WriteTable(csv, table, { { 0, 3 } }, TableFormat::kCsv));
    // In CSV the comma cell is quoted, and the quote cell is quoted with its quotes doubled; the
    // tab stays inside the quotes.
    EXPECT_EQ(csv.str(),
        "番号,備考\r\n"
        "0,RT解除[松]\r\n"
        "1,\"a,b\"\r\n"
        "2,\"say \"\"hi\"\"\tnow\"\r\n");
    // An empty selection still gives the header line.
    EXPECT_EQ(TableText(table, {}), "番号\t備考\n");
}

TEST_F(TableFileTest, CsvRoundTripWithByteOrderMark)
{
    // 10000 rows take the write past several cancel polls, and the file is checked with ParseCsv,
    // a reader independent of the writer.
    const TextTable table = SampleTable(10000);
    const std::filesystem::path path = folder / "list.csv";
    const TableFileResult result = WriteTableFile(path.string(), table, TableFormat::kCsv);
    ASSERT_EQ(result.status, TableFileResult::Status::kWritten);
    const std::string bytes = ReadAll(path);
    // The byte-order mark comes first and is stripped before parsing.
    ASSERT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    const auto rows = ParseCsv(std::string_view(bytes).substr(3));
    // One line for the header plus one per row.
    ASSERT_EQ(rows.size(), table.rowCount + 1);
    EXPECT_EQ(rows[0], table.headers);
    std::vector<std::string> cells(2);
    for (std::size_t r = 0; r < table.rowCount; ++r) {
        table.rowTexts(r, cells);
        ASSERT_EQ(rows[r + 1], cells) << r;
    }
    EXPECT_EQ(FileCount(), 1u); // no temporary file is left

    const std::filesystem::path tsv = folder / "list.txt";
    ASSERT_EQ(WriteTableFile(tsv.string(), table, TableFormat::kTsv).status,
        TableFileResult::Status::kWritten);
    // A TSV file has no byte-order mark and matches the clipboard text byte for byte.
    EXPECT_EQ(ReadAll(tsv), TableText(table, { { 0, table.rowCount } }));
}

TEST_F(TableFileTest, CancelOrFailureLeavesTheFileAsItWas)
{
    const std::filesystem::path path = folder / "kept.csv";
    std::ofstream(path) << "old";
    // The cancel is set before the write starts; with 50000 rows, the first poll at row 4096 sees
    // it.
    RunControl cancelled;
    cancelled.RequestCancel();
    const TableFileResult result
        = WriteTableFile(path.string(), SampleTable(50000), TableFormat::kCsv, &cancelled);
    EXPECT_EQ(result.status, TableFileResult::Status::kCancelled);
    EXPECT_EQ(ReadAll(path), "old");
    EXPECT_EQ(FileCount(), 1u);

    // The parent folder does not exist, so Open fails, and its message is checked word for word,
    // including the system's reason.
    const std::string missing = (folder / "no-folder" / "x.csv").string();
    const TableFileResult failed = WriteTableFile(missing, SampleTable(3), TableFormat::kCsv);
    EXPECT_EQ(failed.status, TableFileResult::Status::kFailed);
    EXPECT_EQ(failed.message,
        "ファイル「" + missing
            + "」に保存できませんでした: ファイルまたはフォルダがありません (No such file or "
              "directory)。");

    // A link to the file is followed: the link stays, the file it names gets the table.
    std::filesystem::create_symlink("kept.csv", folder / "link.csv");
    ASSERT_EQ(
        WriteTableFile((folder / "link.csv").string(), SampleTable(3), TableFormat::kTsv).status,
        TableFileResult::Status::kWritten);
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.csv"));
    EXPECT_EQ(ReadAll(path), TableText(SampleTable(3), { { 0, 3 } }));
    // The link and kept.csv: replacing the target created no extra file.
    EXPECT_EQ(FileCount(), 2u);
}
