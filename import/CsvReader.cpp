#include "import/CsvReader.h"

#include <csv.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace corv {

namespace {

struct ParseState {
    CsvTable *table = nullptr; // where rows are built: the whole table, or a part of it
    int records = 0;           // rows ended so far, blank ones included
    int lastEnd = 0;           // the character that ended the previous row
    int maxRows = -1;          // stop collecting after this many records (-1: all)
    int rows = 0;              // rows that are not blank
    int blankRows = 0;
    int columns = -1; // fields of the first row
    int firstNumber = 0;
    int raggedNumber = 0; // the first row with another number of fields, or 0
    int raggedFields = 0;
    int wideNumber = 0; // the row with more than kMaxFields fields, or 0: nothing is read past it
    // Handed on in parts of partRows rows, while the file is sound so far.
    const CsvReader::PartSink *sink = nullptr;
    size_t partRows = 0;
    size_t partBytes = 0; // room a part is given for its text at first
    bool stopped = false; // the sink asked to stop
};

bool pendingBlank(const CsvTable &table)
{
    for (size_t i = 0; i < table.pendingFields(); ++i) {
        for (char c : table.pendingField(i)) {
            if (c != ' ' && c != '\t')
                return false;
        }
    }
    return true;
}

void onField(void *data, size_t size, void *user)
{
    auto *s = static_cast<ParseState *>(user);
    if (s->wideNumber)
        return;
    if (s->table->pendingFields() >= size_t(CsvReader::kMaxFields)) {
        s->wideNumber = s->records + 1;
        s->table->dropRow();
        return;
    }
    s->table->addField(std::string_view(static_cast<const char *>(data), size));
}

// The part built so far goes to the sink, and unless it was the last a new one is begun.
void handOn(ParseState &s, bool last = false)
{
    CsvTable &part = *s.table;
    part.columns = s.columns;
    part.blankRows = s.blankRows;
    if (!s.stopped && !s.raggedNumber && !s.wideNumber && s.rows <= CsvReader::kMaxRows)
        s.stopped = !(*s.sink)(part);
    if (!last) {
        part.clear();
        part.reserve(s.partRows, s.partBytes);
    }
}

void onRow(int end, void *user)
{
    auto *s = static_cast<ParseState *>(user);
    if (s->wideNumber)
        return;
    const int previous = s->lastEnd;
    s->lastEnd = end;
    CsvTable &table = *s->table;
    if (table.pendingFields() == 0) {
        // Every line end outside a row is reported; the LF of a CRLF is no row.
        if (end == CSV_LF && previous == CSV_CR)
            return;
        if (end == -1)
            return;
        ++s->records;
        ++s->blankRows;
        return;
    }
    ++s->records;
    if (pendingBlank(table)) {
        ++s->blankRows;
        table.dropRow();
        return;
    }
    const int fields = int(table.pendingFields());
    ++s->rows;
    if (s->columns < 0) {
        s->columns = fields;
        s->firstNumber = s->records;
    } else if (fields != s->columns && !s->raggedNumber) {
        s->raggedNumber = s->records;
        s->raggedFields = fields;
    }
    // Past a refusal nothing more is kept or handed on, and a list holds only so many rows.
    const bool sample = s->maxRows >= 0;
    if ((sample && int(table.rowCount()) >= s->maxRows) ||
        (!sample && (s->raggedNumber || s->rows > CsvReader::kMaxRows))) {
        table.dropRow();
        return;
    }
    table.endRow(s->records);
    if (s->sink && table.rowCount() >= s->partRows)
        handOn(*s);
}

int spaceOnly(unsigned char c)
{
    return c == CSV_SPACE;
}

struct Parser {
    csv_parser p{};
    bool ok = false;
    Parser(char separator, size_t textSize)
    {
        ok = csv_init(&p, CSV_STRICT | CSV_STRICT_FINI | CSV_REPALL_NL) == 0;
        if (!ok)
            return;
        csv_set_delim(&p, static_cast<unsigned char>(separator));
        // The parser grows its field buffer by this much at a time: by its own
        // 128 bytes, a field of megabytes would be copied over and over.
        csv_set_blk_size(&p, std::max<size_t>(128, textSize / 16));
        // A tab between fields must not be taken for blanks around one. Without a
        // function the parser takes blanks and tabs itself, without a call per character.
        if (separator == '\t')
            csv_set_space_func(&p, spaceOnly);
    }
    ~Parser()
    {
        if (ok)
            csv_free(&p);
    }
};

std::string rowText(int row)
{
    return "Row " + std::to_string(row);
}

std::string raggedText(const ParseState &s)
{
    return rowText(s.raggedNumber) + " has " + std::to_string(s.raggedFields) + " fields where row " +
           std::to_string(s.firstNumber) + " has " + std::to_string(s.columns) + ".";
}

// Whether the text holds a control character no text file has, and how many
// line feeds it holds, in one pass. Blocks of at most 255 bytes let the compiler
// count and test many bytes at once without a branch per byte.
struct TextScan {
    bool binary = false;
    size_t lineFeeds = 0;
};

TextScan scanText(std::string_view text)
{
    TextScan scan;
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    size_t left = text.size();
    while (left > 0) {
        const size_t n = std::min<size_t>(left, 255);
        uint8_t feeds = 0;
        uint8_t bad = 0;
        for (size_t i = 0; i < n; ++i) {
            const unsigned char c = p[i];
            feeds += c == '\n';
            bad |= (c < 0x20) & (c != '\t') & (c != '\n') & (c != '\r') & (c != '\f');
        }
        if (bad) {
            scan.binary = true;
            return scan;
        }
        scan.lineFeeds += feeds;
        p += n;
        left -= n;
    }
    return scan;
}

} // namespace

