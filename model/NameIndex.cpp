#include "model/NameIndex.h"

#include "model/LineList.h"

#include <algorithm>
#include <functional>

namespace corv {

namespace {
constexpr uint64_t kCountMask = 0xffff;

uint64_t tagOf(uint64_t entry)
{
    return entry & ~kCountMask;
}
} // namespace

uint64_t NameIndex::hashOf(std::string_view text) const
{
    // The key: letters A-Z (folded) and digits, as comparisonKey makes it.
    char key[64];
    size_t n = 0;
    const size_t width = std::min(text.size(), size_t(width_));
    for (size_t i = 0; i < width && n < sizeof key; ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            key[n++] = c;
    }
    uint64_t h = std::hash<std::string_view>{}(std::string_view(key, n));
    // Mixed so the low bits that pick a slot depend on every bit of the hash.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return (h & ~kCountMask) ? (h & ~kCountMask) : (uint64_t(1) << 16);
}

size_t NameIndex::find(uint64_t tag) const
{
    const size_t mask = entries_.size() - 1;
    size_t i = size_t(tag >> 16) & mask;
    while (entries_[i] != 0 && tagOf(entries_[i]) != tag)
        i = (i + 1) & mask;
    return i;
}

void NameIndex::grow()
{
    std::vector<uint64_t> old = std::move(entries_);
    entries_.assign(old.empty() ? 64 : old.size() * 2, 0);
    for (uint64_t e : old) {
        if (e != 0)
            entries_[find(tagOf(e))] = e;
    }
}

void NameIndex::add(std::string_view line)
{
    // At most three quarters full, so a probe stays short.
    if ((used_ + 1) * 4 > entries_.size() * 3)
        grow();
    const uint64_t tag = hashOf(line);
    const size_t i = find(tag);
    if (entries_[i] == 0) {
        entries_[i] = tag;
        ++used_;
    }
    // A list holds at most 32,767 lines: a count never reaches 16 bits.
    if ((entries_[i] & kCountMask) < kCountMask)
        ++entries_[i];
}

void NameIndex::remove(std::string_view line)
{
    if (entries_.empty())
        return;
    size_t i = find(hashOf(line));
    if (entries_[i] == 0)
        return;
    if ((--entries_[i] & kCountMask) != 0)
        return;
    // The entry goes; later ones of its probe run move up so none is cut off.
    const size_t mask = entries_.size() - 1;
    entries_[i] = 0;
    --used_;
    for (size_t j = (i + 1) & mask; entries_[j] != 0; j = (j + 1) & mask) {
        const size_t home = size_t(entries_[j] >> 16) & mask;
        // Whether j's home lies cyclically in (i, j]: then it stays.
        const bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
        if (!stays) {
            entries_[i] = entries_[j];
            entries_[j] = 0;
            i = j;
        }
    }
}

void NameIndex::clear()
{
    entries_.clear();
    used_ = 0;
}

void NameIndex::rebuild(const LineList &lines)
{
    clear();
    size_t size = 64;
    while (size * 3 < lines.size() * 4 + 4)
        size *= 2;
    entries_.assign(size, 0);
    for (std::string_view line : lines)
        add(line);
}

int NameIndex::count(std::string_view name) const
{
    if (entries_.empty())
        return 0;
    return int(entries_[find(hashOf(name))] & kCountMask);
}

} // namespace corv
