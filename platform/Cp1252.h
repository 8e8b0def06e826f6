// Conversion between the UI's text and the Windows-1252 bytes of the lines.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace corv {

QString fromCp1252(std::string_view bytes);
// A character the code page cannot hold becomes "?", one byte per character.
std::string toCp1252(const QString &text);

} // namespace corv
