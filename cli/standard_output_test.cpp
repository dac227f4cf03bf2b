/*
 * Checks that a command whose standard output cannot be written ends with status 1 and says so,
 * and that its status is unchanged when writing succeeds. Each case runs once into /dev/null and
 * once into /dev/full through RunInto, which sets up a DescriptorOutput as main does. The two runs
 * before the cases create the rows file and the .hbx run that the show and summarize cases read.
 */
#include "cli/cli.h"
#include "cli/standard_output.h"
#include "testing/temp_folder.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace {

using StandardOutput = TempFolderTest;

struct Finished
{
    int status;
    std::string err;
};

// Runs the tool with its standard output on the file `device` (opened for writing), as main
// runs it, and closes that output.
Finished RunInto(const char* device, const std::vector<std::string>& args)
{
    const int fd = ::open(device, O_WRONLY | O_CLOEXEC);
    EXPECT_GE(fd, 0) << device;
    DescriptorOutput output(fd);
    std::ostream out(&output);
    std::ostringstream err;
    const int status = RunCli(args, out, err);
    return { FinishOutput(output, status, err), err.str() };
}

} // namespace

TEST_F(StandardOutput, AnOutputThatCannotBeWrittenEndsWithOne)
{
    if (!std::filesystem::is_character_file("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    const std::string rows = Path("rows.tsv");
    const std::string hbx = Path("run.hbx");
    // The setup runs write to /dev/null because only the files they create are needed.
    ASSERT_EQ(RunInto("/dev/null",
                  { "analyze", "--games", "500", "--runs", "6", "--setting", "?", "--seed", "3",
                      "--rows", rows })
                  .status,
        0);
    ASSERT_EQ(RunInto("/dev/null",
                  { "run", "--games", "20000", "--setting", "6", "--seed", "1", "--out", hbx })
                  .status,
        0);
    struct Case
    {
        std::vector<std::string> args;
        int status; // with an output that takes everything
    };
    const Case cases[] = {
        { { "--help" }, 0 },
        { { "show", hbx, "--plays" }, 0 }, // megabytes: many writes, all failing
        { { "show", hbx }, 0 }, // a few lines: only the last write fails
        { { "summarize", rows, "--tables" }, 0 },
        { { "analyze", "--games", "100", "--runs", "3", "--setting", "6", "--seed", "1" }, 0 },
        { { "run", "--games", "100", "--setting", "6", "--seed", "1" }, 0 },
        { { "estimate", "--games", "8000", "--big", "24", "--reg", "14" }, 0 },
        { { "replay", "--seed", "1", "--run", "2", "--games", "100", "--setting", "6", "--out",
              Path("replayed.hbx") },
            0 },
        { { "show", Path("absent.hbx") }, 1 }, // a failure keeps its own status
        { { "show" }, 2 },
    };
    for (const Case& c : cases) {
        // The trace names the command and its first argument so that a failing case can be told
        // apart.
        SCOPED_TRACE(c.args.front() + " " + (c.args.size() > 1 ? c.args[1] : ""));
        const Finished fine = RunInto("/dev/null", c.args);
        EXPECT_EQ(fine.status, c.status) << fine.err;
        EXPECT_EQ(fine.err.find("標準出力"), std::string::npos);
        const Finished full = RunInto("/dev/full", c.args);
        // A case that already fails keeps its own status even when its output is lost; one that
        // succeeds must turn into 1.
        EXPECT_EQ(full.status, c.status == 0 ? 1 : c.status);
        if (c.status == 0) {
            // /dev/full refuses every write with ENOSPC, whose text SystemErrorText gives here.
            EXPECT_NE(full.err.find("標準出力に書き込めませんでした: ディスクに空きがありません"),
                std::string::npos)
                << full.err;
        }
    }
}
