/*
 * Builds and takes apart the fixed-column text of guest, reserve and meal lines, and compares
 * lines for sorting. Makers and readers share the column constants of the header, so changing one
 * changes both what is written and what is read. A line shorter than its full width is read as if
 * it ended in blanks, and a missing field comes out blank or as 0.
 */
#include "model/Lines.h"

#include "model/ShortCopy.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace corv {

namespace {
char foldAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}
} // namespace

std::string fitText(std::string_view text, int width)
{
    // The width must not be negative: as a size_t it would become huge.
    std::string out(text.substr(0, std::min<size_t>(text.size(), size_t(width))));
    out.resize(size_t(width), ' ');
    return out;
}

std::string rightAlign(long value, int width)
{
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    std::string digits(buf, res.ptr);
    // A minus sign takes a place like a digit. In width 4, 12345 gives 1234, and 7 gives three
    // blanks and the 7.
    if (int(digits.size()) >= width)
        return digits.substr(0, size_t(width));
    return std::string(size_t(width) - digits.size(), ' ') + digits;
}

std::string padNumber(long value, int width)
{
    std::string digits = std::to_string(value);
    if (int(digits.size()) >= width)
        return digits;
    return std::string(size_t(width) - digits.size(), ' ') + digits;
}

std::string column(std::string_view line, int from, int width)
{
    if (size_t(from) >= line.size())
        return std::string(size_t(width), ' ');
    return fitText(line.substr(size_t(from)), width);
}

long leadingNumber(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (value < 1000000000L)
            value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

std::string trimmedLeft(std::string_view text)
{
    size_t b = text.find_first_not_of(' ');
    return b == std::string_view::npos ? std::string() : std::string(text.substr(b));
}

std::string trimmed(std::string_view text)
{
    size_t b = text.find_first_not_of(' ');
    if (b == std::string_view::npos)
        return {};
    size_t e = text.find_last_not_of(' ');
    return std::string(text.substr(b, e - b + 1));
}

bool isBlank(std::string_view text)
{
    return text.find_first_not_of(' ') == std::string_view::npos;
}

std::string comparisonKey(std::string_view text)
{
    std::string key;
    key.reserve(text.size());
    // "Day-trip 2" gives DAYTRIP2, so texts that differ only in case, blanks or punctuation share
    // a key. Accented letters are dropped too, and a text without plain letters or digits has an
    // empty key.
    for (char c : text) {
        char f = foldAscii(c);
        if ((f >= 'A' && f <= 'Z') || (f >= '0' && f <= '9'))
            key.push_back(f);
    }
    return key;
}

int compareLines(std::string_view a, std::string_view b)
{
    size_t n = std::min(a.size(), b.size());
    // Bytes that are equal are equal folded: find the first that differs eight at a time.
    size_t i = 0;
    for (uint64_t wa, wb; i + 8 <= n; i += 8) {
        std::memcpy(&wa, a.data() + i, 8);
        std::memcpy(&wb, b.data() + i, 8);
        if (wa != wb) {
            // The lowest set bit of the xor lies in the first differing byte: bit 19 means byte 2.
            // With the other byte order the loop below searches these eight bytes itself.
            if constexpr (std::endian::native == std::endian::little)
                i += size_t(std::countr_zero(wa ^ wb)) / 8;
            break;
        }
    }
    // The bytes found may still be equal once folded, as 'a' and 'A' are, so the search goes on
    // from here. Comparing them unsigned puts bytes above 127 after ASCII.
    for (; i < n; ++i) {
        auto fa = static_cast<unsigned char>(foldAscii(a[i]));
        auto fb = static_cast<unsigned char>(foldAscii(b[i]));
        if (fa != fb)
            return fa < fb ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    // Reached when the lines differ in case at most: "ANNA" comes before "Anna", and only
    // identical lines give 0.
    int raw = a.compare(b);
    return raw < 0 ? -1 : (raw > 0 ? 1 : 0);
}

std::string guestName(std::string_view guestLine)
{
    return column(guestLine, 0, kNameWidth);
}

std::string guestMeal(std::string_view guestLine)
{
    return column(guestLine, kMealColumn, kMealWidth);
}

int guestTable(std::string_view guestLine)
{
    // Read in place: this runs for every line whenever a list's counts are made.
    if (guestLine.size() <= size_t(kTableColumn))
        return 0;
    return int(leadingNumber(guestLine.substr(size_t(kTableColumn), 2)));
}

std::string mealName(std::string_view mealLine)
{
    return column(mealLine, 0, kMealWidth);
}

int mealCount(std::string_view mealLine)
{
    return int(leadingNumber(column(mealLine, kMealCountColumn, 4)));
}

std::string makeGuestLine(std::string_view name, std::string_view mealField, int table)
{
    std::string line;
    writeGuestLine(line, name, mealField, table);
    return line;
}

void writeGuestLine(std::string &line, std::string_view name, std::string_view mealField, int table)
{
    line.resize(size_t(kGuestLineWidth));
    writeGuestLine(line.data(), name, mealField, table);
}

void writeGuestLine(char *out, std::string_view name, std::string_view mealField, int table)
{
    // Blanks go in first, which fills the gaps between fields and the ends of short ones. It also
    // means that name and mealField must not be views of the text at `out`.
    std::memset(out, ' ', size_t(kGuestLineWidth));
    copyShort(out, name.data(), std::min(name.size(), size_t(kNameWidth)));
    copyShort(out + kMealColumn, mealField.data(), std::min(mealField.size(), size_t(kMealWidth)));
    char *field = out + kTableColumn;
    // 7 is written as a blank and 7, 42 as 42; 0 or less leaves the two blanks, which guestTable
    // reads as 0.
    if (table > 0 && table < 100) {
        field[0] = table < 10 ? ' ' : char('0' + table / 10);
        field[1] = char('0' + table % 10);
    } else if (table > 0) {
        const std::string digits = rightAlign(table, 2);
        std::memcpy(field, digits.data(), 2);
    }
}

std::string makeReserveLine(std::string_view name)
{
    return fitText(name, kNameWidth);
}

std::string makeMealLine(std::string_view name, int count)
{
    // 20 characters of name, a blank and 4 of count put the count at column 21, where mealCount
    // looks for it.
    return fitText(name, kMealWidth) + " " + rightAlign(count, 4);
}

} // namespace corv
