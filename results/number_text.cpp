/*
 * Builds the results' number texts. GeneralNumberText rounds through %e to 15 significant digits,
 * then places the trimmed digits in plain or exponent form; ShareText and RateText pass a quotient
 * of counts to it. DecimalText picks a %f precision from the value's decade, and SmallFigureText
 * switches to %e below 1e-9.
 */
#include "results/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

constexpr int kSignificantDigits = 15;

std::string FixedText(double value, int decimals)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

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
    // For "7.81250000000000e+00", the exponent is 0 and digits takes '7' and then the 14 digits
    // after text[1], the point.
    const std::size_t ePos = text.find('e');
    const int exponent = std::atoi(text.data() + ePos + 1);
    std::string digits;
    digits += text[0];
    digits.append(text.substr(2, ePos - 2));
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    // Exponent form applies below 1E-4 or from 1E15: 0.0000125 gives digits "125" and exponent -5,
    // so "1.25E-5".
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
    // Exponent -2 with digits "625" writes "0.", one zero, then the digits: "0.0625".
    if (exponent < 0) {
        result += "0.";
        result.append(static_cast<std::size_t>(-exponent - 1), '0');
        result += digits;
        return result;
    }
    // Exponent 2 means three integer digits: "615" fits exactly, "1" is padded to "100", and
    // "78125" at exponent 0 splits as "7.8125".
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
    // A zero count has no rate; a zero gameCount with count 5 gives the quotient 0 and so "1/0".
    if (count == 0)
        return "0";
    return "1/" + GeneralNumberText(static_cast<double>(gameCount) / static_cast<double>(count));
}

std::string DecimalText(double value)
{
    if (!std::isfinite(value))
        return "";
    if (value == 0)
        return "0";
    int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    std::string text = FixedText(value, std::max(0, 9 - exponent));
    // Rounding may carry into the next power of ten (0.99999999999 gives "1.0000000000"): count
    // the digits from the rounded value, so that 1 reads "1.00000" however it was reached.
    if (std::fabs(std::strtod(text.c_str(), nullptr)) >= std::pow(10.0, exponent + 1)) {
        // 0.99999999999 has exponent -1 and prints "1.0000000000" with 10 decimals; read back it
        // is 1, at least 10^0, so the exponent becomes 0 and it prints again with 9 decimals.
        ++exponent;
        text = FixedText(value, std::max(0, 9 - exponent));
    }
    // least is the decimals that keep six significant digits: at exponent 0 it is 5, so 1.1
    // printed as "1.100000000" is trimmed to "1.10000".
    const int least = std::max(0, 5 - exponent);
    const std::size_t point = text.find('.');
    if (point == std::string::npos)
        return text;
    std::size_t keep = text.size();
    while (keep > point + 1 + static_cast<std::size_t>(least) && text[keep - 1] == '0')
        --keep;
    // When every decimal is trimmed the point goes too; least is 0 only from exponent 5 up, so
    // 100000 gives "100000".
    if (keep == point + 1)
        keep = point;
    text.resize(keep);
    return text;
}

std::string SmallFigureText(double value)
{
    constexpr double kSmallest = 1e-9;
    // Zero and non-finite values also go to DecimalText, keeping its "0" and "" texts; only
    // non-zero magnitudes below 1e-9 reach "%.9e".
    if (!std::isfinite(value) || value == 0 || std::fabs(value) >= kSmallest)
        return DecimalText(value);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.9e", value);
    return buffer;
}

std::string GroupedIntegerText(std::int64_t value)
{
    const std::string digits = std::to_string(value);
    const std::size_t sign = value < 0 ? 1 : 0;
    std::string text = digits.substr(0, sign);
    for (std::size_t i = sign; i < digits.size(); ++i) {
        // A comma goes before each digit after the first that has a multiple of three digits after
        // it: in "1048575" one lands before "0" and one before "5".
        if (i > sign && (digits.size() - i) % 3 == 0)
            text += ',';
        text += digits[i];
    }
    return text;
}
