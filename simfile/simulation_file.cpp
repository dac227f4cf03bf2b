#include "simfile/simulation_file.h"

#include "simfile/simulation_file_writer.h"
#include "simulation/memory_limit.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <system_error>

namespace {

static_assert(
    std::endian::native == std::endian::little || std::endian::native == std::endian::big);

constexpr std::size_t kHeaderBytes = 8;
constexpr std::size_t kRecordBytes = GameHistory::kBytesPerGame;
constexpr std::size_t kRecordsPerChunk = 1 << 15; // 1.3 MB of records per read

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
// dropped. Refuses to hold more records than `maxRecords`.
class Decoder
{
public:
    explicit Decoder(std::uint64_t limit)
        : recordLimit(limit)
    {
    }

    void Reserve(std::uint64_t records)
    {
        if (records <= recordLimit)
            result.history.reserve(static_cast<std::size_t>(records));
    }

    // False once the record limit is exceeded.
    bool Feed(const unsigned char* data, std::size_t size)
    {
        while (size > 0) {
            const std::size_t need = headerDone ? kRecordBytes : kHeaderBytes;
            if (pendingSize == 0 && headerDone && size >= kRecordBytes) {
                const std::size_t records = size / kRecordBytes;
                if (!Room(records))
                    return false;
                for (std::size_t k = 0; k < records; ++k)
                    AppendRecord(data + k * kRecordBytes);
                data += records * kRecordBytes;
                size -= records * kRecordBytes;
                continue;
            }
            const std::size_t take = std::min(need - pendingSize, size);
            std::memcpy(pending.data() + pendingSize, data, take);
            pendingSize += take;
            data += take;
            size -= take;
            if (pendingSize < need)
                break;
            pendingSize = 0;
            if (!headerDone) {
                headerDone = true;
                result.headerComplete = true;
                result.header = { LoadLittle(pending.data()), LoadLittle(pending.data() + 4) };
            } else {
                if (!Room(1))
                    return false;
                AppendRecord(pending.data());
            }
        }
        return true;
    }

    ReadFileResult Take()
    {
        result.status.ok = true;
        return std::move(result);
    }

private:
    bool Room(std::size_t records) const { return result.history.size() + records <= recordLimit; }

    void AppendRecord(const unsigned char* in)
    {
        result.history.push_back({ LoadLittle(in), LoadLittle(in + 4), LoadLittle(in + 8),
            LoadLittle(in + 12), LoadLittle(in + 16), LoadLittle(in + 20), LoadLittle(in + 24),
            LoadLittle(in + 28), LoadLittle(in + 32), LoadLittle(in + 36) });
    }

    std::uint64_t recordLimit;
    std::array<unsigned char, kRecordBytes> pending {};
    std::size_t pendingSize = 0;
    bool headerDone = false;
    ReadFileResult result;
};

// Records that fit in memory: fewer than 2^31 (the play list counts rows in int), and within
// the memory a history and its display may take.
std::uint64_t MaxRecords(std::uint64_t availableBytes)
{
    const std::uint64_t byMemory = availableBytes / (kRecordBytes + 24);
    return std::min<std::uint64_t>(byMemory, std::numeric_limits<std::int32_t>::max());
}

ReadFileResult Failure(std::string message)
{
    ReadFileResult result;
    result.status = { false, std::move(message) };
    return result;
}

const char* kTooLargeMessage = "ファイルが大きすぎて、メモリに収まりません。";

} // namespace

std::string EncodeSimulationFile(const RunHeader& header, const GameHistory& history)
{
    std::string bytes(kHeaderBytes + kRecordBytes * history.size(), '\0');
    auto* out = reinterpret_cast<unsigned char*>(bytes.data());
    EncodeSimulationHeader(header, out);
    EncodeSimulationRecords(history.Block(0, history.size()), out + kHeaderBytes);
    return bytes;
}

FileResult WriteSimulationFile(
    const std::string& path, const RunHeader& header, const GameHistory& history)
{
    SimulationFileWriter writer;
    const FileResult opened = writer.Open(path, header);
    if (!opened.ok)
        return opened;
    writer.Append(history.Block(0, history.size()));
    return writer.Commit();
}

ReadFileResult DecodeSimulationFile(std::span<const std::byte> bytes)
{
    Decoder decoder(MaxRecords(AvailableMemoryBytes()));
    if (bytes.size() > kHeaderBytes)
        decoder.Reserve((bytes.size() - kHeaderBytes) / kRecordBytes);
    if (!decoder.Feed(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()))
        return Failure(kTooLargeMessage);
    return decoder.Take();
}

ReadFileResult ReadSimulationFile(const std::string& path)
{
    const std::string cannotOpen = "ファイル「" + path + "」を開けませんでした。";
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        return Failure(cannotOpen);
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return Failure(cannotOpen);

    const std::uint64_t maxRecords = MaxRecords(AvailableMemoryBytes());
    Decoder decoder(maxRecords);
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > kHeaderBytes) {
        const std::uint64_t records = (size - kHeaderBytes) / kRecordBytes;
        if (records > maxRecords)
            return Failure(kTooLargeMessage);
        decoder.Reserve(records);
    }

    std::unique_ptr<unsigned char[]> buffer(new unsigned char[kRecordsPerChunk * kRecordBytes]);
    for (;;) {
        const std::size_t got
            = std::fread(buffer.get(), 1, kRecordsPerChunk * kRecordBytes, file.get());
        if (got > 0 && !decoder.Feed(buffer.get(), got))
            return Failure(kTooLargeMessage);
        if (got < kRecordsPerChunk * kRecordBytes) {
            if (std::ferror(file.get()))
                return Failure("ファイル「" + path + "」を読み込めませんでした。");
            break;
        }
    }
    return decoder.Take();
}