bool CsvReader::fail(std::string reason)
{
    table_ = CsvTable{};
    error_ = std::move(reason);
    return false;
}

char CsvReader::detectSeparator(std::string_view text)
{
    // Look at the first rows only: enough to see the pattern, cheap on any file.
    constexpr int kSample = 20;
    char best = ',';
    int bestScore = 0;
    for (char candidate : {',', ';', '\t'}) {
        Parser parser(candidate, text.size());
        if (!parser.ok)
            continue;
        CsvTable sample;
        ParseState state;
        state.table = &sample;
        state.maxRows = kSample;
        size_t at = 0;
        while (at < text.size() && int(sample.rowCount()) < kSample && !state.wideNumber) {
            const size_t chunk = std::min<size_t>(4096, text.size() - at);
            if (csv_parse(&parser.p, text.data() + at, chunk, onField, onRow, &state) != chunk)
                break;
            at += chunk;
        }
        if (at >= text.size())
            csv_fini(&parser.p, onField, onRow, &state);
        // A first row too wide to keep still tells this separator splits it most.
        size_t width = state.wideNumber ? size_t(CsvReader::kMaxFields) + 1 : 0;
        if (!sample.empty())
            width = sample.row(0).size();
        if (width == 0)
            continue;
        bool even = true;
        for (size_t r = 1; r < sample.rowCount(); ++r)
            even = even && sample.row(r).size() == width;
        // Even rows count double: a comma inside names must not outvote semicolons.
        const int score = int(width) * (even ? 2 : 1);
        if (width > 1 && score > bestScore) {
            best = candidate;
            bestScore = score;
        }
    }
    return best;
}

bool CsvReader::read(std::string_view bytes)
{
    return readRows(bytes, nullptr, 0);
}

bool CsvReader::read(std::string_view bytes, const PartSink &sink, size_t partRows)
{
    return readRows(bytes, &sink, std::max<size_t>(partRows, 1));
}

