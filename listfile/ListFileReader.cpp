/*
 * Turns the bytes of a list file into a ListState, or into a reason for refusing them. Buffers and
 * streams are wrapped as sources, so all input takes the same path: a fixed block holding header
 * and table index, then as many records as the header's counts announce, then a probe for surplus
 * bytes. The result is built in a local state, its derived data are checked against the lines and
 * rebuilt if needed, and it reaches the member only when everything has passed.
 */
#include "listfile/ListFileReader.h"

#include "listfile/ListFileFormat.h"
#include "model/Lines.h"

#include <algorithm>
#include <istream>

namespace corv {

namespace {

// Reads a signed 16-bit word, low byte first: 2C 01 gives 300 and FF FF gives -1. The casts to
// unsigned char keep a byte of 80 or more from spreading its sign into the high half. Both bytes
// must lie inside the view, as nothing is checked here.
int wordAt(std::string_view bytes, size_t offset)
{
    const auto lo = static_cast<unsigned char>(bytes[offset]);
    const auto hi = static_cast<unsigned char>(bytes[offset + 1]);
    return static_cast<int16_t>(uint16_t(lo | (hi << 8)));
}

// As many of n bytes as the source has.
size_t takeAll(ListFileReader::Source &source, char *out, size_t n)
{
    size_t got = 0;
    // A source may return less than was asked, so a short block does not mean the end; only 0 or a
    // failure stops the loop. A total below n leaves the caller to ask failed() which of the two
    // it was.
    while (got < n && !source.failed()) {
        const size_t k = source.take(out + got, n - got);
        if (k == 0)
            break;
        got += k;
    }
    return got;
}

// Reads `count` records of `width` bytes each, kept exactly as stored, a block
// at a time. False when the source ends first.
bool readRecords(ListFileReader::Source &source, int count, size_t width, LineList &lines)
{
    // The count comes from a 16-bit word, so even a false one reserves at most 32767 * 58 bytes,
    // about 1.9 MB, for guests.
    lines.reserve(size_t(count), size_t(count) * width);
    constexpr size_t kBlockRecords = 1024;
    std::string block(kBlockRecords * width, '\0');
    for (int done = 0; done < count;) {
        // 2500 records are read as 1024, 1024 and 452. The buffer keeps its full size, so the last
        // round must stop at its own record count or it would add stale lines from the round
        // before.
        const size_t records = std::min(kBlockRecords, size_t(count - done));
        if (takeAll(source, block.data(), records * width) != records * width)
            return false;
        for (size_t r = 0; r < records; ++r)
            lines.push_back(std::string_view(block).substr(r * width, width));
        done += int(records);
    }
    return true;
}

class MemorySource : public ListFileReader::Source {
public:
    explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
    size_t take(char *out, size_t n) override
    {
        // At the end of the bytes n becomes 0, which is the end signal takeAll expects.
        n = std::min(n, bytes_.size());
        std::copy(bytes_.begin(), bytes_.begin() + long(n), out);
        bytes_.remove_prefix(n);
        return n;
    }

private:
    std::string_view bytes_;
};

class StreamSource : public ListFileReader::Source {
public:
    explicit StreamSource(std::istream &in) : in_(in) {}
    size_t take(char *out, size_t n) override
    {
        in_.read(out, std::streamsize(n));
        // A short read sets the stream's fail and end bits too, so the byte count tells how much
        // arrived and failed() looks at bad() alone.
        return size_t(in_.gcount());
    }
    bool failed() const override { return in_.bad(); }

private:
    std::istream &in_;
};

} // namespace

bool ListFileReader::hasSignature(std::string_view bytes)
{
    // Input shorter than the signature simply compares unequal, as substr cuts to what is there.
    return bytes.substr(0, listfile::kSignatureSize) == listfile::kSignature;
}

bool ListFileReader::fail(std::string reason)
{
    // Drops the result of an earlier successful read, so a refused file never leaves an old list
    // behind.
    state_ = ListState{};
    repaired_ = false;
    error_ = std::move(reason);
    return false;
}

bool ListFileReader::read(std::string_view bytes)
{
    MemorySource source(bytes);
    return read(source);
}

bool ListFileReader::read(std::istream &in)
{
    StreamSource source(in);
    return read(source);
}

bool ListFileReader::read(Source &source)
{
    using namespace listfile;
    std::string head(kRecordsOffset, '\0');
    // Shrunk to what really arrived, so the size check below sees the true length. That check must
    // pass before wordAt touches the fixed offsets.
    head.resize(takeAll(source, head.data(), head.size()));
    const std::string_view bytes(head);
    if (source.failed())
        return fail("The file could not be read.");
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

    ListState s;
    s.guestCount = guestCount;
    // The counters and the table index are taken as stored and not trusted yet; the consistency
    // check after the records decides whether they stand.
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

    // Records carry no marks of their own, so the three kinds must be read in file order, and the
    // first short one stops the rest.
    const bool whole = readRecords(source, guestCount, kGuestRecordSize, s.guests) &&
                       readRecords(source, reserveCount, kReserveRecordSize, s.reserves) &&
                       readRecords(source, mealCount, kMealRecordSize, s.meals);
    if (source.failed())
        return fail("The file could not be read.");
    if (!whole)
        return fail("The file is shorter than its counts of guests, reserve names and meals imply.");
    // Bytes past the last meal mean the counts do not describe this file.
    char past;
    if (takeAll(source, &past, 1) != 0)
        return fail("The file is longer than its counts of guests, reserve names and meals imply.");
    // The probe also gets 0 bytes on a read error, so the end of the file counts only once failure
    // is ruled out.
    if (source.failed())
        return fail("The file could not be read.");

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
    // Clears the reason left by an earlier refused file when the same reader is used again.
    error_.clear();
    return true;
}

} // namespace corv
