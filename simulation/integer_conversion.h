#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The system's conversion of a window text to a signed 32-bit integer: leading spaces, an
// optional sign, then decimal digits (-2147483648..2147483647) or a hexadecimal number after
// "$", "x", "X", "0x" or "0X" taken as a 32-bit pattern. Nothing may follow the digits.
std::optional<std::int32_t> ConvertInteger(std::string_view text);

// The error of a text that ConvertInteger rejects: "'<text>' は整数ではありません", or, for a
// well-formed integer beyond 32 bits, that it is too large or too small with the limit
// ("'99999999999' は大きすぎます。2,147,483,647以下にしてください").
std::string ConversionErrorText(std::string_view text);

// "'<text>' は整数ではありません", whatever the text.
std::string NotAnIntegerText(std::string_view text);
