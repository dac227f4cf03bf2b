#include "analysis/row_file.h"

#include "machine/codes.h"
#include "simulation/integer_conversion.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>

namespace {

std::string TemporaryPathBeside(const std::string& path)
{
    std::random_device device;
    std::mt19937_64 engine((static_cast<std::uint64_t>(device()) << 32) ^ device());
    return path + "." + std::to_string(engine()) + ".tmp";
}

void AppendRow(std::string& text, const RunRow& row)
{
    const std::array<std::int64_t, kRunRowFieldCount> fields = RunRowFields(row);
    char buffer[24];
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            text += '\t';
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, fields[i]);
        text.append(buffer, end);
    }
    text += '\n';
}

bool InInt32(std::int64_t value)
{
    return value >= 0 && value <= std::numeric_limits<std::int32_t>::max();
}

// Why a line is not a row, or nullopt with `row` filled.
std::optional<std::string> ParseRow(std::string_view line, RunRow& row)
{
    std::array<std::int64_t, kRunRowFieldCount> fields {};
    std::size_t count = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        const std::string_view cell = line.substr(
            start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
        if (count == fields.size())
            return "列の数が" + std::to_string(kRunRowFieldCount) + "ではありません";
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
    if (count != fields.size())
        return "列の数が" + std::to_string(kRunRowFieldCount) + "ではありません";

    row.run = fields[0];
    row.allGames = fields[3];
    row.medalsIn = fields[4];
    row.medalsOut = fields[5];
    row.medals = fields[6];
    if (row.run < 0 || row.allGames < 0 || row.medalsIn < 0 || row.medalsOut < 0)
        return std::string("負の値があります");
    for (std::size_t i : { 1, 2, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 })
        if (!InInt32(fields[i]))
            return std::string("値が範囲外です");
    row.setting = static_cast<std::int32_t>(fields[1]);
    row.games = static_cast<std::int32_t>(fields[2]);
    row.big = static_cast<std::int32_t>(fields[7]);
    row.reg = static_cast<std::int32_t>(fields[8]);
    row.bigFirst = static_cast<std::int32_t>(fields[9]);
    row.chain = static_cast<std::int32_t>(fields[10]);
    row.maxDrought = static_cast<std::int32_t>(fields[11]);
    for (std::size_t i = 0; i < row.koyaku.size(); ++i)
        row.koyaku[i] = static_cast<std::int32_t>(fields[12 + i]);
    if (!IsValidSetting(row.setting))
        return std::string("設定が1～6ではありません");
    if (row.games < 1 || row.allGames < row.games)
        return std::string("ゲーム数が正しくありません");
    if (row.medals != row.medalsOut - row.medalsIn)
        return std::string("medals が out - in と一致しません");
    return std::nullopt;
}

} // namespace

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

bool WriteRunRows(std::FILE* file, std::span<const RunRow> rows, bool header)
{
    constexpr std::size_t kFlushBytes = 1 << 20;
    std::string text;
    text.reserve(kFlushBytes + 512);
    if (header)
        text = RunRowHeaderLine();
    for (const RunRow& row : rows) {
        AppendRow(text, row);
        if (text.size() >= kFlushBytes) {
            if (std::fwrite(text.data(), 1, text.size(), file) != text.size())
                return false;
            text.clear();
        }
    }
    if (std::fwrite(text.data(), 1, text.size(), file) != text.size())
        return false;
    return std::fflush(file) == 0 && std::ferror(file) == 0;
}

std::optional<std::string> WriteRunRowFile(const std::string& path, std::span<const RunRow> rows)
{
    return WriteFileReplacing(path, [rows](std::FILE* file) { return WriteRunRows(file, rows); });
}

std::optional<std::string> WriteFileReplacing(
    const std::string& path, const std::function<bool(std::FILE*)>& write)
{
    const std::string failure = "ファイル「" + path + "」に保存できませんでした。";
    if (path.empty())
        return failure;
    std::string temporary;
    std::FILE* file = nullptr;
    for (int attempt = 0; attempt < 8 && file == nullptr; ++attempt) {
        temporary = TemporaryPathBeside(path);
        file = std::fopen(temporary.c_str(), "wbx");
    }
    if (file == nullptr)
        return failure;
    bool written = write(file);
    written = std::fclose(file) == 0 && written;
    std::error_code error;
    if (written)
        std::filesystem::rename(temporary, path, error);
    if (!written || error) {
        std::filesystem::remove(temporary, error);
        return failure;
    }
    return std::nullopt;
}

std::optional<std::string> ReadRunRows(
    std::istream& in, std::string_view name, std::vector<RunRow>& rows)
{
    std::string header = RunRowHeaderLine();
    header.pop_back();
    std::string line;
    std::int64_t number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line == header)
            continue;
        if (number == 1)
            return "ファイル「" + std::string(name)
                + "」は、分析の行ファイルではありません (1行目が見出しではありません)。";
        if (line.empty())
            continue;
        RunRow row;
        if (const auto reason = ParseRow(line, row))
            return "ファイル「" + std::string(name) + "」の" + std::to_string(number)
                + "行目: " + *reason + "。";
        rows.push_back(row);
    }
    if (number == 0)
        return "ファイル「" + std::string(name) + "」は空です。";
    if (in.bad())
        return "ファイル「" + std::string(name) + "」を読み込めませんでした。";
    return std::nullopt;
}

std::optional<std::string> ReadRunRowFile(const std::string& path, std::vector<RunRow>& rows)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "ファイル「" + path + "」を開けませんでした。";
    return ReadRunRows(in, path, rows);
}
