/*
 * Writes and reads the simulation file. Writing goes through SimulationFileWriter, or
 * EncodeSimulationFile for bytes in memory. Reading, whether from a byte span or from a regular
 * file read in chunks, passes bytes to a Decoder. The Decoder assembles the 8-byte header and
 * fixed-size records across Feed calls and checks every value. It stops at the first foreign value
 * or once the record budget would be exceeded, and Finished turns its final state into a
 * ReadFileResult.
 */
#include "simfile/simulation_file.h"

#include "output/system_error_text.h"
#include "simfile/simulation_file_writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// LoadLittle handles only these two byte orders, so any other platform fails to compile.
static_assert(
    std::endian::native == std::endian::little || std::endian::native == std::endian::big);

constexpr std::size_t kHeaderBytes = 8;
constexpr std::size_t kRecordBytes = GameHistory::kBytesPerGame;
constexpr std::size_t kRecordsPerChunk = 1 << 15; // 1.3 MB of records per read

// memcpy reads the four bytes without any alignment requirement. The cast keeps the bits, so bytes
// FD FF FF FF give -3.
std::int32_t LoadLittle(const unsigned char* in)
{
    std::uint32_t bits;
    std::memcpy(&bits, in, 4);
    if constexpr (std::endian::native == std::endian::big)
        bits = __builtin_bswap32(bits);
    return static_cast<std::int32_t>(bits);
}

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Reads the file incrementally: the header, then whole records; a trailing partial record is
// dropped. Refuses to hold more records than `recordLimit`, and stops at the first value the
// program cannot have written.
class Decoder
{
public:
    enum class State { kReading, kTooLarge, kForeign };

    explicit Decoder(std::uint64_t limit)
        : recordLimit(limit)
    {
    }

    // A size hint beyond the limit allocates nothing, and Feed refuses the records later.
    void Reserve(std::uint64_t records)
    {
        if (records <= recordLimit)
            result.history.reserve(static_cast<std::size_t>(records));
    }

    // False once the file is refused (State tells why).
    bool Feed(const unsigned char* data, std::size_t size)
    {
        while (size > 0 && state == State::kReading) {
            const std::size_t need = headerDone ? kRecordBytes : kHeaderBytes;
            // When nothing is pending and the header is done, whole records are decoded straight
            // from the input. For example, 100 bytes fed this way give two records, and the
            // remaining 20 bytes go to `pending`.
            if (pendingSize == 0 && headerDone && size >= kRecordBytes) {
                const std::size_t records = size / kRecordBytes;
                // Room is checked for the whole batch before any record is appended, so a batch
                // that does not fit adds none.
                if (!Room(records))
                    break;
                for (std::size_t k = 0; k < records && state == State::kReading; ++k)
                    AppendRecord(data + k * kRecordBytes);
                data += records * kRecordBytes;
                size -= records * kRecordBytes;
                continue;
            }
            // This copies only what completes the current header or record. The rest of the input
            // goes round the loop again.
            const std::size_t take = std::min(need - pendingSize, size);
            std::memcpy(pending.data() + pendingSize, data, take);
            pendingSize += take;
            data += take;
            size -= take;
            // A piece that is still incomplete waits for the next Feed.
            if (pendingSize < need)
                break;
            pendingSize = 0;
            if (!headerDone) {
                headerDone = true;
                result.header = { LoadLittle(pending.data()), LoadLittle(pending.data() + 4) };
                if (!IsValidSetting(result.header.setting) || result.header.normalGames < 0)
                    state = State::kForeign;
            } else if (Room(1)) {
                AppendRecord(pending.data());
            }
        }
        return state == State::kReading;
    }

    State Finish()
    {
        // Input shorter than the 8-byte header, including empty input, is foreign.
        if (state == State::kReading && !headerDone)
            state = State::kForeign;
        return state;
    }

    ReadFileResult Take()
    {
        result.status.ok = true;
        // A complete header or record empties `pending`, so anything left over is a partial
        // record. For an 87-byte file that is 87 - 8 - 40 = 39 bytes. Take is meant only after
        // Finish has returned kReading.
        result.ignoredBytes = headerDone ? pendingSize : 0;
        return std::move(result);
    }

private:
    bool Room(std::size_t records)
    {
        if (result.history.size() + records <= recordLimit)
            return true;
        state = State::kTooLarge;
        return false;
    }

    void AppendRecord(const unsigned char* in)
    {
        GameHistory::Entry entry;
        // The order of these pointers must match the file's field order and the order of
        // kValueRanges.
        std::int32_t* values[GameHistory::kListCount]
            = { &entry.playNum, &entry.medal, &entry.totalPlay, &entry.mode, &entry.bonus,
                  &entry.yaku, &entry.control, &entry.bonusPlay, &entry.note, &entry.rt };
        for (std::size_t j = 0; j < GameHistory::kListCount; ++j) {
            *values[j] = LoadLittle(in + 4 * j);
            // The first out-of-range value ends the record, and the record is not pushed.
            if (!GameHistory::kValueRanges[j].Contains(*values[j])) {
                state = State::kForeign;
                return;
            }
        }
        result.history.push_back(entry);
    }

