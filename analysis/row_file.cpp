/*
 * Writes and reads tab-separated row files. Each file has a header line, an optional "#partial"
 * mark (first run, complete runs, requested runs), then one line of integers per RunRow. An export
 * writes either the chosen file or, for a cancelled analysis, a separate ".partial" file beside
 * it. Writing polls RunsControl so a long export can be cancelled. Reading goes through a
 * descriptor-backed stream buffer with a cap on line length, and appends rows and their file and
 * line origins into one RunRowFiles across several files. CheckRowsOfOneAnalysis then checks that
 * the gathered rows form one analysis with no duplicate, incomplete or missing run.
 */
#include "analysis/row_file.h"

#include "machine/codes.h"
#include "output/output_file.h"
#include "output/system_error_text.h"
#include "simulation/integer_conversion.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <numeric>
#include <streambuf>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A mark line is this word followed by a tab and three integers.
constexpr std::string_view kMarkWord = "#partial";
// The UTF-8 byte order mark. It is recognised only on the first line, to give a refusal of its
// own.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

void AppendRow(std::string& text, const RunRow& row)
{
    const std::array<std::int64_t, kRunRowFieldCount> fields = RunRowFields(row);
    // 24 bytes hold any int64 in decimal, sign included, so to_chars cannot run out of room.
    char buffer[24];
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            text += '\t';
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, fields[i]);
        text.append(buffer, end);
    }
    text += '\n';
}

// Also refuses negative values, so the narrowed fields are all nonnegative.
bool InInt32(std::int64_t value)
{
    return value >= 0 && value <= std::numeric_limits<std::int32_t>::max();
}

// The tab-separated integers of a line into `fields`; the reason when it is not such a line.
template <std::size_t N>
std::optional<std::string> SplitIntegers(std::string_view line, std::array<std::int64_t, N>& fields)
{
    // Splits on every tab. A cell beyond N fails as a wrong count before it is parsed, and fewer
    // than N cells fail after the loop. Every cell must be wholly a decimal integer: from_chars
    // takes a leading minus but no plus, space or empty cell, so an empty line fails as not an
    // integer.
    const std::string wrongCount = "列の数が" + std::to_string(N) + "ではありません";
    std::size_t count = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        const std::string_view cell = line.substr(
            start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
        if (count == N)
            return wrongCount;
        std::int64_t value = 0;
        const char* end = cell.data() + cell.size();
        const auto [ptr, ec] = std::from_chars(cell.data(), end, value);
        if (cell.empty() || ec != std::errc() || ptr != end)
            return NotAnIntegerText(cell);
        fields[count++] = value;
        if (tab == std::string_view::npos)
            break;
        start = tab + 1;
    }
    if (count != N)
        return wrongCount;
    return std::nullopt;
}

// Why a line is not a row a run can give, or nullopt with `row` filled.
std::optional<std::string> ParseRow(std::string_view line, RunRow& row)
{
    std::array<std::int64_t, kRunRowFieldCount> fields {};
    if (auto reason = SplitIntegers(line, fields))
        return reason;
    // These fields are narrowed to int32 and must lie between 0 and INT32_MAX. The run, all-games
    // and medal fields stay 64-bit, and CheckRunRow has the last word on the filled row.
    for (std::size_t i : { 1, 2, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 })
        if (!InInt32(fields[i]))
            return std::string("値が範囲外です");
    row.run = fields[0];
    row.setting = static_cast<std::int32_t>(fields[1]);
    row.games = static_cast<std::int32_t>(fields[2]);
    row.allGames = fields[3];
    row.medalsIn = fields[4];
    row.medalsOut = fields[5];
    row.medals = fields[6];
    row.big = static_cast<std::int32_t>(fields[7]);
    row.reg = static_cast<std::int32_t>(fields[8]);
    row.bigFirst = static_cast<std::int32_t>(fields[9]);
    row.chain = static_cast<std::int32_t>(fields[10]);
    row.maxDrought = static_cast<std::int32_t>(fields[11]);
    for (std::size_t i = 0; i < row.koyaku.size(); ++i)
        row.koyaku[i] = static_cast<std::int32_t>(fields[12 + i]);
    return CheckRunRow(row);
}

