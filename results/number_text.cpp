#include "results/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

constexpr int kSignificantDigits = 15;

}

std::string IntegerText(std::int64_t value) { return std::to_string(value); }

std::string GeneralNumberText(double value)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (value == 0)
        return "0";

    // "-d.dddddddddddddde±x": the value correctly rounded to 15 significant digits. The
    // exponent is that of the rounded value, so 9.99999999999999999 is already "1.0...e+01".
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.*e", kSignificantDigits - 1, value);
    std::string_view text(buffer);

    std::string result;
    if (text.front() == '-') {
        result += '-';
        text.remove_prefix(1);
    }
    const std::size_t ePos = text.find('e');
    const int exponent = std::atoi(text.data() + ePos + 1);
    std::string digits;
    digits += text[0];
    digits.append(text.substr(2, ePos - 2));
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    if (exponent < -4 || exponent >= kSignificantDigits) {
        result += digits[0];
        if (digits.size() > 1) {
            result += '.';
            result.append(digits, 1);
        }
        result += 'E';
        result += std::to_string(exponent);
        return result;
    }
    if (exponent < 0) {
        result += "0.";
        result.append(static_cast<std::size_t>(-exponent - 1), '0');
        result += digits;
        return result;
    }
    const std::size_t integerDigits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= integerDigits) {
        result += digits;
        result.append(integerDigits - digits.size(), '0');
    } else {
        result.append(digits, 0, integerDigits);
        result += '.';
        result.append(digits, integerDigits);
    }
    return result;
}

std::string ShareText(std::int64_t count, std::int64_t total)
{
    if (total == 0)
        return "0";
    return GeneralNumberText(static_cast<double>(count) / static_cast<double>(total));
}

std::string RateText(std::int64_t count, std::int64_t gameCount)
{
    if (count == 0)
        return "0";
    return "1/" + GeneralNumberText(static_cast<double>(gameCount) / static_cast<double>(count));
}