    std::uint64_t recordLimit;
    std::array<unsigned char, kRecordBytes> pending {};
    std::size_t pendingSize = 0;
    bool headerDone = false;
    State state = State::kReading;
    ReadFileResult result;
};

ReadFileResult Failure(ReadFailure failure, std::string message)
{
    ReadFileResult result;
    result.status = { false, std::move(message) };
    result.failure = failure;
    return result;
}

const char* kTooLargeMessage = "ファイルが大きすぎて、メモリに収まりません。";

// An empty path means bytes decoded in memory, so the message names no file.
std::string NotSimulationFileMessage(const std::string& path)
{
    return path.empty() ? "シミュレーションファイルではありません。"
                        : "ファイル「" + path + "」はシミュレーションファイルではありません。";
}

// The outcome of a decoder that has seen the whole file.
ReadFileResult Finished(Decoder& decoder, const std::string& path)
{
    switch (decoder.Finish()) {
    case Decoder::State::kTooLarge:
        return Failure(ReadFailure::kTooLarge, kTooLargeMessage);
    case Decoder::State::kForeign:
        return Failure(ReadFailure::kNotSimulationFile, NotSimulationFileMessage(path));
    case Decoder::State::kReading:
        break;
    }
    return decoder.Take();
}

} // namespace

std::string IgnoredBytesText(std::size_t ignoredBytes)
{
    if (ignoredBytes == 0)
        return {};
    return "末尾の" + std::to_string(ignoredBytes) + "バイトは途中で切れた記録のため無視しました。";
}

std::string EncodeSimulationFile(const RunHeader& header, const GameHistory& history)
{
    // The string is sized exactly for the header and records, and both are encoded in place.
    std::string bytes(kHeaderBytes + kRecordBytes * history.size(), '\0');
    auto* out = reinterpret_cast<unsigned char*>(bytes.data());
    EncodeSimulationHeader(header, out);
    EncodeSimulationRecords(history.Block(0, history.size()), out + kHeaderBytes);
    return bytes;
}

FileResult WriteSimulationFile(
    const std::string& path, const RunHeader& header, const GameHistory& history)
{
    // The writer is used in the order Open, Append, Commit. A failed Open returns its own message
    // without writing anything.
    SimulationFileWriter writer;
    const FileResult opened = writer.Open(path, header);
    if (!opened.ok)
        return opened;
    writer.Append(history.Block(0, history.size()));
    return writer.Commit();
}

ReadFileResult DecodeSimulationFile(std::span<const std::byte> bytes, const MemoryBudget& budget)
{
    Decoder decoder(budget.MaxFileRecords());
    // The records a span can hold follow from its length, so the history is reserved once before a
    // single Feed.
    if (bytes.size() > kHeaderBytes)
        decoder.Reserve((bytes.size() - kHeaderBytes) / kRecordBytes);
    decoder.Feed(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    return Finished(decoder, {});
}

ReadFileResult ReadSimulationFile(const std::string& path, const MemoryBudget& budget)
{
    const auto cannotOpen = [&](const std::string& reason) {
        return Failure(ReadFailure::kCannotOpen,
            "ファイル「" + path + "」を開けませんでした: " + reason + "。");
    };
    // Opened without waiting, and only a regular file is read: a pipe without a writer would
    // hold the open forever, and a device may never end.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return cannotOpen(SystemErrorText(errno));
    struct stat status
    {
    };
    // If fstat fails, `status` stays zeroed. When no reason can be given for the file's type, the
    // message falls back to the text for EIO.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        const std::string reason = NotRegularFileText(status.st_mode);
        ::close(fd);
        return cannotOpen(reason.empty() ? SystemErrorText(EIO) : reason);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::unique_ptr<std::FILE, FileCloser> file(::fdopen(fd, "rb"));
    // fdopen failed, so no FILE owns the descriptor yet and it is closed here.
    if (!file) {
        ::close(fd);
        return cannotOpen(SystemErrorText(errno));
    }

    const std::uint64_t maxRecords = budget.MaxFileRecords();
    Decoder decoder(maxRecords);
    const auto size = static_cast<std::uint64_t>(status.st_size);
    // The size from stat refuses an oversized file before any byte is read.
    if (size > kHeaderBytes) {
        const std::uint64_t records = (size - kHeaderBytes) / kRecordBytes;
        if (records > maxRecords)
            return Failure(ReadFailure::kTooLarge, kTooLargeMessage);
        decoder.Reserve(records);
    }

    // Each chunk is a whole number of records, so chunks after the first mostly take the Decoder's
    // direct path.
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[kRecordsPerChunk * kRecordBytes]);
    for (;;) {
        const std::size_t got
            = std::fread(buffer.get(), 1, kRecordsPerChunk * kRecordBytes, file.get());
        // Once the Decoder refuses the file, reading stops and Finished reports why.
        if (got > 0 && !decoder.Feed(buffer.get(), got))
            break;
        // A short read means end of file or an error, and ferror tells the two apart.
        if (got < kRecordsPerChunk * kRecordBytes) {
            if (std::ferror(file.get()))
                return Failure(ReadFailure::kCannotRead,
                    "ファイル「" + path + "」を読み込めませんでした: " + SystemErrorText(errno)
                        + "。");
            break;
        }
    }
    return Finished(decoder, path);
}
