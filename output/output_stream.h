#pragma once

#include "output/output_file.h"

#include <memory>
#include <streambuf>

// A stream buffer over an open OutputFile, for writers that take a std::ostream: bytes are
// gathered into writes of 64 KiB. A failed write makes the stream fail (badbit), and the
// OutputFile reports it at Commit.
class OutputStreamBuffer : public std::streambuf
{
public:
    explicit OutputStreamBuffer(OutputFile& file);
    OutputStreamBuffer(const OutputStreamBuffer&) = delete;
    OutputStreamBuffer& operator=(const OutputStreamBuffer&) = delete;

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* data, std::streamsize count) override;
    int sync() override;

private:
    bool Drain();

    static constexpr std::size_t kBufferBytes = 64 * 1024;
    OutputFile& file;
    std::unique_ptr<char[]> buffer;
};
