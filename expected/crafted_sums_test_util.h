#pragma once

#include "expected/expected_sums.h"

// Sums small enough to work out by hand, for the tests of what is built on them.

// Settings 2 and 5, quit rules 0 and 193. At g = 0 setting 2 has 4 entries over 2 runs:
// nets e = 30 and 10 under Y = 0 (50 games), -4 and -4 under Y = 193 (900 games); a BIG at
// g = 3. Setting 5 has one run without entries and a REG at g = 1921.
inline ExpectedValueSums TwoSettings()
{
    ExpectedValueSums sums({ 0, 193 });
    SettingSums& two = sums.ForSetting(2);
    two.runs = 2;
    two.entries[0] = 4;
    two.nn[0] = 8; // n = 2 and 2
    two.quits[0].net[0] = 40; // e = 30 and 10
    two.quits[0].ee[0] = 1000;
    two.quits[0].en[0] = 80;
    two.quits[0].games[0] = 50;
    two.quits[1].net[0] = -8;
    two.quits[1].ee[0] = 32;
    two.quits[1].en[0] = -16;
    two.quits[1].games[0] = 900;
    two.big[3] = 1;
    SettingSums& five = sums.ForSetting(5);
    five.runs = 1;
    five.reg[1921] = 1;
    return sums;
}

// Setting 6 under quit rules 0, 1 and 193, 100 runs, each with 2 entries at g = 0 and at
// g = 1000: every entry nets `atStart[y]` medals at g = 0 and 40 at g = 1000, and plays 100
// games. So every figure is exact, every interval has width 0, and each rule's 狙い目 is the
// first g whose net is above 0.
inline ExpectedValueSums SteadySetting(const std::int64_t (&atStart)[3])
{
    ExpectedValueSums sums({ 0, 1, 193 });
    SettingSums& six = sums.ForSetting(6);
    six.runs = 100;
    for (const std::size_t g : { std::size_t { 0 }, std::size_t { 1000 } }) {
        six.entries[g] = 200;
        six.nn[g] = 400;
        for (std::size_t y = 0; y < 3; ++y) {
            const Int128 perEntry = g == 0 ? atStart[y] : 40;
            six.quits[y].net[g] = 200 * perEntry;
            six.quits[y].ee[g] = 100 * (2 * perEntry) * (2 * perEntry);
            six.quits[y].en[g] = 100 * (2 * perEntry) * 2;
            six.quits[y].games[g] = Int128 { 200 } * 100;
        }
    }
    return sums;
}