std::optional<std::string> ParseMark(std::string_view line, PartialMark& mark)
{
    // Skips the word and its tab, which the caller has already checked. Requires a nonnegative
    // first run, a requested count of at least 1, and no more complete runs than requested.
    const std::string_view rest = line.substr(kMarkWord.size() + 1);
    std::array<std::int64_t, 3> fields {};
    if (SplitIntegers(rest, fields) || fields[0] < 0 || fields[1] < 0 || fields[2] < 1
        || fields[1] > fields[2])
        return std::string("中止の印の行が正しくありません");
    mark = { fields[0], fields[1], fields[2] };
    return std::nullopt;
}

enum class LineRead { kLine, kEnd, kTooLong };

// The next line, without its line feed; never more than kMaxRowLineBytes of it.
LineRead ReadLine(std::streambuf& in, std::string& line)
{
    line.clear();
    bool any = false;
    for (;;) {
        const int c = in.sbumpc();
        if (c == std::streambuf::traits_type::eof())
            return any ? LineRead::kLine : LineRead::kEnd;
        any = true;
        if (c == '\n')
            return LineRead::kLine;
        if (line.size() == kMaxRowLineBytes)
            return LineRead::kTooLong;
        line.push_back(static_cast<char>(c));
    }
}

// Reads a file through its descriptor, keeping the first read error.
class DescriptorBuffer : public std::streambuf
{
public:
    explicit DescriptorBuffer(int descriptor)
        : fd(descriptor)
    {
    }
    int Error() const { return error; }

protected:
    int_type underflow() override
    {
        if (error != 0)
            return traits_type::eof();
        ssize_t got = 0;
        do
            got = ::read(fd, buffer, sizeof buffer);
        while (got < 0 && errno == EINTR);
        if (got <= 0) {
            error = got < 0 ? errno : 0;
            return traits_type::eof();
        }
        setg(buffer, buffer, buffer + got);
        return traits_type::to_int_type(buffer[0]);
    }

private:
    int fd;
    int error = 0;
    char buffer[64 * 1024];
};

// Names a row by its file and line number, which ReadRunRows stored in origins.
std::string Where(const RunRowFiles& files, std::size_t row)
{
    const RowOrigin& origin = files.origins[row];
    return "ファイル「" + files.files[origin.file].name + "」の" + std::to_string(origin.line)
        + "行目";
}

std::string RunRange(std::int64_t first, std::int64_t last)
{
    // A single run shows alone; a span shows as first～last.
    return first == last ? "回 " + std::to_string(first)
                         : "回 " + std::to_string(first) + "～" + std::to_string(last);
}

} // namespace

// Joins kRunRowFields with tabs and ends the line with a line feed. ReadRunRows compares lines
// against this header with the line feed removed.
std::string RunRowHeaderLine()
{
    std::string line;
    for (const char* field : kRunRowFields) {
        if (!line.empty())
            line += '\t';
        line += field;
    }
    return line + "\n";
}

std::string PartialMarkLine(const PartialMark& mark)
{
    return std::string(kMarkWord) + "\t" + std::to_string(mark.firstRun) + "\t"
        + std::to_string(mark.completeRuns) + "\t" + std::to_string(mark.requestedRuns) + "\n";
}

bool WriteRunRows(OutputFile& file, std::span<const RunRow> rows,
    const std::optional<PartialMark>& mark, RunsControl* control)
{
    // Flushes once 1 MiB has built up. The extra reserve leaves room for the row that crosses the
    // threshold.
    constexpr std::size_t kFlushBytes = 1 << 20;
    std::string text;
    text.reserve(kFlushBytes + 512);
    text = RunRowHeaderLine();
    if (mark)
        text += PartialMarkLine(*mark);
    std::size_t written = 0;
    for (const RunRow& row : rows) {
        AppendRow(text, row);
        // Every kRowsBetweenPolls rows, publishes progress, applies cancelAtRows and stops on a
        // cancel. It returns false without writing the rest, and the caller tells a cancel from a
        // failure by the flag.
        if (++written % kRowsBetweenPolls == 0 && control != nullptr) {
            const auto done = static_cast<std::int64_t>(written);
            control->runsDone.store(done, std::memory_order_relaxed);
            if (done >= control->cancelAtRows.load(std::memory_order_relaxed))
                control->cancel.store(true, std::memory_order_relaxed);
            if (control->cancel.load(std::memory_order_relaxed))
                return false;
        }
        if (text.size() >= kFlushBytes) {
            if (!file.Write(text))
                return false;
            text.clear();
        }
    }
    // Always writes the remainder, so a file with no rows still gets its header.
    return file.Write(text);
}

