#include "listfile/ListFileReader.h"

#include "listfile/ListFileFormat.h"
#include "model/Lines.h"

#include <istream>

namespace corv {

namespace {

int wordAt(std::string_view bytes, size_t offset)
{
    const auto lo = static_cast<unsigned char>(bytes[offset]);
    const auto hi = static_cast<unsigned char>(bytes[offset + 1]);
    return static_cast<int16_t>(uint16_t(lo | (hi << 8)));
}

// Reads `count` records of `width` bytes each, kept exactly as stored.
void readRecords(std::string_view bytes, size_t &offset, int count, size_t width, LineList &lines)
{
    for (int i = 0; i < count; ++i) {
        lines.push_back(bytes.substr(offset, width));
        offset += width;
    }
}

} // namespace

bool ListFileReader::hasSignature(std::string_view bytes)
{
    return bytes.substr(0, listfile::kSignatureSize) == listfile::kSignature;
}

bool ListFileReader::fail(std::string reason)
{
    state_ = ListState{};
    repaired_ = false;
    error_ = std::move(reason);
    return false;
}

bool ListFileReader::read(std::string_view bytes)
{
    using namespace listfile;
    if (!hasSignature(bytes))
        return fail("The file does not begin with the list-file signature.");
    if (bytes.size() < kRecordsOffset)
        return fail("The file ends inside its header or table index.");

    const int guestCount = wordAt(bytes, kGuestCountOffset);
    const int reserveCount = wordAt(bytes, kReserveCountOffset);
    const int mealCount = wordAt(bytes, kMealCountOffset);
    // A negative count would make the records that follow read as the wrong kind.
    if (guestCount < 0 || reserveCount < 0 || mealCount < 0)
        return fail("The file claims a negative number of guests, reserve names or meals.");
    if (reserveCount > kMaxReserves)
        return fail("The file claims more than 100 reserve names.");
    if (mealCount > kMaxMeals)
        return fail("The file claims more than 10 meals.");

    const size_t needed = kRecordsOffset + kGuestRecordSize * size_t(guestCount) +
                          kReserveRecordSize * size_t(reserveCount) + kMealRecordSize * size_t(mealCount);
    if (bytes.size() < needed)
        return fail("The file is shorter than its counts of guests, reserve names and meals imply.");
    // Bytes past the last meal mean the counts do not describe this file.
    if (bytes.size() > needed)
        return fail("The file is longer than its counts of guests, reserve names and meals imply.");

    ListState s;
    s.guestCount = guestCount;
    s.guestsWithoutTable = wordAt(bytes, kWithoutTableOffset);
    s.guestsWithoutMeal = wordAt(bytes, kWithoutMealOffset);
    s.guestsWithMeal = wordAt(bytes, kWithMealOffset);
    s.tablesInUse = wordAt(bytes, kTablesInUseOffset);
    s.listHeading = trimmed(bytes.substr(kHeadingOffset, kHeadingWidth));
    // The reserved block is skipped whatever it holds.

    size_t offset = kTableIndexOffset;
    for (TableRecord &rec : s.tableIndex) {
        for (auto &word : rec) {
            word = int16_t(wordAt(bytes, offset));
            offset += 2;
        }
    }

    readRecords(bytes, offset, guestCount, kGuestRecordSize, s.guests);
    readRecords(bytes, offset, reserveCount, kReserveRecordSize, s.reserves);
    readRecords(bytes, offset, mealCount, kMealRecordSize, s.meals);

    repaired_ = !derivedDataConsistent(s);
    if (repaired_) {
        rebuildDerived(s);
        // Clearing a bad table field can move a line out of order; a second pass settles it.
        if (!derivedDataConsistent(s))
            rebuildDerived(s);
        if (!derivedDataConsistent(s))
            return fail("The file's lists cannot be made consistent.");
    }
    state_ = std::move(s);
    error_.clear();
    return true;
}

bool ListFileReader::read(std::istream &in)
{
    // One byte past the largest possible file shows that a file is too long.
    std::string bytes(listfile::kMaxFileSize + 1, '\0');
    in.read(bytes.data(), std::streamsize(bytes.size()));
    if (in.bad())
        return fail("The file could not be read.");
    bytes.resize(size_t(in.gcount()));
    return read(std::string_view(bytes));
}

} // namespace corv
