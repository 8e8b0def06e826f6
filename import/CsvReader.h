// Reads a CSV file as spreadsheets and web forms write it, through libcsv: quoted
// fields, doubled quotes, line breaks inside quotes, CRLF or LF, a byte-order
// mark; comma, semicolon or tab between fields; UTF-8, UTF-16 or Windows-1252.
// Shows nothing: a refused file leaves a reason in errorString().
#pragma once

#include "import/CsvTable.h"
#include "import/TextEncoding.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace corv {

class CsvReader {
public:
    // The most rows a file may hold: a full guest list, reserve list and meal
    // list, and a header row.
    static constexpr int kMaxRows = 32767 + 100 + 10 + 1;
    static constexpr size_t kMaxBytes = 64u << 20;
    // The most fields a row may have: far more columns than a guest list uses,
    // and a bound on what one row can cost before it ends.
    static constexpr int kMaxFields = 1000;

    // Unset: detected from the bytes.
    std::optional<char> separator;
    std::optional<TextEncoding> encoding;

    // Refused: a file too large, not text, empty, with a quote left open or a
    // quote out of place, with a row of too many fields, or with rows of
    // different lengths.
    bool read(std::string_view bytes);

    // The rows handed on as they are read, in parts of `partRows` rows (the last
    // may be shorter), blank rows left out and counted in each part's blankRows
    // so far; table() stays empty. A part is handed on while the file is sound so
    // far: when the reading is refused in the end, what the sink made of the parts
    // is to be dropped. The sink answers false to stop the reading (stopped()).
    // It may keep the part, moving it out or swapping in a table of its own;
    // whatever table it leaves is emptied and filled next, its room kept.
    using PartSink = std::function<bool(CsvTable &part)>;
    bool read(std::string_view bytes, const PartSink &sink, size_t partRows);
    bool stopped() const { return stopped_; }
    // About how many rows the text holds (its line feeds and one), known once reading began.
    size_t expectedRows() const { return expectedRows_; }

    const CsvTable &table() const { return table_; }
    CsvTable takeTable() { return std::move(table_); }
    char usedSeparator() const { return separator_; }
    TextEncoding usedEncoding() const { return encoding_; }
    const std::string &errorString() const { return error_; }

    // The separator a text (UTF-8) most likely uses: the candidate that splits its
    // first rows into the same number of fields, the most fields winning.
    static char detectSeparator(std::string_view text);

private:
    bool readRows(std::string_view bytes, const PartSink *sink, size_t partRows);
    bool fail(std::string reason);

    CsvTable table_;
    char separator_ = ',';
    TextEncoding encoding_ = TextEncoding::Utf8;
    std::string error_;
    bool stopped_ = false;
    size_t expectedRows_ = 0;
};

} // namespace corv
