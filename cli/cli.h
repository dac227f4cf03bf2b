#pragma once

#include <ostream>
#include <string>
#include <vector>

// The command-line tool: `run` plays runs as the window's start command does, `show` reads a
// simulation file. Returns the exit status: 0 success, 1 a file could not be written or read,
// 2 rejected input (the message goes to `err`).
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
