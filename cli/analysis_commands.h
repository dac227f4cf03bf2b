#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// The tool's analysis commands: `analyze` plays many runs and prints their summary,
// `summarize` prints the same summary from row files, `replay` writes one run's simulation file.

// True for "analyze", "summarize" and "replay".
bool IsAnalysisCommand(std::string_view command);

// Runs the command args[0] with its options. Exit status as RunCli: 0 success, 1 a file could
// not be written or read, 2 rejected input (nothing written); 130 when an analysis was
// interrupted (Ctrl+C) and the summary of its complete runs was printed.
int RunAnalysisCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The usage of the three commands, for the tool's help.
std::string_view AnalysisUsage();
