// The integer conversion on any text: no crash, and an accepted decimal text means its value.
#include "simulation/integer_conversion.h"
#include "simulation/start_check.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> value = ConvertInteger(text);
    (void)ConversionErrorText(text);
    (void)ParseSetting(text);

    // Leading spaces, an optional sign and decimal digits only: compare with a wide parse.
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos)
        return value ? (std::abort(), 0) : 0;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-')
        negative = text[i++] == '-';
    const std::string digits = text.substr(i);
    if (digits.empty() || digits.size() > 30
        || digits.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    long double wide = 0;
    for (char c : digits)
        wide = wide * 10 + (c - '0');
    if (negative)
        wide = -wide;
    const bool inRange = wide >= -2147483648.0L && wide <= 2147483647.0L;
    if (inRange != value.has_value())
        std::abort();
    if (value && static_cast<long double>(*value) != wide)
        std::abort();
    return 0;
}
