#pragma once

#include <cstdint>
#include <string>

// The number texts of every results display.

// Plain decimal, a leading "-" when negative, no digit grouping: -12800 gives "-12800".
std::string IntegerText(std::int64_t value);

// The value rounded to 15 significant digits, trailing zeros and a trailing point dropped,
// "0" before the point below 1. Exponent form ("1.25E-5", "2E15") when the rounded value is
// non-zero and below 0.0001 in magnitude or at least 1E15. Zero gives "0"; infinities and NaN
// give "INF", "-INF" and "NAN".
std::string GeneralNumberText(double value);

// The general number text of count / total, or "0" when total is 0.
std::string ShareText(std::int64_t count, std::int64_t total);

// "1/" and the general number text of gameCount / count, or "0" when count is 0.
std::string RateText(std::int64_t count, std::int64_t gameCount);

// A figure as a plain decimal: rounded to 10 significant digits, trailing zeros dropped but
// at least 6 significant digits kept, never an exponent ("1.02130", "-123.450", "287.4567891").
// "0" for zero, "" for NaN or an infinity (a figure that is not defined).
std::string DecimalText(double value);

// A probability or another figure that may be tiny: DecimalText from 1e-9 up, below that (but
// not 0) ten significant digits in exponent form, "2.718281828e-250", never hundreds of zeros.
std::string SmallFigureText(double value);

// Decimal with a "," between groups of three digits: 1048575 gives "1,048,575".
std::string GroupedIntegerText(std::int64_t value);
