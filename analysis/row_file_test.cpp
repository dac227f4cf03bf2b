/*
 * Tests the row files: a whole file written and read back, damaged text refused line by line with
 * messages that name the file and the line, folders and devices refused while pipes are read,
 * checks that several files hold the rows of one analysis, partial files written beside an
 * existing file and never over it, and exports that leave nothing behind when cancelled. The
 * TEST_F cases use TempFolderTest's folder, Path and ReadAll. The plain TEST cases read from
 * string streams. RealRows takes rows from a real RunAnalysis, so the checks for one analysis see
 * rows that a run gives.
 */
#include "analysis/analysis.h"
#include "analysis/row_file.h"
#include "testing/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The writer's output is compared with this byte for byte, so it must change whenever the names or
// the order of the fields change. It has one name per field of RunRowFields, 17 in all.
const std::string kHeader = "run\tsetting\tgames\tall_games\tin\tout\tmedals\tbig\treg\tbig_first\t"
                            "chain\tmax_drought\tcherry\ttawara\tmatsu\treplay\thazure\n";

// A row a run can give (CheckRunRow): 8000 games, 1700 of bonuses for 30 BIG and 12 REG.
RunRow SampleRow(std::int64_t run)
{
    // Fields in file order: run, setting 6, games 8000, all_games 9700 (8000 plus 1700), in 23000,
    // out 23456, medals 456 (out - in, which the reader checks), big 30, reg 12, big_first 20,
    // chain 4, max_drought 812, then the five koyaku counts.
    return { run, 6, 8000, 9700, 23000, 23456, 456, 30, 12, 20, 4, 812,
        { 100, 200, 300, 1100, 5000 } };
}
// SampleRow(0) as text without its line feed; the refusal cases below each change one cell of it.
const std::string kGood
    = "0\t6\t8000\t9700\t23000\t23456\t456\t30\t12\t20\t4\t812\t100\t200\t300\t1100\t5000";

// Joins the cells of RunRowCells with tabs; the empty check keeps a tab from going before the
// first cell. The line ends with a line feed, as the writer's lines do.
std::string Line(const RunRow& row)
{
    std::string line;
    for (const std::string& cell : RunRowCells(row))
        line += (line.empty() ? "" : "\t") + cell;
    return line + "\n";
}

// One complete file: the header, then one line per row, in the form ReadRunRows expects.
std::string Text(const std::vector<RunRow>& rows)
{
    std::string text = kHeader;
    for (const RunRow& row : rows)
        text += Line(row);
    return text;
}

// With the "?" plan each run gives one row; with "all" each run gives six rows, settings 1 to 6.
// firstRun sets the number of the first row's run, and games sets each run's Play数.
std::vector<RunRow> RealRows(
    const char* plan, std::int32_t runs, std::int64_t firstRun = 0, std::int32_t games = 300)
{
    AnalysisRequest request;
    request.games = games;
    request.runs = runs;
    request.firstRun = firstRun;
    // std::get throws when ParseSettingPlan gives any other alternative, so an unparsable plan
    // fails the test at once.
    request.plan = std::get<SettingPlan>(ParseSettingPlan(plan));
    request.seed = 7;
    request.bandPoints = 0;
    RunsControl control;
    return RunAnalysis(request, control).rows;
}

using RowFiles = TempFolderTest;

} // namespace

// A run number as large as 14531912 comes out as plain digits, and the file reads back into equal
// rows with no mark.
TEST_F(RowFiles, WritesTheHeaderAndPlainIntegers)
{
    const std::string path = Path("rows.tsv");
    const RunRow rows[] = { SampleRow(0), SampleRow(14531912) };
    ASSERT_EQ(WriteRunRowFile(path, rows), std::nullopt);
    EXPECT_EQ(ReadAll(path),
        kHeader + kGood + "\n"
            + "14531912\t6\t8000\t9700\t23000\t23456\t456\t30\t12\t20\t4\t812\t100\t200\t300\t1100"
              "\t5000\n");
    RunRowFiles read;
    ASSERT_EQ(ReadRunRowFile(path, read), std::nullopt);
    EXPECT_EQ(read.rows, std::vector<RunRow>(std::begin(rows), std::end(rows)));
    EXPECT_EQ(read.files.size(), 1u);
    EXPECT_EQ(read.files[0].partial, std::nullopt);

    // The folder "missing" does not exist under the test folder, so the write fails and the
    // message carries the system's reason.
    const auto failure = WriteRunRowFile(Path("missing/rows.tsv"), rows);
    ASSERT_TRUE(failure.has_value());
    EXPECT_NE(failure->find("に保存できませんでした: ファイルまたはフォルダがありません"),
        std::string::npos);
}

