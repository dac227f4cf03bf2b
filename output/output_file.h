#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

// The one rule for every file the program writes:
// - an existing device or pipe (named directly or through symbolic links) is written in place;
// - any other path is followed through its symbolic links to the file it names (which need not
//   exist), and that file is written under a temporary name in its folder (see
//   temporary_files.h) and renamed over it when complete. The file is only ever replaced by a
//   complete one, keeps its mode (and its owner, where the process may set it), and a link
//   still leads to it; a new file gets the mode any new file gets;
// - a failure leaves everything as it was and says the system's reason.

enum class OutputReplace {
    kAllowed, // an existing file is replaced
    kNever, // an existing name (of any kind) is a failure, even at the last moment
};

class OutputFile
{
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // Abandons a file that was opened and not committed.
    ~OutputFile();

    // Starts the output for `path`; the message on failure, when nothing has been created.
    std::optional<std::string> Open(
        const std::string& path, OutputReplace replace = OutputReplace::kAllowed);
    // Writes all the bytes; false once any write has failed. Nothing is written after a
    // failure; Commit reports it.
    bool Write(const void* data, std::size_t bytes);
    bool Write(std::string_view text) { return Write(text.data(), text.size()); }
    // Puts the file in place (or closes the device or pipe); the message on failure, when the
    // target is left as it was.
    std::optional<std::string> Commit();
    // Closes the file and removes the temporary file; the target is left as it was.
    void Abandon();

    bool IsOpen() const { return fd >= 0; }
    // True when an existing device or pipe is written in place.
    bool InPlace() const { return fd >= 0 && temporary.empty(); }
    // The temporary file being written; empty when none.
    const std::string& TemporaryPath() const { return temporary; }
    // The message for the first failure so far (a failed write), as Commit would give it.
    std::string FailureMessage() const;

private:
    std::string path; // as the caller gave it, for messages
    std::string target; // with its symbolic links followed
    std::string temporary;
    OutputReplace replace = OutputReplace::kAllowed;
    int fd = -1;
    int error = 0; // the first failure's errno
    int registered = -1; // the slot of the temporary for signal handlers
    bool existed = false; // the target was a regular file: its mode and owner are kept
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
};

// "ファイル「<path>」に保存できませんでした: <reason>。"
std::string SaveFailureText(const std::string& path, int error);

// The path that the output rule writes for `path`: its symbolic links followed, as far as they
// lead (a dangling link gives the path it names). Empty with `error` set when the links cannot
// be followed (a loop, a name too long).
std::string FollowOutputLinks(const std::string& path, int& error);

// True when `path` names (through links) an existing device or pipe: what is written in place.
bool IsWrittenInPlace(const std::string& path);

// True when `path` names (through links) an existing pipe, whose opening waits for a reader.
bool IsPipe(const std::string& path);

// Why `path` cannot be written, before any work is done: a missing or read-only folder, a
// folder in its place, no permission. It creates and removes a temporary file beside the
// target (and only checks the permission of a device or pipe, which it does not open).
std::optional<std::string> CheckOutputPath(const std::string& path);

// Writes a whole file by the rule: `write` fills it (false when a write failed). The message
// on failure.
std::optional<std::string> WriteWholeFile(
    const std::string& path, const std::function<bool(OutputFile&)>& write);
