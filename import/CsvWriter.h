// Writes CSV rows through libcsv's writer: every field quoted, quotes doubled,
// rows ended by CRLF, as spreadsheets read it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace corv {

class CsvWriter {
public:
    explicit CsvWriter(char separator = ',') : separator_(separator) {}

    void addRow(const std::vector<std::string> &fields);
    const std::string &bytes() const { return bytes_; }
    std::string takeBytes() { return std::move(bytes_); }

private:
    char separator_;
    std::string bytes_;
};

} // namespace corv