// Each case is the whole text of one file. An accepted case gives its row count and as many
// origins. A refused case must come back with unreadable false, meaning the content was refused
// rather than the reading, and its message must start with the file's name.
TEST(RowFile, ReadsConcatenatedPiecesAndRefusesDamagedLines)
{
    const std::string good = kGood;
    // Every field is in range, but big 8000 plus reg 12 plus the koyaku counts (6700) exceeds
    // games 8000. CheckRunRow refuses the row on that sum alone.
    const RunRow impossible = [] {
        RunRow row = SampleRow(1);
        row.big = 8000; // more BIG than normal games
        return row;
    }();
    struct Case
    {
        std::string text;
        std::size_t rows; // rows read when accepted
        const char* message; // "" when accepted
    };
    const Case cases[] = {
        { kHeader + good + "\n", 1, "" },
        { kHeader + good, 1, "" }, // no final line feed
        { kHeader + good + "\r\n" + good + "\r\n", 2, "" },
        { kHeader + good + "\n" + kHeader + good + "\n\n", 2, "" }, // pieces joined with cat
        { kHeader, 0, "" },
        { "", 0, "空です" },
        { good + "\n", 0, "見出し" },
        { "\xEF\xBB\xBF" + kHeader + good + "\n", 0, "BOM" },
        { kHeader + good + "\t1\n", 0, "2行目: 列の数" },
        { kHeader + "0\t6\t8000\n", 0, "2行目: 列の数" },
        { kHeader + good + "\n" + "x" + good + "\n", 0, "3行目: 'x0' は整数ではありません" },
        { kHeader
                + "0\t7\t8000\t9700\t23000\t23456\t456\t30\t12\t20\t4\t812\t100\t200\t300\t1100\t50"
                  "00\n",
            0, "設定" },
        { kHeader
                + "0\t6\t0\t9700\t23000\t23456\t456\t30\t12\t20\t4\t812\t100\t200\t300\t1100\t5000"
                  "\n",
            0, "ゲーム数" },
        { kHeader
                + "0\t6\t8000\t9700\t23000\t23456\t457\t30\t12\t20\t4\t812\t100\t200\t300\t1100\t50"
                  "00\n",
            0, "out - in" },
        { kHeader
                + "0\t6\t8000\t9700\t23000\t23456\t456\t-"
                  "30\t12\t20\t4\t812\t100\t200\t300\t1100\t5000\n",
            0, "範囲外" },
        { kHeader
                + "-1\t6\t8000\t9700\t23000\t23456\t456\t30\t12\t20\t4\t812\t100\t200\t300\t1100\t5"
                  "000\n",
            0, "負の値" },
        { kHeader + Line(impossible), 0, "2行目: big、reg と小役の回数の合計が games を超えて" },
        // The largest integers: no run gives them.
        { kHeader
                + "0\t6\t8000\t9223372036854775807\t9223372036854775807\t9223372036854775807\t0\t30"
                  "\t12\t20\t4\t812\t100\t200\t300\t1100\t5000\n",
            0, "2行目: all_games" },
        { kHeader + "9223372036854775808\t6\n", 0, "2行目: '9223372036854775808' は整数では" },
        // Lines are read to a bound: a long line (or a file of zeros) is refused at it.
        { kHeader + std::string(600, '1') + "\n", 0, "2行目: 行が長すぎます" },
        { std::string(10 << 20, '\0'), 0, "1行目: 行が長すぎます" },
        { kHeader + std::string(512, '1'), 0, "は整数ではありません" }, // at the bound
        // The mark of an interrupted analysis.
        { kHeader + "#partial\t0\t1\t5\n" + good + "\n", 1, "" },
        { kHeader + "#partial\t0\t6\t5\n" + good + "\n", 0, "2行目: 中止の印" },
        { kHeader + "#partial\t0\t1\n", 0, "2行目: 中止の印" },
        { kHeader + "#partial\n", 0, "2行目: '#partial' は整数ではありません" },
    };
    for (const Case& c : cases) {
        // The text is cut to 200 characters because one case is 10 MiB long.
        SCOPED_TRACE(c.text.substr(0, 200));
        std::istringstream in(c.text);
        RunRowFiles files;
        const auto error = ReadRunRows(in, "rows.tsv", files);
        // An empty message means the case is accepted.
        if (c.message[0] == '\0') {
            // gtest evaluates the streamed message only when the expectation fails, that is, when
            // error holds a value.
            EXPECT_EQ(error, std::nullopt) << error->message;
            EXPECT_EQ(files.rows.size(), c.rows);
            EXPECT_EQ(files.origins.size(), c.rows);
        } else {
            ASSERT_TRUE(error.has_value());
            EXPECT_FALSE(error->unreadable);
            EXPECT_NE(error->message.find(c.message), std::string::npos) << error->message;
            // rfind from position 0 returning 0 means the message starts with the file's name.
            EXPECT_EQ(error->message.rfind("ファイル「rows.tsv」", 0), 0u) << error->message;
        }
    }
}

