/*
 * Turns a run's header and blocks of games into the little-endian bytes of a simulation file and
 * streams them to an OutputFile. Open encodes the header into a reusable buffer. Append encodes
 * records behind it and flushes whenever the buffer is full; on little-endian hosts it instead
 * writes a large contiguous block straight from memory, after flushing what was gathered. Commit
 * flushes the rest and hands over to the file's own commit. A failed flag, set by any write, makes
 * later Appends return false and makes Commit skip its flush.
 */
#include "simfile/simulation_file_writer.h"

#include "output/temporary_files.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>

namespace {

// The byte-order branches below cover only these two orders, so a host with any other order fails
// to compile here.
static_assert(
    std::endian::native == std::endian::little || std::endian::native == std::endian::big);

constexpr std::size_t kHeaderBytes = 8;
constexpr std::size_t kRecordBytes = GameHistory::kBytesPerGame;
// Records gathered per write: 1.3 MB, as many as a game-loop block of records.
constexpr std::size_t kRecordsPerWrite = 1 << 15;
// 32768 records of 40 bytes give 1,310,720 bytes; the 8 header bytes share the first write, which
// leaves room for 32767 records.
constexpr std::size_t kBufferBytes = kRecordsPerWrite * kRecordBytes;
// Blocks of records from this size on are written where they lie, without a copy; smaller ones
// are gathered, as many small writes cost more than the copy.
constexpr std::size_t kDirectWriteBytes = 64 * 1024;

// Stores the value's two's-complement bits lowest byte first on any host; memcpy places no
// alignment demand on `out`.
void StoreLittle(unsigned char* out, std::int32_t value)
{
    std::uint32_t bits = static_cast<std::uint32_t>(value);
    if constexpr (std::endian::native == std::endian::big)
        bits = __builtin_bswap32(bits);
    std::memcpy(out, &bits, 4);
}

} // namespace

// Bytes 0 to 3 hold the setting and bytes 4 to 7 the normal-game count, so `out` needs 8 bytes.
void EncodeSimulationHeader(const RunHeader& header, unsigned char* out)
{
    StoreLittle(out, header.setting);
    StoreLittle(out + 4, header.normalGames);
}

// `out` needs games.size * 40 bytes. Field j of game k comes from lists[j][k * stride] and goes to
// out + 40k + 4j; a non-null Records() must already be in that order to be copied whole.
void EncodeSimulationRecords(const GameBlock& games, unsigned char* out)
{
    if constexpr (std::endian::native == std::endian::little) {
        // Records as they lie in memory are the file's bytes.
        if (const std::int32_t* records = games.Records()) {
            std::memcpy(out, records, games.size * kRecordBytes);
            return;
        }
    }
    // The lists are read through local pointers: a byte store may alias anything, and would
    // otherwise make the compiler reload each pointer after every value.
    static_assert(GameBlock::kListCount == 10);
    const std::int32_t* const l0 = games.lists[0];
    const std::int32_t* const l1 = games.lists[1];
    const std::int32_t* const l2 = games.lists[2];
    const std::int32_t* const l3 = games.lists[3];
    const std::int32_t* const l4 = games.lists[4];
    const std::int32_t* const l5 = games.lists[5];
    const std::int32_t* const l6 = games.lists[6];
    const std::int32_t* const l7 = games.lists[7];
    const std::int32_t* const l8 = games.lists[8];
    const std::int32_t* const l9 = games.lists[9];
    const std::size_t n = games.size;
    const std::size_t stride = games.stride;
    // `at` is k * stride, the index of game k in every list.
    for (std::size_t k = 0, at = 0; k < n; ++k, at += stride) {
        StoreLittle(out, l0[at]);
        StoreLittle(out + 4, l1[at]);
        StoreLittle(out + 8, l2[at]);
        StoreLittle(out + 12, l3[at]);
        StoreLittle(out + 16, l4[at]);
        StoreLittle(out + 20, l5[at]);
        StoreLittle(out + 24, l6[at]);
        StoreLittle(out + 28, l7[at]);
        StoreLittle(out + 32, l8[at]);
        StoreLittle(out + 36, l9[at]);
        out += kRecordBytes;
    }
}

SimulationFileWriter::~SimulationFileWriter() { Abandon(); }