std::optional<std::string> WriteRunRowFile(const std::string& path, std::span<const RunRow> rows)
{
    return WriteWholeFile(path, [rows](OutputFile& file) { return WriteRunRows(file, rows); });
}

// For "out/rows.tsv", choice 1 gives "out/rows.partial.tsv" and choice 3 gives
// "out/rows.partial-3.tsv".
std::string PartialRowFileName(const std::string& path, int choice)
{
    const std::filesystem::path given(path);
    std::filesystem::path name = given.stem();
    name += ".partial";
    if (choice > 1) {
        name += "-";
        name += std::to_string(choice);
    }
    name += given.extension();
    return (given.parent_path() / name).string();
}

namespace {

bool Cancelled(const RunsControl* control)
{
    return control != nullptr && control->cancel.load(std::memory_order_relaxed);
}

// WritePartialRunRowFile, which a cancel through `control` stops (the result then names no file
// and no failure).
PartialRowFile WritePartialRows(const std::string& path, std::span<const RunRow> rows,
    const PartialMark& mark, RunsControl* control)
{
    // A device or a pipe has no folder of its own to take a second file.
    if (rows.empty() || IsWrittenInPlace(path))
        return {};
    // Tries up to 1000 names. lstat skips any existing entry, even a dangling symlink, and
    // OutputReplace::kNever keeps a file created in the meantime from being replaced. A result
    // with neither path nor failure means nothing was written.
    constexpr int kChoices = 1000;
    for (int choice = 1; choice <= kChoices; ++choice) {
        const std::string name = PartialRowFileName(path, choice);
        struct stat status
        {
        };
        if (::lstat(name.c_str(), &status) == 0)
            continue;
        OutputFile file;
        if (auto failure = file.Open(name, OutputReplace::kNever))
            return { {}, std::move(failure) };
        // After a cancel the message stays empty, so the caller sees neither a path nor a failure.
        if (!WriteRunRows(file, rows, mark, control)) {
            std::optional<std::string> message;
            if (!Cancelled(control))
                message = file.FailureMessage();
            file.Abandon();
            return { {}, std::move(message) };
        }
        if (auto failure = file.Commit())
            return { {}, std::move(failure) };
        return { name, std::nullopt };
    }
    // Every candidate was taken, so it reports EEXIST for the last name tried.
    return { {}, SaveFailureText(PartialRowFileName(path, kChoices), EEXIST) };
}

} // namespace

PartialRowFile WritePartialRunRowFile(
    const std::string& path, std::span<const RunRow> rows, const PartialMark& mark)
{
    // With no control, this write cannot be cancelled.
    return WritePartialRows(path, rows, mark, nullptr);
}

RunRowExport ExportRunRowFile(const std::string& path, std::span<const RunRow> rows,
    const std::optional<PartialMark>& mark, RunsControl* control)
{
    using Status = RunRowExport::Status;
    // With a mark, only the side file is written. The checks run in order: a failure, then a
    // cancel, then an empty path, which here means no rows or a path written in place.
    if (mark) {
        PartialRowFile written = WritePartialRows(path, rows, *mark, control);
        if (written.failure)
            return { Status::kFailed, {}, std::move(*written.failure) };
        if (Cancelled(control))
            return { Status::kCancelled, {}, {} };
        if (written.path.empty()) {
            return { Status::kFailed, {},
                rows.empty() ? "完了した回がないので、保存しませんでした。"
                             : "中止した分析の行は、選んだファイルの隣に別の名前で保存します。"
                               "装置やパイプの隣には保存できません。" };
        }
        return { Status::kWritten, std::move(written.path), {} };
    }
    OutputFile file;
    if (auto failure = file.Open(path))
        return { Status::kFailed, {}, std::move(*failure) };
    // A plain export. A cancel or failure abandons the file rather than committing part of it.
    if (!WriteRunRows(file, rows, std::nullopt, control)) {
        if (Cancelled(control)) {
            file.Abandon();
            return { Status::kCancelled, {}, {} };
        }
        std::string message = file.FailureMessage();
        file.Abandon();
        return { Status::kFailed, {}, std::move(message) };
    }
    if (auto failure = file.Commit())
        return { Status::kFailed, {}, std::move(*failure) };
    return { Status::kWritten, path, {} };
}

