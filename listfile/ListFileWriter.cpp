/*
 * Turns a list into the fixed-width bytes of a list file. Limits are checked before the first byte
 * is put, then the parts are appended strictly in the order of the format's offsets, since nothing
 * seeks or patches afterwards. The stream version builds the complete bytes first, so a list that
 * is refused writes nothing to the stream.
 */
#include "listfile/ListFileWriter.h"

#include "listfile/ListFileFormat.h"
#include "model/Lines.h"

#include <algorithm>
#include <ostream>
#include <sstream>

namespace corv {

namespace {

void putWord(std::string &out, int value)
{
    // Low byte first, negatives in two's complement: 258 gives 02 01, and -2 gives FE FF.
    const auto word = static_cast<uint16_t>(static_cast<int16_t>(value));
    out.push_back(char(word & 0xff));
    out.push_back(char(word >> 8));
}

// As fitText, straight into the file's bytes: a full list has 32,767 lines to put.
void putText(std::string &out, std::string_view text, size_t width)
{
    const size_t n = std::min(text.size(), width);
    out.append(text.data(), n);
    out.append(width - n, ' ');
}

// Checked beforehand because putWord would wrap silently: 40000 would be stored as -25536.
bool fitsWord(int value)
{
    return value >= -32768 && value <= 32767;
}

} // namespace

std::string ListFileWriter::toBytes(const ListState &s)
{
    std::string out;
    toBytes(s, out);
    return out;
}

bool ListFileWriter::toBytes(const ListState &s, std::string &out)
{
    using namespace listfile;
    error_.clear();
    // Emptied before the checks, so a refused list leaves no bytes; the callers take an empty
    // result as the failure.
    out.clear();
    if (s.guests.size() > size_t(kMaxGuests)) {
        error_ = "The list has more guests than a list file can hold (" + std::to_string(kMaxGuests) + ").";
        return false;
    }
    if (s.reserves.size() > size_t(kMaxReserves) || s.meals.size() > size_t(kMaxMeals)) {
        error_ = "The list has more reserve names or meals than a list file can hold.";
        return false;
    }
    for (int counter : {s.guestsWithoutTable, s.guestsWithoutMeal, s.guestsWithMeal, s.tablesInUse}) {
        if (!fitsWord(counter)) {
            error_ = "A counter of the list is out of the range a list file can hold.";
            return false;
        }
    }

    out.reserve(kRecordsOffset + kGuestRecordSize * s.guests.size() + kReserveRecordSize * s.reserves.size() +
                kMealRecordSize * s.meals.size());
    // From here the order is the layout: 19 signature bytes and seven words of 2 end at 33, where
    // the heading starts.
    out += kSignature;
    putWord(out, int(s.guests.size()));
    putWord(out, int(s.reserves.size()));
    putWord(out, int(s.meals.size()));
    putWord(out, s.guestsWithoutTable);
    putWord(out, s.guestsWithoutMeal);
    putWord(out, s.guestsWithMeal);
    putWord(out, s.tablesInUse);
    putText(out, s.listHeading, kHeadingWidth);
    out.append(kReservedSize, '\0');

    // Positions past a table's count are leftovers of earlier edits; they are
    // written as 0 so the same list always gives the same bytes.
    for (const TableRecord &rec : s.tableIndex) {
        const int count = rec[0];
        putWord(out, count);
        for (int j = 1; j <= kTableCapacity; ++j)
            putWord(out, j <= count ? rec[size_t(j)] : 0);
    }

    for (const auto &line : s.guests)
        putText(out, line, kGuestRecordSize);
    for (const auto &line : s.reserves)
        putText(out, line, kReserveRecordSize);
    for (const auto &line : s.meals)
        putText(out, line, kMealRecordSize);
    return true;
}

bool ListFileWriter::write(std::ostream &out, const ListState &state)
{
    const std::string bytes = toBytes(state);
    // Bytes that were built hold at least the signature, so empty means refused, with error_
    // already set.
    if (bytes.empty())
        return false;
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // Flushed before the test, so that a failure to pass on buffered bytes is seen too.
    out.flush();
    if (!out) {
        error_ = "The list file could not be written completely.";
        return false;
    }
    return true;
}

} // namespace corv
