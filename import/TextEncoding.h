// Recognising and converting the text encodings a spreadsheet's CSV file comes in.
#pragma once

#include <string>
#include <string_view>

namespace corv {

enum class TextEncoding { Utf8, Windows1252, Utf16Le, Utf16Be };

// The encoding a file's bytes are in: a byte-order mark decides; otherwise text
// that is valid UTF-8 is taken as UTF-8, anything else as Windows-1252.
TextEncoding detectEncoding(std::string_view bytes);

// Length of the byte-order mark the bytes begin with for that encoding, or 0.
size_t byteOrderMarkSize(std::string_view bytes, TextEncoding encoding);

bool isValidUtf8(std::string_view bytes);

// The bytes (without a byte-order mark) as UTF-8. Sequences that are not valid
// in the encoding become U+FFFD rather than vanish.
std::string toUtf8(std::string_view bytes, TextEncoding encoding);

// Windows-1252 bytes (the lines' code page) as UTF-8.
std::string cp1252ToUtf8(std::string_view bytes);

// True when the text holds only ASCII characters.
bool isAscii(std::string_view text);

} // namespace corv
