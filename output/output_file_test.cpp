/*
 * Tests the rule OutputFile follows when it writes a target. Regular files are written to a
 * temporary file in the target's folder and then take its place, keeping their mode and owner.
 * Pipes and devices are written where they are. Each test plants files and links in the fixture's
 * folder and writes through OutputFile, WriteText or WriteWholeFile. It then checks contents,
 * modes and the exact names left, so a stray temporary shows up as an extra name. Failures must
 * return a message that starts with the path and gives the reason, and must leave the old file
 * untouched.
 */
#include "output/output_file.h"
#include "output/output_stream.h"
#include "output/temporary_files.h"
#include "testing/file_size_limit.h"
#include "testing/temp_folder.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <ostream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Helpers over TempFolderTest's `folder`, shared by the tests below.
class OutputRule : public TempFolderTest
{
protected:
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        // Lists only the folder's own entries, not the contents of subfolders. A link appears
        // under its own name, whatever it points to.
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // Sorting lets callers compare against a sorted literal whatever order the directory
        // yields.
        std::sort(names.begin(), names.end());
        return names;
    }
    void Plant(const std::string& name, const std::string& bytes, mode_t mode = 0644) const
    {
        std::ofstream(folder / name, std::ios::binary) << bytes;
        // Setting the mode after writing keeps the umask out of it, so a case can plant 0444 and
        // expect the writer to replace a read-only file.
        fs::permissions(folder / name, static_cast<fs::perms>(mode));
    }
    static mode_t ModeOf(const fs::path& path)
    {
        struct stat status
        {
        };
        ::stat(path.c_str(), &status);
        // Keeps only the permission, setuid, setgid and sticky bits, so results compare with
        // literals such as 0640. stat follows links, so a link's path gives its target's mode.
        return status.st_mode & 07777;
    }
};

// Open, Write, Commit in that order, returning the first failure. Write's own result is not
// checked, so a failed write surfaces only through Commit.
std::optional<std::string> WriteText(const std::string& path, const std::string& text,
    OutputReplace replace = OutputReplace::kAllowed)
{
    OutputFile file;
    if (auto failure = file.Open(path, replace))
        return failure;
    file.Write(text);
    return file.Commit();
}

mode_t NewFileMode()
{
    // The umask can only be read by setting it, so it is set to 0 and restored at once. With umask
    // 022 the result is 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The name is near the usual 255-byte name limit: a temporary name that grew with the target's
// would not fit, but the 31-byte one does.
const std::string kLongName = std::string(246, 'n') + ".tsv"; // 250 bytes

} // namespace

