/*
 * Converts UTF-8 to Windows-1251 one byte at a time. The buffer sets up no put area, so each byte
 * written goes through overflow to put, which gathers a code point across calls and sends on its
 * single byte once the last continuation byte is in. The whole-string function takes the same path
 * into an in-memory sink.
 */
#include "cp1251.h"

#include <sstream>

namespace console {

namespace {

// Code points of the bytes 0x80 to 0xBF; 0xC0 to 0xFF are U+0410 to U+044F in
// order, and 0x98 has no character.
const unsigned short upperHalf[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 0x98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // 0xB8
};

}  // namespace

char cp1251FromCodePoint(unsigned long codePoint) {
    if (codePoint < 0x80) return static_cast<char>(codePoint);
    if (codePoint >= 0x0410 && codePoint <= 0x044F)
        return static_cast<char>(0xC0 + (codePoint - 0x0410));
    // The index gives the byte: U+20AC stands at index 8, so it becomes 0x88.
    for (int i = 0; i < 64; ++i)
        if (upperHalf[i] != 0 && upperHalf[i] == codePoint) return static_cast<char>(0x80 + i);
    return '?';
}

std::string cp1251FromUtf8(const std::string& utf8) {
    std::stringbuf sink;
    Cp1251Buf buf(&sink);
    buf.sputn(utf8.data(), static_cast<std::streamsize>(utf8.size()));
    buf.pubsync();
    return sink.str();
}

// For U+0410, the bytes D0 90: D0 leaves 0x10 with one byte pending, then 90 makes (0x10 << 6) |
// 0x10 = 0x410, written as 0xC0.
void Cp1251Buf::put(unsigned char byte) {
    if (pending_ > 0 && (byte & 0xC0) == 0x80) {
        codePoint_ = (codePoint_ << 6) | (byte & 0x3F);
        if (--pending_ == 0) target_->sputc(cp1251FromCodePoint(codePoint_));
        return;
    }
    // The byte that broke the sequence is not lost: it goes on below as the start of a new
    // character.
    if (pending_ > 0) {  // a sequence cut short
        target_->sputc('?');
        pending_ = 0;
    }
    if (byte < 0x80) {
        target_->sputc(static_cast<char>(byte));
    } else if ((byte & 0xE0) == 0xC0) {
        codePoint_ = byte & 0x1F;
        pending_ = 1;
    } else if ((byte & 0xF0) == 0xE0) {
        codePoint_ = byte & 0x0F;
        pending_ = 2;
    } else if ((byte & 0xF8) == 0xF0) {
        codePoint_ = byte & 0x07;
        pending_ = 3;
    } else {
        target_->sputc('?');
    }
}

Cp1251Buf::int_type Cp1251Buf::overflow(int_type ch) {
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    put(static_cast<unsigned char>(traits_type::to_char_type(ch)));
    return ch;
}

// Leaves a half-received sequence pending, so a flush between two bytes of a character does not
// break it.
int Cp1251Buf::sync() { return target_->pubsync(); }

}  // namespace console
