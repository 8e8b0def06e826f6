// Copies a short run of bytes with a few fixed-size moves instead of a call: the
// names, meals and fields a list is made of are mostly under 32 bytes, and a
// long import copies hundreds of thousands of them.
#pragma once

#include <cstddef>
#include <cstring>

namespace corv {

inline void copyShort(char *to, const char *from, size_t n)
{
    // Two moves that overlap in the middle cover any length of their range.
    if (n >= 16 && n <= 32) {
        std::memcpy(to, from, 16);
        std::memcpy(to + n - 16, from + n - 16, 16);
    } else if (n >= 8 && n < 16) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4 && n < 8) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n > 0 && n < 4) {
        // First, middle and last byte: the same three moves for one, two or three.
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    } else if (n > 0) {
        std::memcpy(to, from, n);
    }
}

} // namespace corv
