/*
 * Tests the temporary name form and that RemoveStaleTemporaries removes a file only when every
 * check passes. Files are planted so that each fails one check: wrong contents, empty, a link, a
 * folder, another owner (only when root), a lock held by a live OutputFile or by a separate open,
 * or a name of another form. Only the "OURS and more" file is expected to go.
 */
#include "output/output_file.h"
#include "output/temporary_files.h"
#include "testing/temp_folder.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using StaleTemporaries = TempFolderTest;

// Recognises files that start with "OURS".
bool StartsWithOurs(std::span<const unsigned char> head, std::uint64_t size)
{
    // Both the size and the bytes read must reach 4, so an empty file is never recognised.
    return size >= 4 && head.size() >= 4 && std::equal(head.begin(), head.begin() + 4, "OURS");
}

} // namespace

TEST(TemporaryNames, AreShortAndRecognised)
{
    const std::string path = TemporaryPathIn("/some/folder");
    const std::string name = fs::path(path).filename().string();
    EXPECT_EQ(fs::path(path).parent_path(), "/some/folder");
    EXPECT_EQ(name.size(), 31u);
    EXPECT_TRUE(IsTemporaryName(name));
    // Two calls give different names because each draws fresh random bits.
    EXPECT_NE(TemporaryPathIn(""), TemporaryPathIn(""));
    EXPECT_TRUE(IsTemporaryName(fs::path(TemporaryPathIn("")).filename().string()));

    // Names that differ from the valid form in one way each: length, letter case, a non-hex digit,
    // or prefix and suffix.
    const char* others[] = {
        ".zoruravuv-0123456789abcdef.tm", // too short
        ".zoruravuv-0123456789abcdeF.tmp", // not lower-case hexadecimal
        ".zoruravuv-0123456789abcdefa.tmp", // too long
        "zoruravuv-0123456789abcdef.tmpx",
        "out.hbx.0123456789abcdef.tmp",
        ".zoruravuv-0123456789abcdeg.tmp",
        "",
    };
    for (const char* other : others)
        EXPECT_FALSE(IsTemporaryName(other)) << other;
}

TEST_F(StaleTemporaries, OnlyFilesProvablyLeftBehindAreRemoved)
{
    const auto plant = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(folder / name, std::ios::binary) << bytes;
    };
    const std::string stale = ".zoruravuv-00000000000000a1.tmp";
    const std::string foreign = ".zoruravuv-00000000000000a2.tmp";
    const std::string empty = ".zoruravuv-00000000000000a3.tmp";
    const std::string link = ".zoruravuv-00000000000000a4.tmp";
    const std::string dir = ".zoruravuv-00000000000000a5.tmp";
    const std::string theirs = ".zoruravuv-00000000000000a6.tmp";
    plant(stale, "OURS and more");
    plant(foreign, "THEIRS");
    plant(empty, "");
    plant("target", "OURS");
    // The link's target has contents that would pass, so only the refusal to follow links keeps
    // it.
    fs::create_symlink("target", folder / link);
    fs::create_directory(folder / dir);
    plant("out.hbx.0123456789abcdef.tmp", "OURS"); // another name form: not ours to judge
    plant("OURS.tmp", "OURS");
    const bool privileged = ::geteuid() == 0;
    if (privileged) {
        plant(theirs, "OURS");
        ASSERT_EQ(::chown((folder / theirs).c_str(), 4321, 4321), 0);
    }
    // A file a live writer holds: its lock says so.
    OutputFile live;
    // Open creates a locked temporary in the folder, which the cleaner must leave alone.
    ASSERT_EQ(live.Open(Path("live.hbx")), std::nullopt);
    live.Write("OURS, still being written");
    const std::string liveName = fs::path(live.TemporaryPath()).filename().string();
    // And one that another open of the same file locks, as another process would.
    const std::string locked = ".zoruravuv-00000000000000a7.tmp";
    plant(locked, "OURS");
    // flock locks belong to an open file description, so the cleaner's own open conflicts with
    // this lock even within one process.
    const int lockFd = ::open(Path(locked.c_str()).c_str(), O_RDONLY);
    ASSERT_EQ(::flock(lockFd, LOCK_EX), 0);

    const std::vector<std::string> removed
        = RemoveStaleTemporaries(folder.string(), StartsWithOurs);
    EXPECT_EQ(removed, std::vector<std::string> { stale });
    EXPECT_FALSE(fs::exists(folder / stale));
    for (const std::string& kept : { foreign, empty, link, dir, liveName, locked,
             std::string("target"), std::string("out.hbx.0123456789abcdef.tmp") })
        EXPECT_TRUE(fs::exists(fs::symlink_status(folder / kept))) << kept;
    if (privileged) {
        EXPECT_TRUE(fs::exists(folder / theirs));
    }
    ::close(lockFd);

    // The live writer is unaffected.
    ASSERT_EQ(live.Commit(), std::nullopt);
    // The commit works and keeps its text, so the cleaner left the live temporary intact.
    EXPECT_EQ(ReadAll(folder / "live.hbx"), "OURS, still being written");
    // A missing folder is nothing to clean.
    EXPECT_TRUE(RemoveStaleTemporaries(Path("missing"), StartsWithOurs).empty());
}
