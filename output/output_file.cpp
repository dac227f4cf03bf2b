/*
 * Writes output files by the rule in output_file.h: an existing device or pipe is opened and
 * written directly, and any other target is written to a temporary file in the target's folder and
 * renamed over it by Commit. Open resolves links, records the old file's mode and owner, and
 * creates and registers the temporary with signals blocked. Write keeps the first failure in
 * `error` and writes nothing after it. Calls run Open, any number of Writes, then Commit or
 * Abandon; the destructor abandons an uncommitted file.
 */
#include "output/output_file.h"

#include "output/system_error_text.h"
#include "output/temporary_files.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// As many links as the system follows in a path.
constexpr int kMaxLinks = 40;
// One write call at most: larger writes are split, as the system may write less anyway.
constexpr std::size_t kMaxWriteBytes = std::size_t { 1 } << 30;

// These kinds are written in place, since a rename over one would replace the node itself instead
// of feeding it.
bool IsDeviceOrPipe(mode_t mode) { return S_ISCHR(mode) || S_ISBLK(mode) || S_ISFIFO(mode); }

// A bare name such as "out.txt" has an empty parent, so this gives an empty string.
std::string FolderOf(const std::string& path)
{
    return std::filesystem::path(path).parent_path().string();
}

// Blocks every signal while it lives: a temporary file is created and registered for the
// signal handlers as one step.
class SignalsBlocked
{
public:
    // The previous mask is saved in `saved` and restored exactly, so a mask the caller had set
    // survives.
    SignalsBlocked()
    {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, &saved);
    }
    ~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &saved, nullptr); }
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;

private:
    sigset_t saved {};
};

// Renames without ever replacing an existing name: EEXIST when `to` exists.
int RenameNoReplace(const std::string& from, const std::string& to)
{
    // EINVAL or ENOSYS means the kernel or file system lacks the flag; any other error, EEXIST
    // included, is returned as is.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the flag: a hard link is made only under a free name.
    if (::link(from.c_str(), to.c_str()) != 0)
        return errno;
    ::unlink(from.c_str());
    return 0;
}

} // namespace

std::string SaveFailureText(const std::string& path, int error)
{
    return "ファイル「" + path + "」に保存できませんでした: " + SystemErrorText(error) + "。";
}

// Each pass follows one link. A chain of 40 links resolves; a 41st gives ELOOP. When lstat fails
// because the name is missing, that name is returned, so a dangling link yields the path it names.
std::string FollowOutputLinks(const std::string& path, int& error)
{
    error = 0;
    std::string current = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat status
        {
        };
        if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return current;
        // The extra byte lets readlink's length be trusted; readlink adds no terminator, so the
        // text is cut to `length`.
        std::string text(static_cast<std::size_t>(status.st_size) + 1, '\0');
        const ssize_t length = ::readlink(current.c_str(), text.data(), text.size());
        if (length < 0) {
            error = errno;
            return {};
        }
        text.resize(static_cast<std::size_t>(length));
        const std::filesystem::path link(text);
        // A relative link resolves from the link's own folder: "/a/out" linking to "../c" gives
        // "/a/../c".
        current = link.is_absolute()
            ? text
            : (std::filesystem::path(current).parent_path() / link).string();
    }
    error = ELOOP;
    return {};
}

// stat follows symbolic links, so a link to a device counts as one; a missing path gives false.
bool IsWrittenInPlace(const std::string& path)
{
    struct stat status
    {
    };
    return ::stat(path.c_str(), &status) == 0 && IsDeviceOrPipe(status.st_mode);
}

bool IsPipe(const std::string& path)
{
    struct stat status
    {
    };
    return ::stat(path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
}

OutputFile::~OutputFile() { Abandon(); }

// Abandon first, so reopening drops any earlier temporary. The kNever check uses lstat, so even a
// dangling link counts as an existing name.
std::optional<std::string> OutputFile::Open(const std::string& givenPath, OutputReplace replacing)
{
    Abandon();
    path = givenPath;
    replace = replacing;
    error = 0;
    existed = false;
    if (path.empty())
        return SaveFailureText(path, ENOENT);
    struct stat status
    {
    };
    if (replace == OutputReplace::kNever && ::lstat(path.c_str(), &status) == 0)
        return SaveFailureText(path, EEXIST);

    int linkError = 0;
    target = FollowOutputLinks(path, linkError);
    if (linkError != 0)
        return SaveFailureText(path, linkError);
    if (::stat(target.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode))
            return SaveFailureText(path, EISDIR);
        if (IsDeviceOrPipe(status.st_mode)) {
            // No temporary is made here. O_NOCTTY keeps a terminal from becoming the controlling
            // terminal, and opening a pipe waits for a reader.
            fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
            return fd < 0 ? std::optional(SaveFailureText(path, errno)) : std::nullopt;
        }
        existed = S_ISREG(status.st_mode);
        // 07777 keeps the permission bits plus set-user-ID, set-group-ID and sticky.
        mode = status.st_mode & 07777;
        owner = status.st_uid;
        group = status.st_gid;
    }

    const std::string folder = FolderOf(target);
    const SignalsBlocked blocked;
    int failure = EEXIST;
    // O_EXCL never opens an existing file. Up to 8 fresh names are tried while the name is taken;
    // any other error stops at once.
    for (int attempt = 0; attempt < 8 && fd < 0 && failure == EEXIST; ++attempt) {
        temporary = TemporaryPathIn(folder);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        failure = fd < 0 ? errno : 0;
    }
    if (fd < 0) {
        temporary.clear();
        return SaveFailureText(path, failure);
    }
    // The lock tells a later start that a live process owns the file (RemoveStaleTemporaries).
    ::flock(fd, LOCK_EX | LOCK_NB);
    registered = RegisterTemporary(temporary);
    return std::nullopt;
}

