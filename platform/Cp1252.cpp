/*
 * Translates text one unit at a time between Windows-1252 bytes and UTF-16, with one table serving
 * both directions: indexed by byte on the way in, searched by value on the way out.
 */
#include "platform/Cp1252.h"

#include <array>

namespace corv {

namespace {
// 0x80-0x9F; 0 marks the five bytes the code page leaves undefined.
constexpr std::array<char16_t, 32> kHigh = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
} // namespace

QString fromCp1252(std::string_view bytes)
{
    QString out;
    out.reserve(qsizetype(bytes.size()));
    for (char ch : bytes) {
        // Where char is signed, a byte from 0x80 up would be negative and miss the range test
        // below.
        auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b <= 0x9F)
            out.append(kHigh[b - 0x80] ? QChar(kHigh[b - 0x80]) : QChar(b));
        else
            out.append(QChar(b));
    }
    return out;
}

std::string toCp1252(const QString &text)
{
    std::string out;
    out.reserve(size_t(text.size()));
    for (QChar c : text) {
        char16_t u = c.unicode();
        // These codes equal their byte; 0x80-0x9F is left out because the table gives those bytes
        // other characters.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.push_back(char(u));
            continue;
        }
        char mapped = '?';
        for (size_t i = 0; i < kHigh.size(); ++i) {
            if (kHigh[i] && kHigh[i] == u) {
                // The index is the byte's offset from 0x80: U+2019 sits at 18, giving 0x92.
                mapped = char(0x80 + i);
                break;
            }
        }
        out.push_back(mapped);
    }
    return out;
}

} // namespace corv