std::optional<RowReadFailure> ReadRunRows(
    std::istream& in, std::string_view name, RunRowFiles& files)
{
    // Content refusals carry false. ReadRunRowFile marks read failures with true, so callers can
    // tell the two apart.
    const auto refuse = [&](const std::string& reason) {
        return RowReadFailure { false, "ファイル「" + std::string(name) + "」" + reason };
    };
    std::string header = RunRowHeaderLine();
    header.pop_back();
    const auto fileIndex = static_cast<std::uint32_t>(files.files.size());
    // The file entry is added before reading, so every origin can refer to it by index.
    files.files.push_back({ std::string(name), std::nullopt });
    std::string line;
    std::int64_t number = 0;
    std::streambuf& buffer = *in.rdbuf();
    for (;;) {
        const LineRead read = ReadLine(buffer, line);
        if (read == LineRead::kEnd)
            break;
        ++number;
        const std::string lineText = "の" + std::to_string(number) + "行目: ";
        if (read == LineRead::kTooLong)
            return refuse(lineText + "行が長すぎます (" + std::to_string(kMaxRowLineBytes)
                + "バイトを超えています)。行ファイルではありません。");
        // Removes a carriage return so files with CRLF line ends read the same.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A header line is skipped wherever it appears, so files joined end to end still read.
        if (line == header)
            continue;
        // Only the first line can reach this test, since the header was skipped just above. A
        // first line that is not the header is refused, and a leading BOM gets its own message.
        if (number == 1) {
            if (std::string_view(line).starts_with(kByteOrderMark))
                return refuse("は、先頭にBOM (バイト順マーク、EF BB BF) があります。"
                              "行ファイルはBOMなしのUTF-8です。BOMを除いてください。");
            return refuse("は、分析の行ファイルではありません (1行目が見出しではありません)。");
        }
        if (line.empty())
            continue;
        // The word counts as a mark only when a tab follows it. A later mark in the same file
        // replaces an earlier one.
        if (line.starts_with(kMarkWord) && line.size() > kMarkWord.size()
            && line[kMarkWord.size()] == '\t') {
            PartialMark mark;
            if (auto reason = ParseMark(line, mark))
                return refuse(lineText + *reason + "。");
            files.files[fileIndex].partial = mark;
            continue;
        }
        RunRow row;
        if (auto reason = ParseRow(line, row))
            return refuse(lineText + *reason + "。");
        files.rows.push_back(row);
        files.origins.push_back({ fileIndex, number });
    }
    // A file with no lines at all is refused. A header alone is accepted with no rows.
    if (number == 0)
        return refuse("は空です。");
    return std::nullopt;
}

std::optional<RowReadFailure> ReadRunRowFile(const std::string& path, RunRowFiles& files)
{
    const auto unreadable = [&](const std::string& reason) {
        return RowReadFailure { true,
            "ファイル「" + path + "」を読み込めませんでした: " + reason + "。" };
    };
    // O_NOCTTY keeps a terminal from becoming the controlling one, and O_CLOEXEC keeps the
    // descriptor from child processes. Directories and character or block devices are refused,
    // while a pipe can be read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return unreadable(SystemErrorText(errno));
    struct stat status
    {
    };
    if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode) || S_ISCHR(status.st_mode)
        || S_ISBLK(status.st_mode)) {
        ::close(fd);
        return unreadable(NotRegularFileText(status.st_mode));
    }
    DescriptorBuffer buffer(fd);
    std::istream in(&buffer);
    std::optional<RowReadFailure> failure = ReadRunRows(in, path, files);
    ::close(fd);
    // A read error replaces any content refusal, since the content seen may have been cut short.
    if (buffer.Error() != 0)
        return unreadable(SystemErrorText(buffer.Error()));
    return failure;
}

