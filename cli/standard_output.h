#pragma once

#include <memory>
#include <ostream>
#include <streambuf>

// The tool's standard output: bytes gathered into writes of 64 KiB to a descriptor. The first
// failed write (a full disk, /dev/full) is kept and nothing is written after it, so a command
// cannot end as a success with part of its output lost.
class DescriptorOutput : public std::streambuf
{
public:
    explicit DescriptorOutput(int descriptor);
    DescriptorOutput(const DescriptorOutput&) = delete;
    DescriptorOutput& operator=(const DescriptorOutput&) = delete;

    // Writes what is gathered and closes the descriptor; 0, or the errno of the first failure
    // (of a write or of the close).
    int Close();

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* data, std::streamsize count) override;
    int sync() override;

private:
    bool Drain();
    bool WriteAll(const char* data, std::size_t bytes);

    static constexpr std::size_t kBufferBytes = 64 * 1024;
    int fd;
    int error = 0;
    std::unique_ptr<char[]> buffer;
};

// The exit status once the output is closed: `status`, or 1 with the reason on `err` when the
// output could not be written completely.
int FinishOutput(DescriptorOutput& output, int status, std::ostream& err);