bool CsvReader::readRows(std::string_view bytes, const PartSink *sink, size_t partRows)
{
    error_.clear();
    table_ = CsvTable{};
    stopped_ = false;
    expectedRows_ = 0;
    if (bytes.size() > kMaxBytes)
        return fail("The file is larger than a list can hold.");

    encoding_ = encoding ? *encoding : detectEncoding(bytes);
    // Without a byte-order mark, detection found UTF-8 only after checking it is valid.
    const bool checked =
        !encoding && encoding_ == TextEncoding::Utf8 && byteOrderMarkSize(bytes, TextEncoding::Utf8) == 0;
    bytes.remove_prefix(byteOrderMarkSize(bytes, encoding_));
    // UTF-8 as it stands is read in place; anything else is converted first.
    std::string converted;
    std::string_view text = bytes;
    if (encoding_ != TextEncoding::Utf8 || (!checked && !isValidUtf8(bytes))) {
        converted = toUtf8(bytes, encoding_);
        if (converted.empty() && !bytes.empty())
            return fail("The file is not a text file.");
        text = converted;
    }
    const TextScan scan = scanText(text);
    if (scan.binary)
        return fail("The file is not a text file.");
    if (text.find_first_not_of(" \t\r\n\f") == std::string_view::npos)
        return fail("The file is empty.");

    separator_ = separator ? *separator : detectSeparator(text);
    Parser parser(separator_, text.size());
    if (!parser.ok)
        return fail("Out of memory.");
    ParseState state;
    const size_t rows = scan.lineFeeds + 1;
    expectedRows_ = rows;
    CsvTable part;
    if (sink) {
        state.table = &part;
        state.sink = sink;
        state.partRows = partRows;
        // A part's share of the text, with room to spare.
        state.partBytes = std::min(text.size(), text.size() / rows * partRows * 5 / 4 + 4096);
        part.reserve(partRows, state.partBytes);
    } else {
        state.table = &table_;
        // No field is longer than the text it came from, and no more rows are kept than a list holds.
        table_.reserve(std::min(rows, size_t(kMaxRows) + 1), text.size());
    }
    // The text goes to the parser in pieces, so that a sink that asks to stop,
    // or a row too wide, is not kept waiting for the rest of a long file.
    const size_t piece = size_t(256) << 10;
    for (size_t at = 0; at < text.size() && !state.stopped && !state.wideNumber;) {
        const size_t n = std::min(piece, text.size() - at);
        if (csv_parse(&parser.p, text.data() + at, n, onField, onRow, &state) != n && !state.wideNumber) {
            const int number = state.records + 1;
            if (csv_error(&parser.p) == CSV_EPARSE)
                return fail(rowText(number) + " has a quote inside a field that does not begin with one, or text "
                                              "after a field's closing quote.");
            return fail("The file is larger than a list can hold.");
        }
        at += n;
    }
    if (state.wideNumber) {
        // A shorter row before it is the first fault in the file.
        if (state.raggedNumber)
            return fail(raggedText(state));
        return fail(rowText(state.wideNumber) + " has more than " + std::to_string(kMaxFields) +
                    " fields; a file to import may have at most " + std::to_string(kMaxFields) + ".");
    }
    if (!state.stopped) {
        const int openRow = state.records + 1;
        if (csv_fini(&parser.p, onField, onRow, &state) != 0 || csv_error(&parser.p) == CSV_EPARSE)
            return fail(rowText(openRow) + " opens a quote that is never closed.");
    }
    if (sink && !state.stopped && part.rowCount() > 0)
        handOn(state, true);
    if (state.stopped) {
        stopped_ = true;
        return true;
    }

    if (state.rows == 0)
        return fail("The file is empty.");
    if (state.rows > kMaxRows)
        return fail("The file has " + std::to_string(state.rows) +
                    " rows, more than a list can hold (32767 guests, 100 reserve names and 10 meals).");
    if (state.raggedNumber)
        return fail(raggedText(state));
    table_.columns = state.columns;
    table_.blankRows = state.blankRows;
    return true;
}

} // namespace corv
