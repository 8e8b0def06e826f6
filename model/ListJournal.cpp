/*
 * Records changes to the lists as one compact string of bytes and turns them back into Change
 * records. Each recording method appends an op byte and then its values; nothing in the bytes
 * tells one value from the next, so changes() has to read them in exactly the order they were
 * written. The inserted lines of a splice are not in the bytes but in kept_, found by a number the
 * splice records. close() comes last and puts the name behind the final change, where changes()
 * stops.
 */
#include "model/ListJournal.h"

namespace corv {

void ListJournal::op(Op o)
{
    bytes_.push_back(char(o));
}

// Numbers are small (positions, tables, slots): zig-zag varints keep most in one
// or two bytes, negative leftovers in the index included.
void ListJournal::number(int value)
{
    // The sign moves to the lowest bit: 3 becomes 6 and -1 becomes 1. Values from -64 to 63 take
    // one byte; 64 becomes 128 and takes two, 0x80 and 0x01.
    auto z = uint32_t((uint32_t(value) << 1) ^ uint32_t(value >> 31));
    // Made aside and appended at once: a long step writes many numbers.
    char bytes[5];
    // Five bytes are enough for 32 bits at seven to a byte.
    size_t n = 0;
    while (z >= 0x80) {
        bytes[n++] = char((z & 0x7f) | 0x80);
        z >>= 7;
    }
    bytes[n++] = char(z);
    bytes_.append(bytes, n);
}

void ListJournal::text(std::string_view t)
{
    // The length goes first, so the text needs no end mark and may hold any byte.
    number(int(t.size()));
    bytes_.append(t);
}

void ListJournal::insertLine(ListKind kind, int position, std::string_view t)
{
    op(Op::InsertLine);
    number(int(kind));
    number(position);
    text(t);
}

void ListJournal::eraseLine(ListKind kind, int position, std::string_view t)
{
    op(Op::EraseLine);
    number(int(kind));
    number(position);
    text(t);
}

void ListJournal::setLine(ListKind kind, int position, std::string_view oldText, std::string_view newText)
{
    op(Op::SetLine);
    number(int(kind));
    number(position);
    text(oldText);
    text(newText);
}

void ListJournal::shiftUp(int from)
{
    op(Op::ShiftUp);
    number(from);
}

void ListJournal::shiftDown(int from, const std::vector<std::pair<int, int>> &heldFrom)
{
    op(Op::ShiftDown);
    number(from);
    // The count goes before the pairs, as the reader has no other way to tell where they end.
    number(int(heldFrom.size()));
    for (auto [t, j] : heldFrom) {
        number(t);
        number(j);
    }
}

void ListJournal::tableInsert(int table, int slot, int value, int oldPastCount)
{
    op(Op::TableInsert);
    number(table);
    number(slot);
    number(value);
    number(oldPastCount);
}

// In the Change read back, b is the old count and c the slot, whereas tableInsert's slot comes
// back as b and its value as c.
void ListJournal::tableErase(int table, int oldCount, int slot, int value, bool moved)
{
    op(Op::TableErase);
    number(table);
    number(oldCount);
    number(slot);
    number(value);
    number(moved ? 1 : 0);
}

void ListJournal::remap(int from, int to)
{
    op(Op::Remap);
    number(from);
    number(to);
}

void ListJournal::heading(std::string_view oldText, std::string_view newText)
{
    op(Op::Heading);
    text(oldText);
    text(newText);
}

void ListJournal::close(std::string_view name)
{
    // Cut so that its size fits the 16 bits of nameSize_. The name is found by counting back from
    // the end of bytes_, so nothing may be recorded after this, and a second call would leave the
    // first name to be read as changes.
    name = name.substr(0, 0xffff);
    bytes_.append(name);
    nameSize_ = uint16_t(name.size());
    bytes_.shrink_to_fit();
}

std::string_view ListJournal::name() const
{
    return std::string_view(bytes_).substr(bytes_.size() - nameSize_);
}

void ListJournal::splice(ListKind kind, const std::vector<std::pair<int, std::string_view>> &erased,
                         const std::vector<int> &inserted)
{
    op(Op::Splice);
    number(int(kind));
    if (!kept_)
        kept_ = std::make_unique<Kept>();
    // The size before the new entry is added is that entry's index, 0 for the first splice. The
    // entry starts as an empty list, with the number of lines due to it in counts.
    number(int(kept_->texts.size()));
    kept_->texts.emplace_back();
    kept_->counts.push_back(inserted.size());
    number(int(erased.size()));
    for (const auto &[position, t] : erased) {
        number(position);
        text(t);
    }
    // Inserted places go as runs, each its gap from the last run and its length:
    // lines brought in together mostly stand together.
    number(int(inserted.size()));
    // Places 3, 4, 5, 9 are written as the count 4, then gap 3 and length 3, then gap 3 and length
    // 1, since the second gap is taken from 6, the place after the first run.
    int next = 0;
    for (size_t i = 0; i < inserted.size();) {
        size_t end = i + 1;
        while (end < inserted.size() && inserted[end] == inserted[end - 1] + 1)
            ++end;
        number(inserted[i] - next);
        number(int(end - i));
        next = inserted[end - 1] + 1;
        i = end;
    }
}

size_t ListJournal::byteSize() const
{
    // Counted by capacity, not size, so the shrink in close() shows here.
    size_t bytes = bytes_.capacity();
    if (kept_) {
        for (const LineList &k : kept_->texts) {
            for (std::string_view t : k)
                bytes += t.size() + 16;
        }
    }
    return bytes;
}

void ListJournal::table(int t, const TableRecord &oldRecord, const TableRecord &newRecord)
{
    op(Op::Table);
    number(t);
    // No count is written: both records have the fixed length of TableRecord, and changes() loops
    // over the same type, old record first.
    for (int16_t word : oldRecord)
        number(word);
    for (int16_t word : newRecord)
        number(word);
}

void ListJournal::mealFields(const std::vector<int> &positions, std::string_view oldField, std::string_view newField)
{
    op(Op::MealFields);
    text(oldField);
    text(newField);
    number(int(positions.size()));
    int last = 0;
    // Positions 5, 8, 20 are written as 5, 3, 12, and changes() adds them up again.
    for (int p : positions) { // ascending: the gaps are small
        number(p - last);
        last = p;
    }
}

std::vector<ListJournal::Change> ListJournal::changes() const
{
    std::vector<Change> out;
    // The name has no op byte, so it must be kept out of the loop below.
    const size_t end = bytes_.size() - nameSize_;
    size_t at = 0;
    auto readNumber = [&] {
        uint32_t z = 0;
        for (int shift = 0; at < end; shift += 7) {
            const auto byte = uint8_t(bytes_[at++]);
            z |= uint32_t(byte & 0x7f) << shift;
            if (!(byte & 0x80))
                break;
        }
        // Undoes the zig-zag: the second part is 0 for an even z and all ones for an odd one, so 6
        // gives 3 and 5 gives -3.
        return int((z >> 1) ^ (~(z & 1) + 1));
    };
    auto readText = [&] {
        const auto size = size_t(readNumber());
        std::string_view t(bytes_.data() + at, size);
        at += size;
        return t;
    };
    // Each pass takes one change. A case must read every value its recording method wrote, or the
    // next value would be taken for an op.
    while (at < end) {
        Change c;
        c.op = Op(uint8_t(bytes_[at++]));
        switch (c.op) {
        case Op::InsertLine:
        case Op::EraseLine:
            c.kind = ListKind(readNumber());
            c.a = readNumber();
            (c.op == Op::InsertLine ? c.newText : c.oldText) = readText();
            break;
        case Op::SetLine:
            c.kind = ListKind(readNumber());
            c.a = readNumber();
            c.oldText = readText();
            c.newText = readText();
            break;
        case Op::ShiftUp:
            c.a = readNumber();
            break;
        case Op::ShiftDown: {
            c.a = readNumber();
            const int n = readNumber();
            for (int i = 0; i < n; ++i) {
                // Read in a statement of its own, because the order in which two arguments of one
                // call are evaluated is not fixed.
                const int t = readNumber();
                c.heldFrom.emplace_back(t, readNumber());
            }
            break;
        }
        case Op::TableInsert:
            c.a = readNumber();
            c.b = readNumber();
            c.c = readNumber();
            c.d = readNumber();
            break;
        case Op::TableErase:
            c.a = readNumber();
            c.b = readNumber();
            c.c = readNumber();
            c.d = readNumber();
            c.moved = readNumber() != 0;
            break;
        case Op::Remap:
            c.a = readNumber();
            c.b = readNumber();
            break;
        case Op::Heading:
            c.oldText = readText();
            c.newText = readText();
            break;
        case Op::Splice: {
            c.kind = ListKind(readNumber());
            c.kept = readNumber();
            // Without kept lines the places are still given, each with an empty text.
            const bool kept = insertedKept(c.kept);
            const int erased = readNumber();
            c.erased.reserve(size_t(erased));
            for (int i = 0; i < erased; ++i) {
                const int position = readNumber();
                c.erased.emplace_back(position, readText());
            }
            const int inserted = readNumber();
            c.inserted.reserve(size_t(inserted));
            int next = 0;
            while (int(c.inserted.size()) < inserted) {
                const int first = next + readNumber();
                const int length = readNumber();
                // A run that adds nothing would keep this loop from ever reaching its count.
                if (length <= 0)
                    break;
                for (int k = 0; k < length; ++k) {
                    const size_t i = c.inserted.size();
                    // Kept lines stand in the order of the inserted places, so the running index i
                    // joins each place to its line, across runs as well.
                    c.inserted.emplace_back(first + k, kept ? kept_->texts[size_t(c.kept)][i] : std::string_view());
                }
                next = first + length;
            }
            break;
        }
        case Op::MealFields: {
            c.oldText = readText();
            c.newText = readText();
            const int n = readNumber();
            c.positions.reserve(size_t(n));
            int last = 0;
            for (int i = 0; i < n; ++i)
                c.positions.push_back(last += readNumber());
            break;
        }
        case Op::Table:
            c.a = readNumber();
            for (auto &word : c.oldRecord)
                word = int16_t(readNumber());
            for (auto &word : c.newRecord)
                word = int16_t(readNumber());
            break;
        }
        out.push_back(std::move(c));
    }
    return out;
}

} // namespace corv
