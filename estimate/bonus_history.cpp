/*
 * Reads, checks and prints the bonus histories that the estimate takes. Typed or pasted text goes
 * through PastedHistoryText and ParseHistoryText into bonuses, which MakeBonusHistory completes
 * with the trailing games and 純ハズレ. CheckBonusHistory repeats the same checks on a history built
 * elsewhere. Both paths share the checks and messages of the anonymous namespace, so a history is
 * refused with the same words however it arrived.
 */
#include "estimate/bonus_history.h"

#include "machine/table_weights.h"
#include "results/number_text.h"
#include "simulation/integer_conversion.h"

namespace {

// The longest stretch without a bonus bounds both a bonus's games and the trailing games.
constexpr std::int32_t kLongest = table_weights::kMaxCountdown;

// Trims only spaces and tabs; an all-blank text becomes empty rather than a substring taken at
// npos.
std::string_view Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// "履歴の3番目「X12」: " in front of what is wrong with an item.
std::string ItemLabel(std::size_t index, std::string_view item)
{
    return "履歴の" + std::to_string(index + 1) + "番目「" + std::string(item) + "」: ";
}

// `shown` is the item as the user typed it, or empty for the item's own text.
std::optional<std::string> CheckBonus(
    std::size_t index, const HistoryBonus& bonus, std::string_view shown = {})
{
    // The message quotes the text the user typed when there is one, so typed "b0" is quoted as
    // "b0" rather than as the rebuilt "B0".
    const std::string own = shown.empty() ? HistoryItemsText({ bonus }) : std::string(shown);
    // An unknown kind is labelled with its number because HistoryItemsText would print any kind
    // other than BIG as R.
    if (bonus.kind != kBonusBig && bonus.kind != kBonusReg)
        return ItemLabel(index, std::to_string(bonus.kind)) + "ボーナスはBIGかREGにしてください。";
    if (bonus.games < 1 || bonus.games > kLongest)
        return ItemLabel(index, own) + "ボーナス間のゲーム数は1～" + GroupedIntegerText(kLongest)
            + "にしてください。";
    return std::nullopt;
}

std::optional<std::string> CheckTrailing(std::int64_t trailing, std::int64_t total)
{
    // Negative trailing games mean the bonuses alone exceed the games: 8000 games with bonuses
    // totalling 8100 leave -100.
    if (trailing < 0)
        return "ゲーム数は、履歴のゲーム数の合計 (" + GroupedIntegerText(total)
            + ") 以上にしてください。";
    // A bonus's games may reach kLongest, but the trailing games must stay below it.
    if (trailing >= kLongest)
        return "ボーナスなしで続くのは最長" + GroupedIntegerText(kLongest)
            + "ゲームです。最後のボーナスからのゲーム数 (ゲーム数 − 履歴の合計 = "
            + GroupedIntegerText(trailing) + ") は、" + GroupedIntegerText(kLongest - 1)
            + "以下にしてください。";
    return std::nullopt;
}

// The 純ハズレ counted over `games` normal games of which `bonuses` won a bonus, in the count
// estimate's words.
std::optional<std::string> CheckHazure(
    std::int32_t hazure, std::int64_t games, std::int64_t bonuses, HistoryStart start)
{
    if (hazure < 0)
        return std::string("純ハズレ回数は、0以上にしてください。");
    // A game that won a bonus is no 純ハズレ, so at most games minus bonuses remain: 8000 games with
    // 38 bonuses allow up to 7962.
    if (hazure > games - bonuses)
        return std::string(
            "純ハズレ回数は、ゲーム数からBIG回数とREG回数を引いた数以下にしてください。");
    // Counted from an unknown game of a stretch, the first stretch's 純ハズレ have no exact law
    // that can be computed in time.
    if (start == HistoryStart::Middle)
        return std::string("純ハズレ回数は、リセットから数えた履歴にだけ使えます。途中から数えた"
                           "履歴には使えません。");
    return std::nullopt;
}

} // namespace

std::variant<std::vector<HistoryBonus>, std::string> ParseHistoryText(std::string_view text)
{
    std::vector<HistoryBonus> bonuses;
    // A blank text gives an empty list, not an error for one empty item.
    if (Trimmed(text).empty())
        return bonuses;
    std::size_t index = 0;
    while (true) {
        // Each pass cuts the text at the next comma. An empty item between two commas fails the
        // letter check and is named by its index.
        const std::size_t comma = text.find(',');
        const std::string_view item = Trimmed(text.substr(0, comma));
        HistoryBonus bonus;
        const char letter = item.empty() ? '\0' : item.front();
        if (letter == 'B' || letter == 'b')
            bonus.kind = kBonusBig;
        else if (letter == 'R' || letter == 'r')
            bonus.kind = kBonusReg;
        else
            return ItemLabel(index, item)
                + "BIGは「B」、REGは「R」のあとにゲーム数を書いてください (例: B123,R45)。";
        // Everything after the first letter goes to ConvertInteger, and its message follows the
        // item label.
        const std::string_view number = item.substr(1);
        const std::optional<std::int32_t> games = ConvertInteger(number);
        if (!games)
            return ItemLabel(index, item) + ConversionErrorText(number);
        bonus.games = *games;
        if (auto message = CheckBonus(index, bonus, item))
            return std::move(*message);
        bonuses.push_back(bonus);
        if (comma == std::string_view::npos)
            return bonuses;
        // Dropping the item and its comma moves on to the next one. A comma at the end leaves an
        // empty item, which is refused.
        text.remove_prefix(comma + 1);
        ++index;
    }
}