// Folders and devices are refused by kind, with unreadable true, before any read; reading
// /dev/zero would never end. A missing file is refused as unreadable too.
TEST_F(RowFiles, FoldersAndDevicesAreNamedAndNotRead)
{
    // The folder has a .tsv name, so it can be refused only by what it is, not by its name.
    fs::create_directory(folder / "dir.tsv");
    ASSERT_EQ(::mkfifo(Path("pipe.tsv").c_str(), 0600), 0);
    struct Case
    {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        { Path("dir.tsv"), "フォルダです" },
        { "/dev/zero", "デバイスです" },
        { "/dev/null", "デバイスです" },
        { Path("absent.tsv"), "ファイルまたはフォルダがありません" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        RunRowFiles files;
        const auto failure = ReadRunRowFile(c.path, files);
        ASSERT_TRUE(failure.has_value());
        EXPECT_TRUE(failure->unreadable);
        EXPECT_EQ(
            failure->message.rfind("ファイル「" + c.path + "」を読み込めませんでした: ", 0), 0u)
            << failure->message;
        EXPECT_NE(failure->message.find(c.reason), std::string::npos) << failure->message;
    }
    // A pipe is read like a file.
    std::thread writer([&] { std::ofstream(folder / "pipe.tsv") << kHeader << kGood << "\n"; });
    RunRowFiles files;
    EXPECT_EQ(ReadRunRowFile(Path("pipe.tsv"), files), std::nullopt);
    writer.join();
    EXPECT_EQ(files.rows, std::vector<RunRow> { SampleRow(0) });
}

TEST(RowFile, RowsOfOneAnalysisAndRowsThatCannotBe)
{
    // hidden holds runs 0 to 11, one row each. all holds runs 0 to 3, six rows each, 24 rows in
    // all, with settings 1 to 6 in order within each run.
    const std::vector<RunRow> hidden = RealRows("?", 12);
    const std::vector<RunRow> all = RealRows("all", 4);
    const auto slice = [](const std::vector<RunRow>& rows, std::size_t first, std::size_t last) {
        return std::vector<RunRow>(rows.begin() + static_cast<std::ptrdiff_t>(first),
            rows.begin() + static_cast<std::ptrdiff_t>(last));
    };
    const auto without = [](std::vector<RunRow> rows, std::size_t k) {
        rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(k));
        return rows;
    };
    // Runs 6 to 11 with 301 games each. Beside hidden's runs 0 to 5 they cover 0 to 11 with no gap
    // and no duplicate, so only the Play数 check can refuse them.
    const std::vector<RunRow> otherGames = RealRows("?", 6, 6, 301);
    // The six rows of run 0, then run 1 with a single row from the "?" analysis: one row beside
    // six.
    const std::vector<RunRow> mixed = [&] {
        std::vector<RunRow> rows = slice(all, 0, 6);
        RunRow next = hidden[1];
        rows.push_back(next);
        return rows;
    }();
    struct Case
    {
        const char* name;
        std::vector<std::vector<RunRow>> files;
        const char* message; // "" when accepted
    };
    // Pieces need not start at run 0 ("a later piece alone"). Reading 0–2 and 5–11 leaves runs 3
    // and 4 missing, 2 runs of 0 to 11. With two gaps (3 and 8) the message names the first gap
    // and gives the total. without(all, 8) removes run 1, setting 3, since rows 6 to 11 are run 1.
    const Case cases[] = {
        { "one file", { hidden }, "" },
        { "pieces in any order", { slice(hidden, 7, 12), slice(hidden, 0, 7) }, "" },
        { "all settings", { all }, "" },
        { "all settings in pieces", { slice(all, 12, 24), slice(all, 0, 12) }, "" },
        { "a later piece alone", { slice(hidden, 5, 9) }, "" },
        { "a file given twice", { hidden, hidden }, "回 0 (設定 " },
        { "a piece and the whole", { hidden, slice(hidden, 3, 5) }, "の行が重複しています" },
        { "a missing piece", { slice(hidden, 0, 3), slice(hidden, 5, 12) },
            "回 3～4 の行がありません (回 0～11 のうち、欠けている回は全部で 2 回)" },
        { "two gaps", { slice(hidden, 0, 3), slice(hidden, 4, 8), slice(hidden, 9, 12) },
            "回 3 の行がありません (回 0～11 のうち、欠けている回は全部で 2 回)" },
        { "another Play数", { slice(hidden, 0, 6), otherGames }, "Play数 (games) 301 が" },
        { "a setting missing", { without(all, 8) },
            "回 1 には設定 1、2、4、5、6 の行しかありません" },
        { "one row beside six", { mixed }, "回 1 には設定 " },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunRowFiles files;
        for (std::size_t i = 0; i < c.files.size(); ++i) {
            std::istringstream in(Text(c.files[i]));
            ASSERT_EQ(ReadRunRows(in, "piece" + std::to_string(i) + ".tsv", files), std::nullopt);
        }
        const auto refusal = CheckRowsOfOneAnalysis(files);
        if (c.message[0] == '\0') {
            EXPECT_EQ(refusal, std::nullopt) << *refusal;
        } else {
            ASSERT_TRUE(refusal.has_value());
            EXPECT_NE(refusal->find(c.message), std::string::npos) << *refusal;
        }
    }
    // A duplicate names both of its rows.
    RunRowFiles twice;
    for (const char* name : { "a.tsv", "b.tsv" }) {
        std::istringstream in(Text(hidden));
        ASSERT_EQ(ReadRunRows(in, name, twice), std::nullopt);
    }
    const auto refusal = CheckRowsOfOneAnalysis(twice);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_NE(
        refusal->find("ファイル「a.tsv」の2行目とファイル「b.tsv」の2行目"), std::string::npos)
        << *refusal;
}

