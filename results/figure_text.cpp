/*
 * Formats long-run figures as fixed-point texts through one snprintf helper that takes the
 * decimals through "%.*", returning "-" first for any non-finite input.
 */
#include "results/figure_text.h"

#include <cmath>
#include <cstdio>

namespace {

std::string Formatted(const char* format, int decimals, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, decimals, value);
    return buffer;
}

} // namespace

std::string PercentText(double fraction, int decimals)
{
    if (!std::isfinite(fraction))
        return "-";
    return Formatted("%.*f%%", decimals, fraction * 100);
}

std::string OneInText(double games)
{
    if (!std::isfinite(games) || !(games > 0))
        return "-";
    return "1/" + Formatted("%.*f", 1, games);
}

std::string SignedFixedText(double value, int decimals)
{
    if (!std::isfinite(value))
        return "-";
    // With -0.04 and 1 decimal, "%+" gives "-0.0"; that text holds only '-', '0' and '.', so its
    // sign is turned to '+'.
    std::string text = Formatted("%+.*f", decimals, value);
    // printf keeps the sign of a negative value that rounds to zero ("-0.0").
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.front() = '+';
    return text;
}
