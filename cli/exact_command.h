#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// The tool's `exact` command: the machine's 解析値, its exact long-run figures and zone tables
// per setting, computed from its tables.

// Runs `exact` with args[0] == "exact". Exit status as RunCli: 0 success, 2 rejected input.
int RunExactCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The command's usage, for the tool's help and `exact --help`.
std::string_view ExactUsage();
