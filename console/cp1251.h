// Writing UTF-8 text as Windows-1251 bytes, for a console that shows code page
// 1251. The programs keep their texts in UTF-8; a stream buffer of this kind,
// put in front of the real one, translates them on the way out.
#pragma once

#include <streambuf>
#include <string>

namespace console {

// The Windows-1251 byte for a Unicode code point, or '?' when it has none.
char cp1251FromCodePoint(unsigned long codePoint);

// Translates a whole UTF-8 text; a malformed sequence becomes '?'.
std::string cp1251FromUtf8(const std::string& utf8);

// A stream buffer that translates what is written to it and passes the bytes on
// to `target`. A sequence split between two writes is held until it is whole.
class Cp1251Buf : public std::streambuf {
public:
    explicit Cp1251Buf(std::streambuf* target) : target_(target) {}

protected:
    int_type overflow(int_type ch) override;
    int sync() override;

private:
    void put(unsigned char byte);

    std::streambuf* target_;
    unsigned long codePoint_ = 0;
    int pending_ = 0;  // continuation bytes still expected
};

}  // namespace console
