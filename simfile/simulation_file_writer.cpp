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
// Records gathered per write: 1.3 MB, sixteen blocks of the game loop.
constexpr std::size_t kRecordsPerWrite = 1 << 15;
constexpr std::size_t kBufferBytes = kRecordsPerWrite * kRecordBytes;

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
    for (std::size_t k = 0; k < games.size; ++k) {
        for (std::size_t j = 0; j < GameBlock::kListCount; ++j)
            StoreLittle(out + 4 * j, games.lists[j][k]);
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
            list += part.size;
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
