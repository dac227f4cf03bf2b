#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// The tool's `estimate` command: the posterior over the six settings for counts or a bonus
// history, typed as options or taken from a simulation file.

// Runs `estimate` with args[0] == "estimate". Exit status as RunCli: 0 success, 1 a file could
// not be read, 2 rejected input.
int RunEstimateCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The command's usage, for the tool's help.
std::string_view EstimateUsage();
