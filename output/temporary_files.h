#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The temporary files that outputs are written to before they are renamed into place: their
// names, the ones this process has open (so that a signal handler can remove them), and the
// ones a process that ended without cleaning up left behind.
//
// A temporary file is named ".zoruravuv-" + 16 hexadecimal digits + ".tmp" in the folder of the
// file it becomes: 31 bytes, whatever the length of the final name. Its writer holds an
// exclusive lock (flock) on it while it exists.

// A new temporary name in `folder` ("" for the current folder).
std::string TemporaryPathIn(const std::string& folder);

// True for a name (without folder) of the form TemporaryPathIn gives.
bool IsTemporaryName(std::string_view name);

// Keeps `path` in a table that RemoveOpenTemporaries reads; the slot to release, or -1 when the
// table is full or the path too long (the file is then not removed by a signal).
int RegisterTemporary(const std::string& path);
void ReleaseTemporary(int slot);

// Unlinks every registered temporary file. Only async-signal-safe calls: for a handler that
// ends the process on a signal.
void RemoveOpenTemporaries() noexcept;

// What a caller recognises as the start of one of its own files: the first bytes (up to
// kStaleHeadBytes) and the file's size.
using TemporaryRecogniser
    = std::function<bool(std::span<const unsigned char> head, std::uint64_t size)>;
inline constexpr std::size_t kStaleHeadBytes = 4096;

// Removes the temporary files of `folder` that an ended process left behind, and returns their
// names. A file is removed only when everything says it is such a file: its name has the form
// above, it is a regular file owned by this user, no process holds its lock, and `isOurs`
// recognises its content. Anything else is left alone.
std::vector<std::string> RemoveStaleTemporaries(
    const std::string& folder, const TemporaryRecogniser& isOurs);
