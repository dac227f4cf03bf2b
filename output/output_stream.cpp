/*
 * Lets writers that take a std::ostream write to an OutputFile. Bytes are gathered in a heap
 * buffer and passed to OutputFile::Write by overflow and sync, while xsputn copies pieces that fit
 * or else drains and writes the piece directly. A false from Write becomes the eof, 0 or -1 return
 * that makes the stream fail.
 */
#include "output/output_stream.h"

#include <cstring>

OutputStreamBuffer::OutputStreamBuffer(OutputFile& output)
    : file(output)
    , buffer(new char[kBufferBytes])
{
    setp(buffer.get(), buffer.get() + kBufferBytes);
}

bool OutputStreamBuffer::Drain()
{
    const std::size_t pending = static_cast<std::size_t>(pptr() - pbase());
    // The put area is reset before the write, so on failure the gathered bytes are dropped rather
    // than kept.
    setp(buffer.get(), buffer.get() + kBufferBytes);
    return file.Write(buffer.get(), pending);
}

OutputStreamBuffer::int_type OutputStreamBuffer::overflow(int_type c)
{
    if (!Drain())
        return traits_type::eof();
    // An eof argument only drains. Otherwise the character goes into the now-empty buffer, which
    // always has room.
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    // not_eof keeps a drain-only call from looking like a failure to the stream.
    return traits_type::not_eof(c);
}

std::streamsize OutputStreamBuffer::xsputn(const char* data, std::streamsize count)
{
    const auto bytes = static_cast<std::size_t>(count);
    const auto room = static_cast<std::size_t>(epptr() - pptr());
    // A piece that fits is only copied; nothing is written until the buffer fills or is synced.
    if (bytes <= room) {
        std::memcpy(pptr(), data, bytes);
        pbump(static_cast<int>(count));
        return count;
    }
    // A large piece goes out as it lies, after what is gathered before it.
    if (!Drain() || !file.Write(data, bytes))
        return 0;
    return count;
}

int OutputStreamBuffer::sync() { return Drain() ? 0 : -1; }