TEST_F(RowFiles, PartialRowsGoBesideAndNeverOverAnyFile)
{
    // Runs 40 to 44; the mark reads run 40 first, 5 runs complete, 200 asked for.
    const std::vector<RunRow> rows = RealRows("?", 5, 40);
    const PartialMark mark { 40, 5, 200 };
    // This file must still hold its old text after every partial write aimed at its name.
    std::ofstream(folder / "rows.tsv") << "the old rows";

    const PartialRowFile first = WritePartialRunRowFile(Path("rows.tsv"), rows, mark);
    ASSERT_EQ(first.failure, std::nullopt) << *first.failure;
    EXPECT_EQ(first.path, Path("rows.partial.tsv"));
    const PartialRowFile second = WritePartialRunRowFile(Path("rows.tsv"), rows, mark);
    // rows.partial.tsv now exists, so the writer moves on to choice 2.
    EXPECT_EQ(second.path, Path("rows.partial-2.tsv"));
    // A new name gets a partial name too: the name asked for means a whole analysis.
    EXPECT_EQ(WritePartialRunRowFile(Path("new"), rows, mark).path, Path("new.partial"));
    EXPECT_EQ(ReadAll(folder / "rows.tsv"), "the old rows");
    EXPECT_FALSE(fs::exists(folder / "new"));

    // The file says what it is, and reads back with its mark.
    EXPECT_EQ(ReadAll(first.path).rfind(kHeader + "#partial\t40\t5\t200\n" + Line(rows[0]), 0), 0u);
    RunRowFiles read;
    ASSERT_EQ(ReadRunRowFile(first.path, read), std::nullopt);
    EXPECT_EQ(read.rows, rows);
    EXPECT_EQ(read.files[0].partial, mark);

    // Nothing is written without a complete run, nor beside a device or a pipe.
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
    for (const std::string& path : { Path("rows.tsv"), std::string("/dev/null"), Path("pipe") }) {
        SCOPED_TRACE(path);
        const PartialRowFile none = WritePartialRunRowFile(
            path, path == Path("rows.tsv") ? std::vector<RunRow> {} : rows, mark);
        EXPECT_EQ(none.path, "");
        EXPECT_EQ(none.failure, std::nullopt);
    }
    EXPECT_FALSE(fs::exists("/dev/null.partial"));
    // Only the last extension of the last part moves: in b.c.tsv the ".c" stays in the stem.
    EXPECT_EQ(PartialRowFileName("/a/b.c.tsv", 3), "/a/b.c.partial-3.tsv");
    // Listing the whole folder shows that no other file (a pipe.partial, say) was made.
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
        (std::vector<std::string> {
            "new.partial", "pipe", "rows.partial-2.tsv", "rows.partial.tsv", "rows.tsv" }));
}

