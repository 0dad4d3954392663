// Standard output on a POSIX system: std::cout writes straight to file
// descriptor 1 through a buffer of its own, which keeps the reason of a failed
// write until it is reported. A line break still flushes, as it always did.
#include <errno.h>
#include <unistd.h>

#include <iostream>
#include <streambuf>

#include "streams.h"

namespace console {

namespace {

class DescriptorBuf : public std::streambuf {
public:
    DescriptorBuf() { setp(buffer_, buffer_ + sizeof buffer_); }
    int error() const { return error_; }

protected:
    int_type overflow(int_type c) override {
        if (sync() != 0) return traits_type::eof();
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
        return c;
    }

    // A failed write drops what was buffered: it could never be written, and
    // keeping it would only fail again. A closed pipe ends the program by
    // SIGPIPE before this sees it, as every filter on the pipe expects.
    int sync() override {
        const char* next = pbase();
        const char* end = pptr();
        setp(buffer_, buffer_ + sizeof buffer_);
        while (next < end) {
            ssize_t n = ::write(STDOUT_FILENO, next, static_cast<size_t>(end - next));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                error_ = n < 0 ? errno : EIO;
                return -1;
            }
            next += n;
        }
        return 0;
    }

private:
    char buffer_[4096];
    int error_ = 0;
};

// Never destroyed: std::cout is flushed through it at the very end of the run,
// after every static object of this file is gone.
DescriptorBuf* const output = [] {
    static std::ios_base::Init streamsReady;
    DescriptorBuf* buffer = new DescriptorBuf;
    std::cout.rdbuf(buffer);
    return buffer;
}();

}  // namespace

int outputError() { return output->error(); }

const char* programName() { return program_invocation_short_name; }

}  // namespace console
