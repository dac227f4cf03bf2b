/*
 * Writes, reads and merges the two text files of a 期待値 pass: the sums table and the zone table
 * beside it. The writers build tab-separated text in a FileText buffer that goes to the OutputFile
 * about once per MiB. The readers pull lines through Lines, which counts them for the Japanese
 * messages, and split and parse each row with SplitTabs and ParsePlain before they fill an
 * ExpectedValueSums. ReadSumsTable must run before ReadZoneTable, because the zone reader checks
 * its quit list and settings against the sums already in the content. AddSumsFile then folds each
 * file's content into a running total.
 */
#include "expected/sums_file.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>

namespace {

// Zone counts are indexed by stretch length; the writer and reader use lengths 1 to kMaxCountdown,
// so index 0 is never written.
constexpr std::size_t kZonePoints = table_weights::kMaxCountdown + 1;

// Joins the names with single tabs and no trailing tab. For example, kZoneCountFields gives
// "setting\tg\tbig\treg". The readers require a header line to equal this exactly.
template <std::size_t N>
std::string HeaderLine(const std::array<const char*, N>& fields)
{
    std::string line;
    for (const char* field : fields) {
        if (!line.empty())
            line += '\t';
        line += field;
    }
    return line;
}

// Appends text to a file in large pieces.
class FileText
{
public:
    explicit FileText(OutputFile& target)
        : file(target)
    {
    }
    std::string text;

    // Below 1 MiB (1 << 20 bytes) nothing is written and the result is true; only at that size
    // does it write. This keeps each output call large.
    bool FlushIfLarge() { return text.size() < (1u << 20) || Flush(); }
    // The text is cleared even when the write fails; callers stop at the first false.
    bool Flush()
    {
        const bool written = file.Write(text);
        text.clear();
        return written;
    }
    // Writes whatever is left, even an empty remainder.
    bool Finish() { return Flush(); }

private:
    OutputFile& file;
};

// Always yields at least one cell, because the last piece is pushed before returning. An empty
// line gives one empty cell, and "a\t" gives "a" and "".
std::vector<std::string_view> SplitTabs(std::string_view line)
{
    std::vector<std::string_view> cells;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        cells.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos)
            return cells;
        start = tab + 1;
    }
}

