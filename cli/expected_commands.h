#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// The tool's 期待値 commands: `ev` plays many runs and prints what sitting down at g games since
// the last bonus is worth under each quit rule, `ev-merge` adds up the sums files of pieces of
// one pass and prints the same.

// True for "ev" and "ev-merge".
bool IsExpectedCommand(std::string_view command);

// Runs the command args[0] with its options. Exit status as RunCli: 0 success, 1 a file could
// not be written or read, 2 rejected input (nothing written); 130 when a pass was interrupted
// (Ctrl+C) and the figures of its complete runs were printed.
int RunExpectedCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The usage of the two commands, for the tool's help.
std::string_view ExpectedUsage();
