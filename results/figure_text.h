#pragma once

#include <string>

// Texts of long-run figures and estimates as the windows' lists show them to a player.

// A fraction in percent with `decimals` decimals: 0.946287 with 2 gives "94.63%". "-" when the
// fraction is not finite.
std::string PercentText(double fraction, int decimals);

// Games per event as a player reads a chance: 542.05 gives "1/542.1". "-" when the games are not
// finite or not above 0.
std::string OneInText(double games);

// A figure with its sign and `decimals` decimals: "+172.4", "-52.9", "+0.0" (a value that rounds
// to zero has no minus). "-" when the figure is not finite.
std::string SignedFixedText(double value, int decimals);