TEST_F(OutputRule, EachKindOfTargetIsWrittenByTheRule)
{
    struct Case
    {
        const char* name;
        std::function<void()> plant; // builds the folder's contents
        std::string path; // what the writer is given
        std::string file; // the file that must hold the new text afterwards
        std::vector<std::string> names; // the folder afterwards: nothing else
        mode_t mode; // the mode the file must have
    };
    // In the chain case, "first" holds an absolute link to "second", which holds a relative link
    // resolved from the folder. The text must land in sub/target.tsv with mode 0604, and Names
    // shows only the top level.
    const Case cases[] = {
        { "a new file", [] {}, Path("new.tsv"), Path("new.tsv"), { "new.tsv" }, NewFileMode() },
        { "a regular file keeps its mode", [&] { Plant("old.tsv", "old", 0640); }, Path("old.tsv"),
            Path("old.tsv"), { "old.tsv" }, 0640 },
        { "a read-only file is replaced and stays read-only",
            [&] { Plant("old.tsv", "old", 0444); }, Path("old.tsv"), Path("old.tsv"), { "old.tsv" },
            0444 },
        { "a link is followed and stays a link",
            [&] {
                Plant("target.tsv", "old", 0600);
                fs::create_symlink("target.tsv", folder / "link.tsv");
            },
            Path("link.tsv"), Path("target.tsv"), { "link.tsv", "target.tsv" }, 0600 },
        { "a chain of links, absolute and relative",
            [&] {
                fs::create_directory(folder / "sub");
                Plant("sub/target.tsv", "old", 0604);
                fs::create_symlink("sub/target.tsv", folder / "second");
                fs::create_symlink(folder / "second", folder / "first");
            },
            Path("first"), Path("sub/target.tsv"), { "first", "second", "sub" }, 0604 },
        { "a dangling link creates what it names",
            [&] { fs::create_symlink("made.tsv", folder / "dangling.tsv"); }, Path("dangling.tsv"),
            Path("made.tsv"), { "dangling.tsv", "made.tsv" }, NewFileMode() },
        { "a name of 250 bytes", [] {}, Path(kLongName.c_str()), Path(kLongName.c_str()),
            { kLongName }, NewFileMode() },
        { "an existing name of 250 bytes", [&] { Plant(kLongName, "old", 0600); },
            Path(kLongName.c_str()), Path(kLongName.c_str()), { kLongName }, 0600 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder so files from the previous case cannot satisfy or
        // break the next.
        fs::remove_all(folder);
        fs::create_directories(folder);
        c.plant();
        const auto failure = WriteText(c.path, "new text\n");
        ASSERT_EQ(failure, std::nullopt) << *failure;
        EXPECT_EQ(ReadAll(c.file), "new text\n");
        // Had the writer replaced a link instead of following it, the path would now be a regular
        // file and this would fail.
        EXPECT_FALSE(fs::is_symlink(c.file));
        EXPECT_EQ(ModeOf(c.file), c.mode);
        // An exact match means no temporary file and nothing else was left behind.
        EXPECT_EQ(Names(), c.names);
        // Where the path named a link, that link must survive the write as a link.
        if (c.path != c.file) {
            EXPECT_TRUE(fs::is_symlink(c.path));
        }
    }
}

TEST_F(OutputRule, PipesAndDevicesAreWrittenInPlace)
{
    // A pipe, named directly and through a link: its reader gets the text, and it stays a pipe.
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
    fs::create_symlink("pipe", folder / "to-pipe");
    for (const char* name : { "pipe", "to-pipe" }) {
        SCOPED_TRACE(name);
        std::string received;
        // Opening a pipe for writing waits for a reader, so the reader thread must exist before
        // Open.
        std::thread reader([&] { received = ReadAll(folder / "pipe"); });
        OutputFile file;
        const auto opened = file.Open(Path(name));
        ASSERT_EQ(opened, std::nullopt) << *opened;
        EXPECT_TRUE(file.InPlace());
        // Writing more than the pipe's capacity only completes if the bytes go straight to the
        // reader as they are written.
        file.Write(std::string(200000, 'p')); // more than a pipe holds
        const auto committed = file.Commit();
        // Joining before the checks makes `received` complete and ends the thread on every path.
        reader.join();
        EXPECT_EQ(committed, std::nullopt);
        EXPECT_EQ(received, std::string(200000, 'p'));
        EXPECT_TRUE(fs::is_fifo(folder / "pipe"));
        // No temporary name appears beside the pipe.
        EXPECT_EQ(Names(), (std::vector<std::string> { "pipe", "to-pipe" }));
    }
    // A device: written where it is, never replaced.
    ASSERT_TRUE(fs::is_character_file("/dev/null"));
    fs::create_symlink("/dev/null", folder / "to-null");
    // /dev/null is checked both by its own path and through a link in the folder.
    for (const std::string& path : { std::string("/dev/null"), Path("to-null") }) {
        SCOPED_TRACE(path);
        OutputFile file;
        ASSERT_EQ(file.Open(path), std::nullopt);
        EXPECT_TRUE(file.InPlace());
        // Written in place means there is no temporary file, so the temporary path is empty.
        EXPECT_TRUE(file.TemporaryPath().empty());
        EXPECT_TRUE(file.Write("discarded"));
        EXPECT_EQ(file.Commit(), std::nullopt);
        EXPECT_TRUE(fs::is_character_file("/dev/null"));
    }
    EXPECT_TRUE(IsWrittenInPlace(Path("to-pipe")));
    EXPECT_TRUE(IsWrittenInPlace("/dev/null"));
    // A missing path is not written in place; it would be created through a temporary.
    EXPECT_FALSE(IsWrittenInPlace(Path("absent")));
}

TEST_F(OutputRule, FailuresSayWhyAndLeaveEverythingAsItWas)
{
    struct Case
    {
        const char* name;
        std::string path;
        rlim_t sizeLimit; // RLIM_INFINITY: none
        const char* reason;
    };
    // The size limit of 1000 bytes against a 5000-byte write produces the too-large reason, and
    // /dev/full produces the no-space one. The empty path's reason is a shorter fragment, matched
    // as a substring.
    const Case cases[] = {
        { "missing folder", Path("missing/x.tsv"), RLIM_INFINITY,
            "ファイルまたはフォルダがありません" },
        { "a folder", Path("dir"), RLIM_INFINITY, "フォルダです" },
        { "a link to a folder", Path("to-dir"), RLIM_INFINITY, "フォルダです" },
        { "a file where a folder should be", Path("old.tsv/x.tsv"), RLIM_INFINITY,
            "パスの途中がフォルダではありません" },
        { "a loop of links", Path("loop-a"), RLIM_INFINITY, "シンボリックリンクが循環しています" },
        { "a name too long", Path(std::string(300, 'n').c_str()), RLIM_INFINITY,
            "名前が長すぎます" },
        { "empty name", "", RLIM_INFINITY, "ありません" },
        { "disk full over an old file", Path("old.tsv"), 1000, "ファイルが大きすぎます" },
        { "disk full through a link", Path("to-old"), 1000, "ファイルが大きすぎます" },
        { "a full device", "/dev/full", RLIM_INFINITY, "ディスクに空きがありません" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        // Every case starts with the same folder, old file, links and two-link loop, so the final
        // Names check can compare against one fixed list.
        fs::create_directories(folder / "dir");
        Plant("old.tsv", "previous contents", 0640);
        fs::create_symlink("dir", folder / "to-dir");
        fs::create_symlink("old.tsv", folder / "to-old");
        fs::create_symlink("loop-b", folder / "loop-a");
        fs::create_symlink("loop-a", folder / "loop-b");
        std::optional<std::string> failure;
        {
            // The limit is kept in its own block so it lasts only for the write, not for the
            // checks.
            const FileSizeLimit limit(c.sizeLimit);
            failure = WriteText(c.path, std::string(5000, 'x'));
        }
        ASSERT_TRUE(failure.has_value());
        // rfind with position 0 can only match at the start, so this checks that the message
        // begins with the path.
        EXPECT_EQ(failure->rfind("ファイル「" + c.path + "」に保存できませんでした: ", 0), 0u)
            << *failure;
        EXPECT_NE(failure->find(c.reason), std::string::npos) << *failure;
        // The old file keeps its contents and its 0640 mode after every kind of failure.
        EXPECT_EQ(ReadAll(folder / "old.tsv"), "previous contents");
        EXPECT_EQ(ModeOf(folder / "old.tsv"), 0640u);
        EXPECT_EQ(Names(),
            (std::vector<std::string> {
                "dir", "loop-a", "loop-b", "old.tsv", "to-dir", "to-old" }));
    }
}

TEST_F(OutputRule, AnOwnerIsKeptWherePermitted)
{
    // Giving a file to another user needs privilege, so the test runs only as root.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only a privileged process may keep another user's ownership";
    Plant("theirs.tsv", "old", 0640);
    // Gives the planted file an owner and group other than the test's own, so keeping them cannot
    // happen by accident.
    ASSERT_EQ(::chown(Path("theirs.tsv").c_str(), 4321, 4322), 0);
    ASSERT_EQ(WriteText(Path("theirs.tsv"), "new"), std::nullopt);
    struct stat status
    {
    };
    ASSERT_EQ(::stat(Path("theirs.tsv").c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 4321u);
    EXPECT_EQ(status.st_gid, 4322u);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadAll(folder / "theirs.tsv"), "new");
}

TEST_F(OutputRule, NeverReplacingRefusesANameTakenAtAnyTime)
{
    Plant("taken.tsv", "previous contents");
    const auto taken = WriteText(Path("taken.tsv"), "new", OutputReplace::kNever);
    ASSERT_TRUE(taken.has_value());
    EXPECT_NE(taken->find("同じ名前のファイルがあります"), std::string::npos) << *taken;
    // A dangling link counts as a taken name even though its target does not exist.
    fs::create_symlink("nowhere", folder / "dangling");
    EXPECT_TRUE(WriteText(Path("dangling"), "new", OutputReplace::kNever).has_value());

    // A name that appears while the file is written is not replaced either.
    OutputFile file;
    ASSERT_EQ(file.Open(Path("late.tsv"), OutputReplace::kNever), std::nullopt);
    file.Write("new");
    // The name is planted after Open and Write but before Commit, so Commit itself must check
    // again and refuse.
    Plant("late.tsv", "came first");
    EXPECT_TRUE(file.Commit().has_value());
    EXPECT_EQ(ReadAll(folder / "late.tsv"), "came first");
    // The failed Commit removed its temporary file, and late.tsv keeps what was planted.
    EXPECT_EQ(Names(), (std::vector<std::string> { "dangling", "late.tsv", "taken.tsv" }));

    EXPECT_EQ(WriteText(Path("free.tsv"), "new", OutputReplace::kNever), std::nullopt);
    EXPECT_EQ(ReadAll(folder / "free.tsv"), "new");
}

TEST_F(OutputRule, AnAbandonedFileLeavesNothing)
{
    Plant("old.tsv", "previous contents");
    {
        OutputFile file;
        ASSERT_EQ(file.Open(Path("old.tsv")), std::nullopt);
        ASSERT_FALSE(file.TemporaryPath().empty());
        // The temporary name is short and in the target's folder, whatever the target's name.
        EXPECT_EQ(fs::path(file.TemporaryPath()).parent_path(), folder);
        // The name is only recognised, not compared, because it is random.
        EXPECT_TRUE(IsTemporaryName(fs::path(file.TemporaryPath()).filename().string()));
        file.Write("partial");
    }
    EXPECT_EQ(ReadAll(folder / "old.tsv"), "previous contents");
    EXPECT_EQ(Names(), std::vector<std::string> { "old.tsv" });
}

TEST_F(OutputRule, ASignalHandlerRemovesTheOpenTemporaryFiles)
{
    Plant("old.tsv", "previous contents");
    OutputFile first;
    OutputFile second;
    ASSERT_EQ(first.Open(Path("old.tsv")), std::nullopt);
    ASSERT_EQ(second.Open(Path("new.tsv")), std::nullopt);
    first.Write("partial");
    // The three names are old.tsv and the two temporaries; new.tsv does not exist before Commit.
    EXPECT_EQ(Names().size(), 3u);
    RemoveOpenTemporaries();
    EXPECT_EQ(Names(), std::vector<std::string> { "old.tsv" });
    // The writer then finds its file gone and says so; the old file stays.
    EXPECT_TRUE(first.Commit().has_value());
    EXPECT_EQ(ReadAll(folder / "old.tsv"), "previous contents");

    // A committed file is no longer the handler's to remove.
    OutputFile third;
    ASSERT_EQ(third.Open(Path("kept.tsv")), std::nullopt);
    third.Write("complete");
    // A successful Commit releases its slot, so the later RemoveOpenTemporaries call must not
    // touch kept.tsv.
    ASSERT_EQ(third.Commit(), std::nullopt);
    RemoveOpenTemporaries();
    EXPECT_EQ(ReadAll(folder / "kept.tsv"), "complete");
}

TEST_F(OutputRule, WholeFilesAndStreams)
{
    Plant("old.tsv", "previous contents");
    const auto failed = WriteWholeFile(
        Path("old.tsv"), [](OutputFile& file) { return file.Write("x") && false; });
    ASSERT_TRUE(failed.has_value());
    EXPECT_EQ(ReadAll(folder / "old.tsv"), "previous contents");
    EXPECT_EQ(Names(), std::vector<std::string> { "old.tsv" });

    // Small pieces and pieces larger than the stream's buffer, in order.
    std::string expected;
    const auto written = WriteWholeFile(Path("old.tsv"), [&](OutputFile& file) {
        OutputStreamBuffer buffer(file);
        std::ostream out(&buffer);
        for (int i = 0; i < 3000; ++i) {
            const std::string piece
                = std::to_string(i) + (i % 1000 == 0 ? std::string(70000, 'b') : "\t");
            out << piece;
            expected += piece;
        }
        out << 'z';
        expected += 'z';
        // Flushing calls sync, which writes the bytes still gathered in the buffer.
        out.flush();
        return out.good();
    });
    ASSERT_EQ(written, std::nullopt);
    EXPECT_EQ(ReadAll(folder / "old.tsv"), expected);

    // A failed write makes the stream fail.
    if (!fs::is_character_file("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    OutputFile full;
    ASSERT_EQ(full.Open("/dev/full"), std::nullopt);
    OutputStreamBuffer buffer(full);
    std::ostream out(&buffer);
    // The 100 bytes fit in the buffer, so only the flush makes the write happen. Its failure must
    // then set a failing state on the stream.
    out << std::string(100, 'x') << std::flush;
    EXPECT_FALSE(out.good());
    // The same failure is also reported by Commit, with the no-space reason.
    const auto failure = full.Commit();
    ASSERT_TRUE(failure.has_value());
    EXPECT_NE(failure->find("ディスクに空きがありません"), std::string::npos);
}

TEST_F(OutputRule, APathIsCheckedBeforeTheWork)
{
    fs::create_directory(folder / "dir");
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
    struct Case
    {
        std::string path;
        const char* reason; // "" when it can be written
    };
    const Case cases[] = {
        { Path("new.tsv"), "" },
        { Path("pipe"), "" }, // not opened: no reader needed
        { "/dev/null", "" },
        { Path("missing/x.tsv"), "ファイルまたはフォルダがありません" },
        { Path("dir"), "フォルダです" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // CheckOutputPath must not open or create anything, which is why the pipe needs no reader.
        // The final Names check confirms nothing was added.
        const auto failure = CheckOutputPath(c.path);
        if (c.reason[0] == '\0') {
            EXPECT_EQ(failure, std::nullopt) << *failure;
        } else {
            ASSERT_TRUE(failure.has_value());
            EXPECT_NE(failure->find(c.reason), std::string::npos) << *failure;
        }
    }
    EXPECT_EQ(Names(), (std::vector<std::string> { "dir", "pipe" }));
}
