#include "simfile/simulation_file_writer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

namespace {

static_assert(
    std::endian::native == std::endian::little || std::endian::native == std::endian::big);

constexpr std::size_t kHeaderBytes = 8;
constexpr std::size_t kRecordBytes = GameHistory::kBytesPerGame;
// Records gathered per write: 1.3 MB, as many as a game-loop block of records.
constexpr std::size_t kRecordsPerWrite = 1 << 15;
constexpr std::size_t kBufferBytes = kRecordsPerWrite * kRecordBytes;
// Blocks of records from this size on are written where they lie, without a copy; smaller ones
// are gathered, as many small writes cost more than the copy.
constexpr std::size_t kDirectWriteBytes = 64 * 1024;

void StoreLittle(unsigned char* out, std::int32_t value)
{
    std::uint32_t bits = static_cast<std::uint32_t>(value);
    if constexpr (std::endian::native == std::endian::big)
        bits = __builtin_bswap32(bits);
    std::memcpy(out, &bits, 4);
}

std::string TemporaryPathBeside(const std::string& path)
{
    std::random_device device;
    std::mt19937_64 engine((static_cast<std::uint64_t>(device()) << 32) ^ device());
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%016llx.tmp", static_cast<unsigned long long>(engine()));
    return path + suffix;
}

// A target that exists and can be neither replaced by a rename nor refused as a folder.
bool WrittenInPlace(const std::string& path)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)
        && !std::filesystem::is_directory(status);
}

} // namespace

void EncodeSimulationHeader(const RunHeader& header, unsigned char* out)
{
    StoreLittle(out, header.setting);
    StoreLittle(out + 4, header.normalGames);
}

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

FileResult SimulationFileWriter::Open(const std::string& path, const RunHeader& header)
{
    Abandon();
    target = path;
    failed = false;
    if (path.empty())
        return Failure();
    if (WrittenInPlace(path)) {
        file = std::fopen(path.c_str(), "wb");
    } else {
        for (int attempt = 0; attempt < 8 && file == nullptr; ++attempt) {
            temporary = TemporaryPathBeside(path);
            file = std::fopen(temporary.c_str(), "wbx");
        }
    }
    if (file == nullptr) {
        temporary.clear();
        return Failure();
    }
    // Writes go out in whole buffers of our own; the stream adds no copy of its own.
    std::setvbuf(file, nullptr, _IONBF, 0);
    if (!buffer)
        buffer.reset(new unsigned char[kBufferBytes]);
    EncodeSimulationHeader(header, buffer.get());
    bufferedBytes = kHeaderBytes;
    return { true, {} };
}

bool SimulationFileWriter::Append(const GameBlock& games)
{
    if (file == nullptr || failed)
        return false;
    if constexpr (std::endian::native == std::endian::little) {
        // A large block of records is written straight from where it lies, after what is
        // gathered before it: no copy.
        const std::int32_t* const records = games.Records();
        const std::size_t bytes = games.size * kRecordBytes;
        if (records != nullptr && bytes >= kDirectWriteBytes) {
            if (!Flush())
                return false;
            if (std::fwrite(records, 1, bytes, file) != bytes)
                failed = true;
            return !failed;
        }
    }
    GameBlock rest = games;
    while (rest.size > 0) {
        const std::size_t room = (kBufferBytes - bufferedBytes) / kRecordBytes;
        if (room == 0) {
            if (!Flush())
                return false;
            continue;
        }
        GameBlock part = rest;
        part.size = std::min(rest.size, room);
        EncodeSimulationRecords(part, buffer.get() + bufferedBytes);
        bufferedBytes += part.size * kRecordBytes;
        for (const std::int32_t*& list : rest.lists)
            list += part.size * rest.stride;
        rest.size -= part.size;
    }
    return true;
}

bool SimulationFileWriter::Flush()
{
    if (std::fwrite(buffer.get(), 1, bufferedBytes, file) != bufferedBytes)
        failed = true;
    bufferedBytes = 0;
    return !failed;
}

FileResult SimulationFileWriter::Commit()
{
    if (file == nullptr)
        return Failure();
    bool written = !failed && Flush();
    written = std::fflush(file) == 0 && std::ferror(file) == 0 && written;
    written = std::fclose(file) == 0 && written;
    file = nullptr;
    std::error_code error;
    if (written && !temporary.empty())
        std::filesystem::rename(temporary, target, error);
    if (!written || error) {
        Abandon();
        return Failure();
    }
    temporary.clear();
    return { true, {} };
}

void SimulationFileWriter::Abandon()
{
    if (file != nullptr) {
        std::fclose(file);
        file = nullptr;
    }
    if (!temporary.empty()) {
        std::error_code error;
        std::filesystem::remove(temporary, error);
        temporary.clear();
    }
    bufferedBytes = 0;
}

FileResult SimulationFileWriter::Failure() const
{
    return { false, "ファイル「" + target + "」に保存できませんでした。" };
}