TEST_F(RowFiles, ExportsWholeOrMarkedRowsAndStopsWhenCancelled)
{
    using Status = RunRowExport::Status;
    // 3000 rows are more than two polls' worth at kRowsBetweenPolls = 1024.
    std::vector<RunRow> rows;
    for (std::int64_t run = 0; run < 3000; ++run)
        rows.push_back(SampleRow(run));
    const PartialMark mark { 0, 3000, 5000 };
    struct Case
    {
        const char* name; // asked for
        bool marked;
        std::int64_t cancelAtRows; // the control's known point
        Status status;
        const char* written; // the file that holds the rows; "" for none
    };
    // The int64 maximum is never reached, so those exports run to the end. With cancelAtRows 1000,
    // the first poll, at 1024 rows, has reached it, and the writer cancels there.
    const Case cases[] = {
        { "whole.tsv", false, std::numeric_limits<std::int64_t>::max(), Status::kWritten,
            "whole.tsv" },
        { "cut.tsv", true, std::numeric_limits<std::int64_t>::max(), Status::kWritten,
            "cut.partial.tsv" },
        // Stopped at the first poll after the 1,000th row: no file, the old one as it was.
        { "old.tsv", false, 1000, Status::kCancelled, "" },
        { "old.tsv", true, 1000, Status::kCancelled, "" },
        { "missing/rows.tsv", false, std::numeric_limits<std::int64_t>::max(), Status::kFailed,
            "" },
    };
    // Both cancelled exports aim at this file, and it must keep its text.
    std::ofstream(folder / "old.tsv") << "the old rows";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.marked ? " marked" : ""));
        // A new control for each case, so runsDone counts this export alone.
        RunsControl control;
        control.cancelAtRows = c.cancelAtRows;
        const RunRowExport exported = ExportRunRowFile(
            Path(c.name), rows, c.marked ? std::optional(mark) : std::nullopt, &control);
        EXPECT_EQ(exported.status, c.status);
        if (*c.written == '\0') {
            EXPECT_EQ(exported.path, "");
            continue;
        }
        EXPECT_EQ(exported.path, Path(c.written));
        RunRowFiles read;
        ASSERT_EQ(ReadRunRowFile(exported.path, read), std::nullopt);
        EXPECT_EQ(read.rows, rows);
        EXPECT_EQ(read.files[0].partial, c.marked ? std::optional(mark) : std::nullopt);
        // 3000 / 1024 is 2 in integer division, so this expects 2048: runsDone holds the count at
        // the last poll, not the 952 rows written after it.
        EXPECT_EQ(control.runsDone.load(), 3000 / kRowsBetweenPolls * kRowsBetweenPolls);
    }
    EXPECT_EQ(ReadAll(folder / "old.tsv"), "the old rows");
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // Only the finished files are left; the cancelled and failed exports left no file of their
    // own.
    EXPECT_EQ(names, (std::vector<std::string> { "cut.partial.tsv", "old.tsv", "whole.tsv" }));

    // The marked rows of no complete run, or beside a device, are not written, and say why.
    for (const auto& [path, kept] : { std::pair { Path("none.tsv"), std::size_t { 0 } },
             std::pair { std::string("/dev/null"), rows.size() } }) {
        const RunRowExport none
            = ExportRunRowFile(path, std::span<const RunRow>(rows).first(kept), mark, nullptr);
        EXPECT_EQ(none.status, Status::kFailed);
        EXPECT_FALSE(none.message.empty());
    }
}