// Abandon drops any file still open from an earlier Open, so one writer can be reused. The buffer
// is allocated once and kept, and the header is only gathered, so it goes out with the first
// flush.
FileResult SimulationFileWriter::Open(const std::string& path, const RunHeader& header)
{
    Abandon();
    failed = false;
    if (auto failure = file.Open(path))
        return { false, std::move(*failure) };
    if (!buffer)
        buffer.reset(new unsigned char[kBufferBytes]);
    EncodeSimulationHeader(header, buffer.get());
    bufferedBytes = kHeaderBytes;
    return { true, {} };
}

bool SimulationFileWriter::Append(const GameBlock& games)
{
    // Once a write has failed, nothing more is gathered or written.
    if (!file.IsOpen() || failed)
        return false;
    if constexpr (std::endian::native == std::endian::little) {
        // A large block of records is written straight from where it lies, after what is
        // gathered before it: no copy.
        const std::int32_t* const records = games.Records();
        const std::size_t bytes = games.size * kRecordBytes;
        // With 1,639 records, 65,560 bytes go out directly; with 1,638 records, 65,520 bytes are
        // copied. The flush comes first so that gathered bytes keep their place in the file.
        if (records != nullptr && bytes >= kDirectWriteBytes) {
            if (!Flush())
                return false;
            failed = !file.Write(records, bytes);
            return !failed;
        }
    }
    // `rest` is a copy whose list pointers move past each encoded part, and `part` is the prefix
    // of `rest` that fits.
    GameBlock rest = games;
    while (rest.size > 0) {
        // Right after Open, room is (1,310,720 - 8) / 40 = 32767. A block of 40000 is encoded as
        // 32767 records, then a flush, then 7233 records.
        const std::size_t room = (kBufferBytes - bufferedBytes) / kRecordBytes;
        // No room means that not even one more record fits, so the buffer is flushed and the loop
        // tries again with an empty buffer.
        if (room == 0) {
            if (!Flush())
                return false;
            continue;
        }
        GameBlock part = rest;
        part.size = std::min(rest.size, room);
        EncodeSimulationRecords(part, buffer.get() + bufferedBytes);
        bufferedBytes += part.size * kRecordBytes;
        // Each list moves on by part.size * stride, so `rest` starts at the first game not yet
        // encoded.
        for (const std::int32_t*& list : rest.lists)
            list += part.size * rest.stride;
        rest.size -= part.size;
    }
    return true;
}

bool SimulationFileWriter::Flush()
{
    // "|| failed" keeps an earlier failure. The count is cleared whether or not the write
    // succeeds, so gathered bytes are never written twice.
    failed = !file.Write(buffer.get(), bufferedBytes) || failed;
    bufferedBytes = 0;
    return !failed;
}

FileResult SimulationFileWriter::Commit()
{
    // Nothing is flushed when no file is open or a write has failed. file.Commit runs in every
    // case, and only its result is returned.
    if (file.IsOpen() && !failed)
        Flush();
    bufferedBytes = 0;
    if (auto failure = file.Commit())
        return { false, std::move(*failure) };
    return { true, {} };
}

void SimulationFileWriter::Abandon()
{
    file.Abandon();
    // Gathered bytes are dropped together with the file.
    bufferedBytes = 0;
}

bool StartsLikeSimulationFile(std::span<const unsigned char> head, std::uint64_t size)
{
    // Only bytes that both were read and lie in the file count; fewer than 8 bytes cannot hold a
    // header.
    const std::size_t whole = std::min<std::uint64_t>(head.size(), size);
    if (whole < kHeaderBytes)
        return false;
    // The bytes are trimmed to the header plus whole records, so a record cut off at the end is
    // not judged: 301 bytes give 7 records, and 288 bytes are decoded.
    const std::size_t records = (whole - kHeaderBytes) / kRecordBytes;
    const ReadFileResult read = DecodeSimulationFile(
        std::as_bytes(head.first(kHeaderBytes + records * kRecordBytes)), MemoryBudget(1ull << 40));
    return read.status.ok;
}

std::vector<std::string> RemoveStaleSimulationTemporaries(const std::string& path)
{
    int error = 0;
    // Links are followed first, so the folder searched is the folder of the file the path leads
    // to. If that fails, nothing is removed and the list is empty.
    const std::string target = FollowOutputLinks(path, error);
    if (error != 0)
        return {};
    return RemoveStaleTemporaries(
        std::filesystem::path(target).parent_path().string(), StartsLikeSimulationFile);
}
