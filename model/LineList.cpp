/*
 * Keeps a list's lines as handles: order_ gives the slot of each position, and the slot gives the
 * block, offset, room and length of its text. New text goes to the end of the last block, unless a
 * slot left by an erased line has room for it. Blocks are neither moved nor resized, so adding a
 * line leaves the text of the others where it is. Room that a line outgrows is not used again;
 * clear() frees it, and a copy leaves it behind.
 */
#include "model/LineList.h"

#include <algorithm>
#include <cstring>

namespace corv {

LineList::LineList(std::initializer_list<std::string_view> lines)
{
    size_t characters = 0;
    for (std::string_view l : lines)
        characters += l.size();
    reserve(lines.size(), characters);
    for (std::string_view l : lines)
        push_back(l);
}

LineList::LineList(const std::vector<std::string> &lines)
{
    size_t characters = 0;
    for (const std::string &l : lines)
        characters += l.size();
    reserve(lines.size(), characters);
    for (const std::string &l : lines)
        push_back(l);
}

LineList::LineList(const LineList &other)
{
    *this = other;
}

LineList &LineList::operator=(const LineList &other)
{
    if (this == &other)
        return *this;
    // A copy holds the lines only, packed in their order.
    LineList copy;
    size_t characters = 0;
    for (std::string_view l : other)
        characters += l.size();
    copy.reserve(other.size(), characters);
    for (std::string_view l : other)
        copy.push_back(l);
    return *this = std::move(copy);
}

void LineList::reserve(size_t lines, size_t characters)
{
    slots_.reserve(lines);
    order_.reserve(lines);
    // Text of a known size goes into one block of just that size.
    if (characters > kBlock && lastSize_ - lastUsed_ < characters) {
        // Whatever was unused in the former last block is given up, since allocate looks at the
        // last block only.
        blocks_.push_back(std::unique_ptr<char[]>(new char[characters]));
        lastSize_ = characters;
        lastUsed_ = 0;
    }
}

void LineList::newBlock(size_t length)
{
    const size_t size = std::max(kBlock, length);
    blocks_.push_back(std::unique_ptr<char[]>(new char[size]));
    lastSize_ = size;
    lastUsed_ = 0;
}

uint32_t LineList::emptySlot(size_t length)
{
    uint32_t slot;
    // The slot freed last is taken first. If its room is too small, say 20 for a line of 25, it
    // gets new room and the old is abandoned.
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
        if (slots_[slot].room < length)
            slots_[slot] = allocate(length);
    } else {
        slot = uint32_t(slots_.size());
        slots_.push_back(allocate(length));
    }
    slots_[slot].length = uint16_t(length);
    return slot;
}

uint32_t LineList::newSlot(std::string_view line)
{
    // Cut before a slot is made, because room and length are 16-bit fields.
    line = line.substr(0, std::min(line.size(), kMaxLine));
    const uint32_t slot = emptySlot(line.size());
    // An empty line may have a slot with no block behind it, so place() must not be called for it.
    if (!line.empty())
        std::memmove(place(slot), line.data(), line.size());
    return slot;
}

char *LineList::appendSlow(size_t length)
{
    if (length > kMaxLine)
        return nullptr;
    const uint32_t slot = emptySlot(length);
    order_.push_back(slot);
    // An empty line has no place of its own.
    return slots_[slot].length ? place(slot) : nullptr;
}

void LineList::insert(size_t position, std::string_view line)
{
    const uint32_t slot = newSlot(line);
    order_.insert(order_.begin() + std::ptrdiff_t(position), slot);
}

void LineList::erase(const_iterator first, const_iterator last)
{
    const auto from = order_.begin() + first.position();
    const auto to = order_.begin() + last.position();
    // The slots keep their room for the next lines inserted.
    free_.insert(free_.end(), from, to);
    // Only now, as free_ has just been filled from these same handles.
    order_.erase(from, to);
    if (order_.empty())
        clear(); // a list emptied keeps no memory
}

void LineList::resize(size_t n)
{
    if (n < size())
        erase(begin() + std::ptrdiff_t(n), end());
    while (size() < n)
        push_back({});
}

void LineList::assign(size_t n, std::string_view line)
{
    // Frees the blocks first, so `line` must not be a view of this list's own text.
    clear();
    reserve(n, n * line.size());
    for (size_t i = 0; i < n; ++i)
        push_back(line);
}

void LineList::clear()
{
    blocks_.clear();
    // Equal values read as a full block, which sends the next allocate to newBlock rather than
    // into the emptied blocks_.
    lastUsed_ = lastSize_ = kBlock;
    slots_.clear();
    order_.clear();
    free_.clear();
}

void LineList::set(size_t position, std::string_view line)
{
    line = line.substr(0, std::min(line.size(), kMaxLine));
    const uint32_t slot = order_[position];
    if (slots_[slot].room < line.size()) {
        // The old text stays where it is until the line is written (a view of it
        // may be the new text).
        const Slot room = allocate(line.size());
        std::memcpy(blocks_[room.block].get() + room.offset, line.data(), line.size());
        slots_[slot] = room;
        return;
    }
    slots_[slot].length = uint16_t(line.size());
    if (!line.empty())
        std::memmove(place(slot), line.data(), line.size());
}

void LineList::overwrite(size_t position, size_t from, std::string_view text)
{
    const uint32_t slot = order_[position];
    // A text that would run past the line's end is dropped whole, and the length never changes:
    // two characters at 56 fit a line of 58, three do not.
    if (from + text.size() <= slots_[slot].length && !text.empty())
        std::memmove(place(slot) + from, text.data(), text.size());
}

void LineList::arrange(const std::vector<uint32_t> &from)
{
    std::vector<uint32_t> order(from.size());
    // With lines a, b, c and from = {2, 0, 1} the order becomes c, a, b. Only handles move, so
    // views of the lines stay valid.
    for (size_t k = 0; k < from.size(); ++k)
        order[k] = order_[from[k]];
    order_ = std::move(order);
}

std::vector<std::string> LineList::toVector() const
{
    std::vector<std::string> out;
    out.reserve(size());
    for (std::string_view l : *this)
        out.emplace_back(l);
    return out;
}

bool operator==(const LineList &a, const LineList &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

bool operator==(const LineList &a, const std::vector<std::string> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

} // namespace corv
