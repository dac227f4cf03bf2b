#pragma once

#include "cli/cli.h"
#include "testing/temp_folder.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

// What one call of the tool gave: its exit status and what it wrote to stdout and stderr.
struct CliOutcome
{
    int status;
    std::string out;
    std::string err;
};

inline CliOutcome CallCli(std::vector<std::string> args)
{
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunCli(args, out, err);
    return { status, out.str(), err.str() };
}