std::string HistoryItemsText(const std::vector<HistoryBonus>& bonuses)
{
    std::string text;
    for (const HistoryBonus& bonus : bonuses) {
        if (!text.empty())
            text += ',';
        text += bonus.kind == kBonusBig ? 'B' : 'R';
        text += std::to_string(bonus.games);
    }
    return text;
}

std::string PastedHistoryText(std::string_view pasted)
{
    std::string text;
    while (!pasted.empty()) {
        // CR and LF both end an item, so a CRLF line break leaves an empty item, which is then
        // dropped.
        const std::size_t end = pasted.find_first_of(",\r\n");
        const std::string_view item = Trimmed(pasted.substr(0, end));
        if (!item.empty()) {
            if (!text.empty())
                text += ',';
            text += item;
        }
        if (end == std::string_view::npos)
            break;
        pasted.remove_prefix(end + 1);
    }
    return text;
}

std::variant<BonusHistory, std::string> MakeBonusHistory(std::int32_t games,
    std::vector<HistoryBonus> bonuses, HistoryStart start, std::optional<std::int32_t> hazure)
{
    std::int64_t total = 0;
    for (std::size_t i = 0; i < bonuses.size(); ++i) {
        if (auto message = CheckBonus(i, bonuses[i]))
            return std::move(*message);
        total += bonuses[i].games;
    }
    // The difference is taken in 64 bits so that games minus a large total cannot overflow.
    if (auto message = CheckTrailing(std::int64_t { games } - total, total))
        return std::move(*message);
    BonusHistory history;
    history.bonuses = std::move(bonuses);
    // The narrowing stays in range because CheckTrailing has put games - total into 0..kLongest-1.
    history.trailingGames = static_cast<std::int32_t>(games - total);
    history.start = start;
    history.hazure = hazure;
    if (hazure)
        if (auto message
            = CheckHazure(*hazure, games, static_cast<std::int64_t>(history.bonuses.size()), start))
            return std::move(*message);
    return history;
}

std::optional<std::string> CheckBonusHistory(const BonusHistory& history)
{
    std::int64_t total = 0;
    for (std::size_t i = 0; i < history.bonuses.size(); ++i) {
        if (auto message = CheckBonus(i, history.bonuses[i]))
            return message;
        total += history.bonuses[i].games;
    }
    if (auto message = CheckTrailing(history.trailingGames, total))
        return message;
    if (history.hazure)
        return CheckHazure(*history.hazure, total + history.trailingGames,
            static_cast<std::int64_t>(history.bonuses.size()), history.start);
    return std::nullopt;
}

std::vector<HistoryBonus> BonusesOfRun(const GameHistory& history)
{
    std::vector<HistoryBonus> bonuses;
    for (std::size_t i = 0; i < history.size(); ++i) {
        // Only entries with BonusPlayHist 0 are taken, and of those only the ones whose YakuHist
        // is a won BIG or REG.
        if (history.BonusPlayHist[i] != 0)
            continue;
        const std::int32_t outcome = history.YakuHist[i];
        if (outcome == kOutcomeBigWon)
            bonuses.push_back({ kBonusBig, history.PlayNumHist[i] });
        else if (outcome == kOutcomeRegWon)
            bonuses.push_back({ kBonusReg, history.PlayNumHist[i] });
    }
    return bonuses;
}

std::string HistoryCountsText(const BonusHistory& history)
{
    // The games total starts from the trailing games and adds each bonus's games, undoing the
    // split MakeBonusHistory made.
    std::int64_t games = history.trailingGames;
    std::int32_t big = 0;
    std::int32_t reg = 0;
    for (const HistoryBonus& bonus : history.bonuses) {
        games += bonus.games;
        (bonus.kind == kBonusBig ? big : reg) += 1;
    }
    const std::string hazure
        = history.hazure ? "  純ハズレ:" + std::to_string(*history.hazure) : std::string();
    return "ゲーム数:" + std::to_string(games) + "  BIG:" + std::to_string(big) + "  REG:"
        + std::to_string(reg) + hazure + "  最終ボーナス後:" + std::to_string(history.trailingGames)
        + "  数え始め:" + (history.start == HistoryStart::Reset ? "リセット" : "途中");
}
