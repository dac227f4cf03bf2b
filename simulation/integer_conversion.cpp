#include "simulation/integer_conversion.h"

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One or more hexadecimal digits and nothing else, whose value fits in 32 bits; the result is
// that bit pattern.
std::optional<std::int32_t> ConvertHex(std::string_view digits)
{
    if (digits.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : digits) {
        const int d = HexDigit(c);
        if (d < 0)
            return std::nullopt;
        value = value * 16 + static_cast<std::uint64_t>(d);
        if (value > 0xffffffffu)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// An integer's text taken apart: spaces before it, then a sign, then a hexadecimal prefix ("$",
// "x", "0x") or none; `digits` is what follows (not yet checked).
struct IntegerParts
{
    bool negative = false;
    bool hex = false;
    std::string_view digits;
};

IntegerParts SplitInteger(std::string_view text)
{
    IntegerParts parts;
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        parts.negative = text[i] == '-';
        ++i;
    }
    std::string_view rest = text.substr(i);
    if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X')) {
        parts.hex = true;
        rest.remove_prefix(1);
    } else if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
        parts.hex = true;
        rest.remove_prefix(2);
    }
    parts.digits = rest;
    return parts;
}

} // namespace

std::optional<std::int32_t> ConvertInteger(std::string_view text)
{
    const IntegerParts parts = SplitInteger(text);
    // A hexadecimal number ignores the sign written before its prefix.
    if (parts.hex)
        return ConvertHex(parts.digits);
    const bool negative = parts.negative;
    const std::string_view rest = parts.digits;

    if (rest.empty())
        return std::nullopt;
    // Accumulate the magnitude; 2147483648 is allowed only with a minus sign.
    std::uint64_t magnitude = 0;
    for (char c : rest) {
        if (c < '0' || c > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
        if (magnitude > 2147483648u)
            return std::nullopt;
    }
    if (negative)
        return static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude));
    if (magnitude > 2147483647u)
        return std::nullopt;
    return static_cast<std::int32_t>(magnitude);
}

namespace {

enum class Overflow { None, High, Low, Hex };

// Whether a text that ConvertInteger rejects is a well-formed integer beyond 32 bits.
Overflow OverflowOf(std::string_view text)
{
    if (ConvertInteger(text))
        return Overflow::None;
    const auto [negative, hex, rest] = SplitInteger(text);
    if (rest.empty())
        return Overflow::None;
    for (char c : rest) {
        if (hex ? HexDigit(c) < 0 : (c < '0' || c > '9'))
            return Overflow::None;
    }
    if (hex)
        return Overflow::Hex;
    return negative ? Overflow::Low : Overflow::High;
}

} // namespace

std::string ConversionErrorText(std::string_view text)
{
    std::string message = "'";
    message += text;
    switch (OverflowOf(text)) {
    case Overflow::High:
        message += "' は大きすぎます。2,147,483,647以下にしてください";
        break;
    case Overflow::Low:
        message += "' は小さすぎます。-2,147,483,648以上にしてください";
        break;
    case Overflow::Hex:
        message += "' は大きすぎます。16進数は$FFFFFFFF以下にしてください";
        break;
    case Overflow::None:
        return NotAnIntegerText(text);
    }
    return message;
}

std::string NotAnIntegerText(std::string_view text)
{
    std::string message = "'";
    message += text;
    message += "' は整数ではありません";
    return message;
}
