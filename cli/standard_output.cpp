/*
 * A streambuf that gathers output in a 64 KiB buffer and writes it to a descriptor when the buffer
 * is full, on sync and at Close. WriteAll loops over partial writes and keeps the first errno in
 * `error`. Once it is set, later writes are skipped and report failure, and Close returns it.
 */
#include "cli/standard_output.h"

#include "output/system_error_text.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

DescriptorOutput::DescriptorOutput(int descriptor)
    : fd(descriptor)
    , buffer(new char[kBufferBytes])
{
    setp(buffer.get(), buffer.get() + kBufferBytes);
}

bool DescriptorOutput::WriteAll(const char* data, std::size_t bytes)
{
    while (bytes > 0 && error == 0) {
        const ssize_t written = ::write(fd, data, bytes);
        // An interrupted write is retried. A write of 0 bytes counts as EIO so the loop cannot
        // spin.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            error = written < 0 ? errno : EIO;
            break;
        }
        data += written;
        bytes -= static_cast<std::size_t>(written);
    }
    return error == 0;
}

bool DescriptorOutput::Drain()
{
    const auto pending = static_cast<std::size_t>(pptr() - pbase());
    // The buffer is reset before the write, so after a failure the pending bytes are dropped
    // rather than tried again.
    setp(buffer.get(), buffer.get() + kBufferBytes);
    return WriteAll(buffer.get(), pending);
}

DescriptorOutput::int_type DescriptorOutput::overflow(int_type c)
{
    if (!Drain())
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

std::streamsize DescriptorOutput::xsputn(const char* data, std::streamsize count)
{
    const auto bytes = static_cast<std::size_t>(count);
    // A piece that fits is copied into the buffer. A larger one first drains the buffer and then
    // goes straight to the descriptor, which keeps the bytes in order.
    if (bytes <= static_cast<std::size_t>(epptr() - pptr())) {
        std::memcpy(pptr(), data, bytes);
        pbump(static_cast<int>(count));
        return count;
    }
    if (!Drain() || !WriteAll(data, bytes))
        return 0;
    return count;
}

int DescriptorOutput::sync() { return Drain() ? 0 : -1; }

int DescriptorOutput::Close()
{
    Drain();
    if (fd >= 0) {
        // A network file system may report at the close what it could not store.
        if (::close(fd) != 0 && error == 0 && errno != EINTR)
            error = errno;
        fd = -1;
    }
    return error;
}

int FinishOutput(DescriptorOutput& output, int status, std::ostream& err)
{
    const int error = output.Close();
    if (error == 0)
        return status;
    err << "標準出力に書き込めませんでした: " << SystemErrorText(error) << "。\n";
    return 1;
}