bool OutputFile::Write(const void* data, std::size_t bytes)
{
    // Once `error` is set, every later Write fails at once without writing.
    if (fd < 0 || error != 0)
        return false;
    const auto* at = static_cast<const char*>(data);
    while (bytes > 0) {
        // A zero-byte write is turned into EIO so the loop cannot spin.
        const ssize_t written = ::write(fd, at, std::min(bytes, kMaxWriteBytes));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            error = written < 0 ? errno : EIO;
            return false;
        }
        at += written;
        bytes -= static_cast<std::size_t>(written);
    }
    return true;
}

std::optional<std::string> OutputFile::Commit()
{
    // Reached after a failed Open or a finished Commit; EBADF when no write failed.
    if (fd < 0)
        return SaveFailureText(path, error != 0 ? error : EBADF);
    if (error != 0) {
        const std::string message = FailureMessage();
        Abandon();
        return message;
    }
    if (temporary.empty()) {
        const int closed = ::close(fd);
        fd = -1;
        return closed == 0 ? std::nullopt : std::optional(SaveFailureText(path, errno));
    }
    int failure = 0;
    if (existed) {
        // The owner first: changing it may clear the set-user-ID bits that the mode restores.
        struct stat own
        {
        };
        // When the fchown is refused, errno is cleared and the file keeps the process's owner;
        // only fchmod failing stops the commit.
        if (::fstat(fd, &own) == 0 && (own.st_uid != owner || own.st_gid != group)) {
            // Only a privileged process may give a file away; otherwise it stays its own.
            if (::fchown(fd, owner, group) != 0)
                errno = 0;
        }
        if (::fchmod(fd, mode) != 0)
            failure = errno;
    }
    // Closing a second descriptor reports what the file system could not store (a network
    // file system writes back at close) while the first keeps the lock until the rename.
    if (failure == 0) {
        const int probe = ::dup(fd);
        if (probe < 0 || ::close(probe) != 0)
            failure = errno;
    }
    if (failure == 0) {
        // kNever checks again at the rename, because the name may have appeared since Open.
        if (replace == OutputReplace::kNever)
            failure = RenameNoReplace(temporary, target);
        else if (::rename(temporary.c_str(), target.c_str()) != 0)
            failure = errno;
    }
    if (failure != 0) {
        Abandon();
        return SaveFailureText(path, failure);
    }
    // After the rename the temporary name no longer exists, so it leaves the handlers' list and is
    // cleared before a later Abandon could unlink it.
    ReleaseTemporary(registered);
    registered = -1;
    temporary.clear();
    ::close(fd);
    fd = -1;
    return std::nullopt;
}

void OutputFile::Abandon()
{
    // Each step resets what it undoes, so calling Abandon again closes or unlinks nothing twice.
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
    if (!temporary.empty()) {
        ::unlink(temporary.c_str());
        temporary.clear();
    }
    ReleaseTemporary(registered);
    registered = -1;
}

std::string OutputFile::FailureMessage() const
{
    return SaveFailureText(path, error != 0 ? error : EIO);
}

// Makes the same checks as Open, without the kNever test, and leaves nothing behind: the probe is
// created with 0600, then closed and removed.
std::optional<std::string> CheckOutputPath(const std::string& path)
{
    if (path.empty())
        return SaveFailureText(path, ENOENT);
    int linkError = 0;
    const std::string target = FollowOutputLinks(path, linkError);
    if (linkError != 0)
        return SaveFailureText(path, linkError);
    struct stat status
    {
    };
    if (::stat(target.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode))
            return SaveFailureText(path, EISDIR);
        if (IsDeviceOrPipe(status.st_mode))
            return ::access(target.c_str(), W_OK) == 0
                ? std::nullopt
                : std::optional(SaveFailureText(path, errno));
    }
    int failure = EEXIST;
    for (int attempt = 0; attempt < 8 && failure == EEXIST; ++attempt) {
        const std::string probe = TemporaryPathIn(FolderOf(target));
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        failure = fd < 0 ? errno : 0;
        if (fd >= 0) {
            ::close(fd);
            ::unlink(probe.c_str());
        }
    }
    return failure == 0 ? std::nullopt : std::optional(SaveFailureText(path, failure));
}

// The file is opened with kAllowed, so an existing file is replaced. If `write` returns false
// without a failed Write, FailureMessage reports EIO.
std::optional<std::string> WriteWholeFile(
    const std::string& path, const std::function<bool(OutputFile&)>& write)
{
    OutputFile file;
    if (auto failure = file.Open(path))
        return failure;
    if (!write(file)) {
        std::string message = file.FailureMessage();
        file.Abandon();
        return message;
    }
    return file.Commit();
}
