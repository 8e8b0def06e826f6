/*
 * Works out a file's encoding from its first bytes or from a full UTF-8 check, and turns its bytes
 * into UTF-8 through ICU. detectEncoding() names the encoding, byteOrderMarkSize() tells how much
 * to skip, and toUtf8() converts the rest. Text that is already valid UTF-8 or ASCII is copied
 * without ICU.
 */
#include "import/TextEncoding.h"

#include <unicode/ucnv.h>

#include <cstdint>
#include <cstring>

namespace corv {

namespace {

bool startsWith(std::string_view bytes, std::string_view prefix)
{
    // substr() stops at the end, so bytes shorter than the prefix just compare unequal.
    return bytes.substr(0, prefix.size()) == prefix;
}

const char *icuName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Windows1252:
        return "windows-1252";
    case TextEncoding::Utf16Le:
        return "UTF-16LE";
    case TextEncoding::Utf16Be:
        return "UTF-16BE";
    case TextEncoding::Utf8:
        break;
    }
    return "UTF-8";
}

std::string convert(std::string_view bytes, const char *from)
{
    if (bytes.empty())
        return {};
    // UTF-8 takes at most three bytes for each UTF-16 unit or single byte.
    std::string out(bytes.size() * 3 + 4, '\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n =
        ucnv_convert("UTF-8", from, out.data(), int32_t(out.size()), bytes.data(), int32_t(bytes.size()), &status);
    if (U_FAILURE(status))
        return {};
    // The length ICU returns leaves out the terminating NUL, so this cuts off all the spare room.
    out.resize(size_t(n));
    return out;
}

} // namespace

size_t byteOrderMarkSize(std::string_view bytes, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return startsWith(bytes, "\xEF\xBB\xBF") ? 3 : 0;
    case TextEncoding::Utf16Le:
        return startsWith(bytes, "\xFF\xFE") ? 2 : 0;
    case TextEncoding::Utf16Be:
        return startsWith(bytes, "\xFE\xFF") ? 2 : 0;
    case TextEncoding::Windows1252:
        break;
    }
    return 0;
}

bool isValidUtf8(std::string_view s)
{
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        // Runs of ASCII, the bulk of any list, eight bytes at a time.
        while (i + 8 <= n) {
            uint64_t word;
            std::memcpy(&word, s.data() + i, 8);
            // A byte outside ASCII has its top bit set; the code below then goes on byte by byte
            // up to it.
            if (word & 0x8080808080808080ull)
                break;
            i += 8;
        }
        if (i >= n)
            break;
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t extra;
        unsigned min;
        unsigned cp;
        // The lead byte gives the length and the first bits. For C3 A9, extra is 1 and cp starts
        // at 3; the next byte adds 0x29, which makes 3 * 64 + 41 = 0xE9.
        if ((c & 0xE0) == 0xC0) {
            extra = 1, min = 0x80, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, min = 0x800, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, min = 0x10000, cp = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is invalid; n - i counts the lead byte too.
        if (n - i <= extra)
            return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // min refuses overlong forms: C0 AF would decode to 0x2F, which is below 0x80. Surrogates
        // and values past the end of Unicode are refused as well.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

TextEncoding detectEncoding(std::string_view bytes)
{
    if (startsWith(bytes, "\xEF\xBB\xBF"))
        return TextEncoding::Utf8;
    // FF and FE never occur in valid UTF-8, so without these tests a marked UTF-16 file would end
    // up as Windows-1252.
    if (startsWith(bytes, "\xFF\xFE"))
        return TextEncoding::Utf16Le;
    if (startsWith(bytes, "\xFE\xFF"))
        return TextEncoding::Utf16Be;
    return isValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

bool isAscii(std::string_view text)
{
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

std::string toUtf8(std::string_view bytes, TextEncoding encoding)
{
    // Broken UTF-8 goes on to ICU, from UTF-8 to UTF-8, to have its bad sequences replaced.
    if (encoding == TextEncoding::Utf8 && isValidUtf8(bytes))
        return std::string(bytes);
    if (encoding != TextEncoding::Utf8 && encoding != TextEncoding::Windows1252 && bytes.size() % 2)
        bytes.remove_suffix(1); // half a UTF-16 unit
    return convert(bytes, icuName(encoding));
}

std::string cp1252ToUtf8(std::string_view bytes)
{
    return isAscii(bytes) ? std::string(bytes) : convert(bytes, "windows-1252");
}

} // namespace corv
