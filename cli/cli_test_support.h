#pragma once

#include "cli/cli.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>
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

// A fresh temporary folder per test, removed afterwards.
class CliFolderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path()
            / ("zoruravuv-cli-" + std::to_string(::getpid()) + "-"
                + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string Path(const char* name) const { return (folder / name).string(); }

    std::filesystem::path folder;
};
