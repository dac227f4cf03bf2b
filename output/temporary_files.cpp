/*
 * Names temporary files, tracks the ones this process has open in a fixed table of 16 slots, and
 * removes temporaries left behind. RegisterTemporary moves a slot from 0 to 1 by compare-exchange,
 * copies the path, then stores 2. RemoveOpenTemporaries unlinks only slots in state 2, so it never
 * reads a half-copied path. RemoveStaleTemporaries first lists candidate names, then judges each
 * one through an open descriptor.
 */
#include "output/temporary_files.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view kPrefix = ".zoruravuv-";
constexpr std::string_view kSuffix = ".tmp";
constexpr std::size_t kHexDigits = 16;

// A slot of the table of open temporaries: 0 free, 1 being filled, 2 holding a path.
struct TemporarySlot
{
    std::atomic<int> state { 0 };
    char path[PATH_MAX] {};
};
// A lock-free atomic is required because RemoveOpenTemporaries reads the states from a signal
// handler.
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler reads the slots' states");

// With all 16 slots in use, RegisterTemporary returns -1 for the next file.
constexpr std::size_t kSlots = 16;
std::array<TemporarySlot, kSlots> gSlots;

std::string Joined(const std::string& folder, std::string_view name)
{
    if (folder.empty())
        return std::string(name);
    // An empty folder gives the bare name; a trailing slash is not doubled.
    return folder.back() == '/' ? folder + std::string(name) : folder + "/" + std::string(name);
}

} // namespace

std::string TemporaryPathIn(const std::string& folder)
{
    std::random_device device;
    // Two draws of the device are combined into 64 bits. %016llx prints them as 16 zero-padded
    // lower-case hex digits, the form IsTemporaryName requires. The name is 11 + 16 + 4 = 31
    // bytes, well within `name`.
    const std::uint64_t bits = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    char name[64];
    std::snprintf(name, sizeof name, "%.*s%016llx%.*s", static_cast<int>(kPrefix.size()),
        kPrefix.data(), static_cast<unsigned long long>(bits), static_cast<int>(kSuffix.size()),
        kSuffix.data());
    return Joined(folder, name);
}

bool IsTemporaryName(std::string_view name)
{
    // The length is checked first, so the substr below is always in range.
    if (name.size() != kPrefix.size() + kHexDigits + kSuffix.size() || !name.starts_with(kPrefix)
        || !name.ends_with(kSuffix))
        return false;
    for (const char c : name.substr(kPrefix.size(), kHexDigits)) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

int RegisterTemporary(const std::string& path)
{
    // The path and its terminating zero must fit in the slot's PATH_MAX bytes.
    if (path.size() >= PATH_MAX)
        return -1;
    for (std::size_t i = 0; i < kSlots; ++i) {
        int expected = 0;
        // The compare-exchange claims only a free slot, so two concurrent registrations cannot
        // take the same one.
        if (!gSlots[i].state.compare_exchange_strong(expected, 1))
            continue;
        std::memcpy(gSlots[i].path, path.c_str(), path.size() + 1);
        // State 2 is stored only after the copy, so the handler sees a complete path.
        gSlots[i].state.store(2);
        return static_cast<int>(i);
    }
    return -1;
}

void ReleaseTemporary(int slot)
{
    // -1 and other out-of-range values are ignored, so a failed registration can be released like
    // any other.
    if (slot >= 0 && static_cast<std::size_t>(slot) < kSlots)
        gSlots[static_cast<std::size_t>(slot)].state.store(0);
}

void RemoveOpenTemporaries() noexcept
{
    // unlink may change errno, and the handler may interrupt code that is about to read it.
    const int saved = errno;
    for (TemporarySlot& slot : gSlots) {
        if (slot.state.load() == 2)
            ::unlink(slot.path);
    }
    errno = saved;
}

std::vector<std::string> RemoveStaleTemporaries(
    const std::string& folder, const TemporaryRecogniser& isOurs)
{
    std::vector<std::string> removed;
    DIR* directory = ::opendir(folder.empty() ? "." : folder.c_str());
    if (directory == nullptr)
        return removed;
    std::vector<std::string> candidates;
    // All names are collected and the directory closed before anything is unlinked.
    while (const dirent* entry = ::readdir(directory)) {
        if (IsTemporaryName(entry->d_name))
            candidates.emplace_back(entry->d_name);
    }
    ::closedir(directory);

    std::array<unsigned char, kStaleHeadBytes> head {};
    for (const std::string& name : candidates) {
        const std::string path = Joined(folder, name);
        // O_NOFOLLOW makes the open fail for a link named like a temporary, so the link is
        // skipped. O_NONBLOCK keeps a pipe with that name from blocking the open.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened
        {
        };
        struct stat named
        {
        };
        // LOCK_NB fails while any writer holds the lock, so a live file is kept. Closing the
        // descriptor releases the lock this call took.
        bool stale = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)
            && opened.st_uid == ::geteuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (stale) {
            // Reads up to kStaleHeadBytes from the start. The span carries only the bytes actually
            // read, and the recogniser also gets the size from fstat.
            const ssize_t got = ::pread(fd, head.data(), head.size(), 0);
            stale = got >= 0
                && isOurs(
                    std::span<const unsigned char>(head.data(), static_cast<std::size_t>(got)),
                    static_cast<std::uint64_t>(opened.st_size));
        }
        // The name still leads to the file that was checked.
        stale = stale && ::lstat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev
            && named.st_ino == opened.st_ino;
        // The unlink happens while this call still holds the lock.
        if (stale && ::unlink(path.c_str()) == 0)
            removed.push_back(name);
        ::close(fd);
    }
    return removed;
}