// Checks, in this order, that every row has the same Play数, that no (run, setting) pair repeats,
// that runs have either one row each or six each, and that run indices have no gaps. For example,
// runs 3, 4 and 7 report 5～6 missing, two in all.
std::optional<std::string> CheckRowsOfOneAnalysis(const RunRowFiles& files)
{
    const std::vector<RunRow>& rows = files.rows;
    if (rows.empty())
        return std::nullopt;
    const std::string notOne = "1つの分析の行ではありません。";
    for (std::size_t k = 1; k < rows.size(); ++k) {
        if (rows[k].games != rows[0].games)
            return Where(files, k) + "の Play数 (games) " + std::to_string(rows[k].games) + " が、"
                + Where(files, 0) + "の " + std::to_string(rows[0].games) + " と違います。"
                + notOne;
    }
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::size_t { 0 });
    // A stable sort by run, then setting, keeps duplicates in file order, so the message names the
    // earlier row first.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return rows[a].run != rows[b].run ? rows[a].run < rows[b].run
                                          : rows[a].setting < rows[b].setting;
    });
    for (std::size_t i = 1; i < order.size(); ++i) {
        const RunRow& a = rows[order[i - 1]];
        const RunRow& b = rows[order[i]];
        if (a.run == b.run && a.setting == b.setting)
            return "回 " + std::to_string(a.run) + " (設定 " + std::to_string(a.setting)
                + ") の行が重複しています: " + Where(files, order[i - 1]) + "と"
                + Where(files, order[i])
                + "。同じ行ファイルを2度指定していないか確かめてください。";
    }

    // Runs in order: where each starts in `order`.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < order.size(); ++i)
        if (i == 0 || rows[order[i]].run != rows[order[i - 1]].run)
            starts.push_back(i);
    starts.push_back(order.size());
    const std::size_t runs = starts.size() - 1;
    // If every run has one row, this check is skipped. Otherwise every run needs all six settings,
    // so runs of one row mixed with runs of six are refused.
    if (runs != rows.size()) {
        // Some run has several rows: an analysis of all settings, six rows to every run.
        for (std::size_t r = 0; r < runs; ++r) {
            const std::size_t count = starts[r + 1] - starts[r];
            if (count == static_cast<std::size_t>(kMaxSetting - kMinSetting + 1))
                continue;
            std::string settings;
            for (std::size_t i = starts[r]; i < starts[r + 1]; ++i)
                settings += (settings.empty() ? "" : "、") + std::to_string(rows[order[i]].setting);
            return "回 " + std::to_string(rows[order[starts[r]]].run) + " には設定 " + settings
                + " の行しかありません (" + Where(files, order[starts[r]])
                + ")。全設定 (all) の分析の回には設定1～6の6行が、ほかの分析の回には1行があります。"
                + notOne;
        }
    }
    std::int64_t missing = 0;
    std::optional<std::pair<std::int64_t, std::int64_t>> firstGap;
    // Adds up every missing index between neighbouring runs, but reports only the first gap as a
    // range.
    for (std::size_t r = 1; r < runs; ++r) {
        const std::int64_t before = rows[order[starts[r - 1]]].run;
        const std::int64_t after = rows[order[starts[r]]].run;
        if (after > before + 1) {
            missing += after - before - 1;
            if (!firstGap)
                firstGap = { before + 1, after - 1 };
        }
    }
    if (firstGap) {
        return RunRange(firstGap->first, firstGap->second) + " の行がありません (回 "
            + std::to_string(rows[order.front()].run) + "～"
            + std::to_string(rows[order.back()].run) + " のうち、欠けている回は全部で "
            + std::to_string(missing)
            + " 回)。分割した分析の行ファイルが足りないか確かめてください。";
    }
    return std::nullopt;
}