// Accepts only a whole cell of digits, with a leading minus for signed types. std::from_chars
// rejects a '+', spaces and out-of-range values, and `ptr != end` rejects trailing text such as
// "12a".
template <class T>
std::optional<T> ParsePlain(std::string_view cell)
{
    T value {};
    const char* end = cell.data() + cell.size();
    const auto [ptr, ec] = std::from_chars(cell.data(), end, value);
    if (cell.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

// Reads lines, counting them, with a trailing carriage return dropped.
class Lines
{
public:
    Lines(std::istream& stream, std::string_view fileName)
        : in(stream)
        , name(fileName)
    {
    }
    // The count includes blank lines, so AtLine names the line just read as it appears in the
    // file. Dropping the '\r' lets files with CRLF line endings still match the header.
    bool Next(std::string& line)
    {
        if (!std::getline(in, line))
            return false;
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return true;
    }
    std::string AtLine(const std::string& reason) const
    {
        return "ファイル「" + std::string(name) + "」の" + std::to_string(number)
            + "行目: " + reason + "。";
    }
    std::string OfFile(const std::string& reason) const
    {
        return "ファイル「" + std::string(name) + "」" + reason;
    }
    // This uses bad() rather than fail(), because reaching the end of the stream sets failbit and
    // is the normal way a read ends.
    bool Failed() const { return in.bad(); }
    std::int64_t number = 0;

private:
    std::istream& in;
    std::string_view name;
};

struct SumsRow
{
    std::int32_t setting = 0;
    std::int32_t quit = 0;
    std::int32_t g = 0;
    std::int64_t runs = 0;
    std::int64_t entries = 0;
    Int128 net = 0;
    Int128 games = 0;
    Int128 ee = 0;
    Int128 nn = 0;
    Int128 en = 0;
};

// Returns the reason text, or nullopt with `row` filled; on failure `row` is left as it was. In
// `wide`, the indices are 0 net, 1 games, 2 ee, 3 nn and 4 en. Only net and en may be negative,
// and runs must be at least 1.
std::optional<std::string> ParseSumsRow(std::string_view line, SumsRow& row)
{
    const std::vector<std::string_view> cells = SplitTabs(line);
    if (cells.size() != kSumsFields.size())
        return "列の数が" + std::to_string(kSumsFields.size()) + "ではありません";
    const auto setting = ParsePlain<std::int32_t>(cells[0]);
    const auto quit = ParsePlain<std::int32_t>(cells[1]);
    const auto g = ParsePlain<std::int32_t>(cells[2]);
    const auto runs = ParsePlain<std::int64_t>(cells[3]);
    const auto entries = ParsePlain<std::int64_t>(cells[4]);
    std::array<std::optional<Int128>, 5> wide;
    for (std::size_t i = 0; i < wide.size(); ++i)
        wide[i] = ParseInt128(cells[5 + i]);
    if (!setting || !quit || !g || !runs || !entries
        || std::any_of(wide.begin(), wide.end(), [](const auto& v) { return !v; }))
        return std::string("整数でない値があります");
    if (!IsValidSetting(*setting))
        return std::string("設定が1～6ではありません");
    if (*quit < 0 || *quit > kMaxEntryGames || *g < 0 || *g > kMaxEntryGames)
        return "quit と g は、0～" + std::to_string(kMaxEntryGames) + "にしてください";
    if (*runs < 1 || *entries < 0 || *wide[1] < 0 || *wide[2] < 0 || *wide[3] < 0)
        return std::string("runs、entries、games、ee、nn に負の値か0の runs があります");
    row = { *setting, *quit, *g, *runs, *entries, *wide[0], *wide[1], *wide[2], *wide[3],
        *wide[4] };
    return std::nullopt;
}

// The seed must fit in an unsigned 32-bit value and games must be at least 1. The plan, from and
// quit cells go to their own parsers, and the first message any of them gives is returned
// unchanged.
std::optional<std::string> ParsePassRow(std::string_view line, PassRecord& pass)
{
    const std::vector<std::string_view> cells = SplitTabs(line);
    if (cells.size() != kPassFields.size())
        return "列の数が" + std::to_string(kPassFields.size()) + "ではありません";
    const auto seed = ParsePlain<std::uint32_t>(cells[0]);
    const auto firstRun = ParsePlain<std::int64_t>(cells[1]);
    const auto runs = ParsePlain<std::int64_t>(cells[2]);
    const auto games = ParsePlain<std::int32_t>(cells[3]);
    if (!seed || !firstRun || !runs || !games || *firstRun < 0 || *runs < 0 || *games < 1)
        return std::string("seed、first_run、runs、games が正しくありません");
    const auto plan = ParseSettingPlan(cells[4]);
    if (const auto* message = std::get_if<std::string>(&plan))
        return *message;
    const auto from = ParseEntryStretches(cells[5]);
    if (const auto* message = std::get_if<std::string>(&from))
        return *message;
    const auto quits = ParseQuitGames(cells[6]);
    if (const auto* message = std::get_if<std::string>(&quits))
        return *message;
    pass = { *seed, *firstRun, *runs, *games, std::get<SettingPlan>(plan),
        std::get<EntryStretches>(from), std::get<std::vector<std::int32_t>>(quits) };
    return std::nullopt;
}

} // namespace

PassRecord PassRecordOf(const ExpectedValueRequest& request, std::int64_t completeRuns)
{
    return { request.seed, request.firstRun, completeRuns, request.games, request.plan,
        request.stretches, request.quitGames };
}

std::string ZoneFilePath(const std::string& sumsPath) { return sumsPath + ".zones"; }

// Writes lines in the order of PlayedSettings, then quit index, then g. For example, 2 settings
// and 3 quit rules give 2 × 3 × kEntryPoints lines. runs, entries and nn depend only on setting
// and g, so they repeat on each quit rule's line.
bool WriteSumsTable(OutputFile& file, const ExpectedValueSums& sums)
{
    FileText out(file);
    out.text = HeaderLine(kSumsFields) + "\n";
    for (const std::int32_t setting : sums.PlayedSettings()) {
        const SettingSums& s = sums.OfSetting(setting);
        const std::string runs = std::to_string(s.runs);
        for (std::size_t y = 0; y < sums.quitGames.size(); ++y) {
            const QuitSums& q = s.quits[y];
            for (std::size_t g = 0; g < kEntryPoints; ++g) {
                out.text += std::to_string(setting) + '\t' + std::to_string(sums.quitGames[y])
                    + '\t' + std::to_string(g) + '\t' + runs + '\t' + std::to_string(s.entries[g])
                    + '\t' + Int128Text(q.net[g]) + '\t' + Int128Text(q.games[g]) + '\t'
                    + Int128Text(q.ee[g]) + '\t' + Int128Text(s.nn[g]) + '\t' + Int128Text(q.en[g])
                    + '\n';
                if (!out.FlushIfLarge())
                    return false;
            }
        }
    }
    return out.Finish();
}

// Pass lines are written without a flush check between them. In the zones part, the check comes
// once per setting, after its kMaxCountdown lines.
bool WriteZoneTable(
    OutputFile& file, const ExpectedValueSums& sums, const std::vector<PassRecord>& passes)
{
    FileText out(file);
    out.text = "[runs]\n" + HeaderLine(kPassFields) + "\n";
    for (const PassRecord& pass : passes) {
        out.text += std::to_string(pass.seed) + '\t' + std::to_string(pass.firstRun) + '\t'
            + std::to_string(pass.runs) + '\t' + std::to_string(pass.games) + '\t'
            + SettingPlanText(pass.plan) + '\t' + std::string(EntryStretchesText(pass.stretches))
            + '\t' + QuitGamesText(pass.quitGames) + '\n';
    }
    out.text += "[zones]\n" + HeaderLine(kZoneCountFields) + "\n";
    for (const std::int32_t setting : sums.PlayedSettings()) {
        const SettingSums& s = sums.OfSetting(setting);
        for (std::size_t length = 1; length < kZonePoints; ++length) {
            out.text += std::to_string(setting) + '\t' + std::to_string(length) + '\t'
                + std::to_string(s.big[length]) + '\t' + std::to_string(s.reg[length]) + '\n';
        }
        if (!out.FlushIfLarge())
            return false;
    }
    return out.Finish();
}

// Rows are collected first and checked as a whole. Each row's (setting, quit, g) lies in the
// product of the settings and quits seen with the g range. So when there are no duplicates and the
// count equals that product, every combination is present exactly once. For example, settings {1,
// 6} and quits {0, 2} need 4 × kEntryPoints rows.
std::optional<std::string> ReadSumsTable(
    std::istream& in, std::string_view name, SumsFileContent& content)
{
    Lines lines(in, name);
    std::string line;
    if (!lines.Next(line))
        return lines.Failed() ? lines.OfFile("を読み込めませんでした。")
                              : lines.OfFile("は空です。");
    if (line != HeaderLine(kSumsFields))
        return lines.OfFile(
            "は、期待値の集計ファイルではありません (1行目が見出しではありません)。");

    std::vector<SumsRow> rows;
    std::set<std::int32_t> settings;
    std::set<std::int32_t> quits;
    while (lines.Next(line)) {
        // Blank lines anywhere after the header are ignored.
        if (line.empty())
            continue;
        SumsRow row;
        if (const auto reason = ParseSumsRow(line, row))
            return lines.AtLine(*reason);
        settings.insert(row.setting);
        quits.insert(row.quit);
        rows.push_back(row);
    }
    if (lines.Failed())
        return lines.OfFile("を読み込めませんでした。");
    if (rows.empty())
        return lines.OfFile("には、集計の行がありません。");
    // Every (setting, quit, g) of the settings and quit rules present, once each.
    std::sort(rows.begin(), rows.end(), [](const SumsRow& a, const SumsRow& b) {
        return std::tie(a.setting, a.quit, a.g) < std::tie(b.setting, b.quit, b.g);
    });
    const bool duplicated = std::adjacent_find(rows.begin(), rows.end(),
                                [](const SumsRow& a, const SumsRow& b) {
                                    return a.setting == b.setting && a.quit == b.quit && a.g == b.g;
                                })
        != rows.end();
    if (duplicated || rows.size() != settings.size() * quits.size() * kEntryPoints)
        return lines.OfFile("は、設定・ヤメ時・g の行が欠けているか重複しています。");

    // Replaces the whole content. The quit list comes out ascending from the set, passes are
    // emptied and described is false.
    content
        = { ExpectedValueSums(std::vector<std::int32_t>(quits.begin(), quits.end())), {}, false };
    const std::vector<std::int32_t>& quitGames = content.sums.quitGames;
    for (const SumsRow& row : rows) {
        SettingSums& s = content.sums.ForSetting(row.setting);
        const auto g = static_cast<std::size_t>(row.g);
        // row.quit is always in the list, so lower_bound finds its exact index.
        const auto y = static_cast<std::size_t>(
            std::lower_bound(quitGames.begin(), quitGames.end(), row.quit) - quitGames.begin());
        // After the sort, the y = 0 row of each setting and g comes before that pair's other quit
        // rules, and g = 0 comes first within the setting. These rows set the values that the
        // following rows must repeat.
        if (y == 0) {
            if (row.g == 0)
                s.runs = row.runs;
            s.entries[g] = row.entries;
            s.nn[g] = row.nn;
        }
        // Entries, nn and runs belong to the setting and g, whatever the quit rule.
        if (row.runs != s.runs || row.entries != s.entries[g] || row.nn != s.nn[g]) {
            return lines.OfFile("は、設定 " + std::to_string(row.setting) + " の g "
                + std::to_string(row.g) + " の runs、entries、nn がヤメ時によって異なります。");
        }
        s.quits[y].net[g] = row.net;
        s.quits[y].games[g] = row.games;
        s.quits[y].ee[g] = row.ee;
        s.quits[y].en[g] = row.en;
    }
    return std::nullopt;
}

// Zone counts are stored row by row as they are read. passes and described change only once the
// whole file has passed, so a failure leaves described false.
std::optional<std::string> ReadZoneTable(
    std::istream& in, std::string_view name, SumsFileContent& content)
{
    Lines lines(in, name);
    std::string line;
    // A line that cannot be read counts as a mismatch.
    const auto expect
        = [&](const std::string& wanted) { return lines.Next(line) && line == wanted; };
    if (!expect("[runs]") || !expect(HeaderLine(kPassFields)))
        return lines.OfFile("は、期待値のゾーン表ファイルではありません。");
    std::vector<PassRecord> passes;
    while (true) {
        if (!lines.Next(line))
            return lines.OfFile("に [zones] がありません。");
        if (line == "[zones]")
            break;
        PassRecord pass;
        if (const auto reason = ParsePassRow(line, pass))
            return lines.AtLine(*reason);
        if (pass.quitGames != content.sums.quitGames)
            return lines.AtLine("ヤメ時が集計ファイルと異なります");
        passes.push_back(pass);
    }
    if (passes.empty())
        return lines.OfFile("に、回の行がありません。");
    if (!expect(HeaderLine(kZoneCountFields)))
        return lines.AtLine("[zones] の見出しがありません");

    // Holds the number of zone rows seen so far per setting. Pre-incrementing it gives the g the
    // next row must carry: after rows 1 and 2 of setting 4, only g = 3 is accepted.
    std::map<std::int32_t, std::int32_t> rowsOf;
    while (lines.Next(line)) {
        if (line.empty())
            continue;
        const std::vector<std::string_view> cells = SplitTabs(line);
        std::optional<std::int32_t> setting;
        std::optional<std::int32_t> g;
        std::optional<std::int64_t> big;
        std::optional<std::int64_t> reg;
        // With the wrong number of cells the optionals stay empty, so the row falls into the same
        // message as an unparsable one.
        if (cells.size() == kZoneCountFields.size()) {
            setting = ParsePlain<std::int32_t>(cells[0]);
            g = ParsePlain<std::int32_t>(cells[1]);
            big = ParsePlain<std::int64_t>(cells[2]);
            reg = ParsePlain<std::int64_t>(cells[3]);
        }
        if (!setting || !g || !big || !reg || *big < 0 || *reg < 0)
            return lines.AtLine("ゾーンの行が正しくありません");
        // A setting must already be allocated by the sums file read before this.
        if (!IsValidSetting(*setting) || !content.sums.OfSetting(*setting).Allocated())
            return lines.AtLine("集計ファイルにない設定です");
        // Rows come in order of g, 1 to the longest stretch, for each setting.
        if (*g != ++rowsOf[*setting])
            return lines.AtLine("g が1から順に並んでいません");
        // The order check comes first, so this triggers only on the row right after g =
        // kMaxCountdown.
        if (*g > table_weights::kMaxCountdown)
            return lines.AtLine(
                "g が" + std::to_string(table_weights::kMaxCountdown) + "を超えています");
        SettingSums& s = content.sums.ForSetting(*setting);
        s.big[static_cast<std::size_t>(*g)] = *big;
        s.reg[static_cast<std::size_t>(*g)] = *reg;
    }
    if (lines.Failed())
        return lines.OfFile("を読み込めませんでした。");
    // operator[] inserts 0 for a played setting that has no zone rows, and that 0 then fails the
    // count.
    for (const std::int32_t setting : content.sums.PlayedSettings()) {
        if (rowsOf[setting] != table_weights::kMaxCountdown)
            return lines.OfFile(
                "は、設定 " + std::to_string(setting) + " のゾーンの行が欠けています。");
    }
    content.passes = std::move(passes);
    content.described = true;
    return std::nullopt;
}

// The total has no played settings before the first piece, so it takes that piece whole, with its
// passes and described flag. Every refusal happens before `total` is touched, because the insert
// and Add come after all the checks.
std::optional<std::string> AddSumsFile(
    SumsFileContent& total, const SumsFileContent& piece, std::string_view name)
{
    const std::string file = "ファイル「" + std::string(name) + "」";
    if (total.sums.PlayedSettings().empty()) {
        total = piece;
        return std::nullopt;
    }
    if (piece.sums.quitGames != total.sums.quitGames)
        return file + "は、ヤメ時の一覧が他のファイルと異なるので合算できません。";
    if (total.described && piece.described) {
        // Play数, plan and from are compared with the total's first pass only.
        const PassRecord& first = total.passes.front();
        for (const PassRecord& pass : piece.passes) {
            if (pass.games != first.games || pass.plan != first.plan
                || pass.stretches != first.stretches) {
                return file
                    + "は、Play数・設定・--from "
                      "のいずれかが他のファイルと異なるので合算できません。";
            }
            for (const PassRecord& other : total.passes) {
                // Run ranges are half-open, [firstRun, firstRun + runs). Take seed 7 with 0 + 100
                // and 50 + 10: 0 < 60 and 50 < 100 both hold, so the ranges overlap and run 50 is
                // named. Passes are compared only with the total's, not with each other.
                if (pass.seed == other.seed && pass.firstRun < other.firstRun + other.runs
                    && other.firstRun < pass.firstRun + pass.runs) {
                    return file + "は、他のファイルと同じ種の回を含むので合算できません (回 "
                        + std::to_string(std::max(pass.firstRun, other.firstRun)) + " が重複)。";
                }
            }
        }
        total.passes.insert(total.passes.end(), piece.passes.begin(), piece.passes.end());
    } else {
        // Once any piece is undescribed, the total drops its passes for good, since later pieces
        // can restore described only if the total still has it.
        total.described = false;
        total.passes.clear();
    }
    total.sums.Add(piece.sums);
    return std::nullopt;
}

// The sums file is written first; if that fails, the zone file is left as it was. For a zone file
// that does not exist, remove with an error_code reports no error, so only a real removal failure
// returns a message.
std::optional<std::string> WriteSumsFiles(const std::string& path, const ExpectedValueSums& sums,
    const std::optional<std::vector<PassRecord>>& passes)
{
    if (auto failure
        = WriteWholeFile(path, [&](OutputFile& file) { return WriteSumsTable(file, sums); }))
        return failure;
    const std::string zonePath = ZoneFilePath(path);
    if (!passes) {
        std::error_code error;
        std::filesystem::remove(zonePath, error);
        if (error)
            return "ファイル「" + zonePath + "」を削除できませんでした。";
        return std::nullopt;
    }
    return WriteWholeFile(
        zonePath, [&](OutputFile& file) { return WriteZoneTable(file, sums, *passes); });
}
