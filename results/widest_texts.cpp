#include "results/widest_texts.h"

#include "results/code_texts.h"
#include "results/number_text.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

constexpr std::size_t kCellSlack = 2;
constexpr std::size_t kMaxTexts = 8;

// The texts of a list's smallest and largest value; none for an empty list.
std::vector<std::string> EndTexts(const std::vector<std::int32_t>& values)
{
    if (values.empty())
        return {};
    // A plain reduction, which the compiler turns into vector instructions.
    std::int32_t low = values.front();
    std::int32_t high = values.front();
    for (const std::int32_t value : values) {
        low = std::min(low, value);
        high = std::max(high, value);
    }
    return { IntegerText(low), IntegerText(high) };
}

std::vector<std::string> AllTexts(std::string_view (*text)(std::int32_t), std::int32_t count)
{
    std::vector<std::string> texts;
    for (std::int32_t code = 0; code < count; ++code)
        texts.emplace_back(text(code));
    return texts;
}

} // namespace

std::size_t TextCells(std::string_view text)
{
    std::size_t cells = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80)
            ++cells;
        else if (byte >= 0xC0) // the lead byte of a character outside ASCII
            cells += 2;
    }
    return cells;
}

std::array<std::vector<std::string>, PlayListTexts::kColumnCount> PlayListWidestTexts(
    const GameHistory& history)
{
    std::array<std::vector<std::string>, PlayListTexts::kColumnCount> texts;
    texts[0] = EndTexts(history.TotalPlayHist);
    texts[1] = EndTexts(history.PlayNumHist);
    for (const std::size_t column : { 0, 1 })
        texts[column].emplace_back("-");
    // Code texts past the last code are empty, so a few extra codes add nothing wider.
    texts[2] = AllTexts(&RoleText, 16);
    texts[3] = AllTexts(&ModeText, 4);
    texts[3].insert(texts[3].end(), { "BIG!", "REG!" });
    texts[4] = EndTexts(history.MedalHist);
    texts[5] = EndTexts(history.RTHist);
    texts[6] = AllTexts(&EventText, 16);
    for (std::int32_t control = 1; control < 8; ++control) {
        const std::string_view name = ControlName(control);
        if (!name.empty())
            texts[6].push_back("RT解除[" + std::string(name) + "]");
    }
    texts[6].insert(texts[6].end(), { "1G連", "RT解除[規定RT]" });
    return texts;
}

std::vector<std::vector<std::string>> WidestCells(std::size_t rows, std::size_t columns,
    const std::function<std::string_view(std::size_t row, std::size_t column)>& cell)
{
    std::vector<std::vector<std::string>> texts(columns);
    for (std::size_t c = 0; c < columns; ++c) {
        std::size_t widest = 0;
        for (std::size_t r = 0; r < rows; ++r)
            widest = std::max(widest, TextCells(cell(r, c)));
        // The widest texts first, so that the limit never leaves them out; then the ones
        // nearly as wide, which a proportional font may draw wider.
        const std::size_t least = widest > kCellSlack ? widest - kCellSlack : 0;
        std::vector<std::string>& chosen = texts[c];
        for (const std::size_t wanted : { widest, least }) {
            for (std::size_t r = 0; r < rows && chosen.size() < kMaxTexts; ++r) {
                const std::string_view text = cell(r, c);
                if (TextCells(text) >= wanted
                    && std::find(chosen.begin(), chosen.end(), text) == chosen.end())
                    chosen.emplace_back(text);
            }
        }
    }
    return texts;
}
