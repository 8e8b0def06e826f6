#include "import/KeySet.h"

namespace corv {

void KeySet::makeKey(std::string_view text, Key &key)
{
    // The same characters comparisonKey keeps, folded the same way.
    std::string &out = key.text;
    out.resize(text.size());
    char *to = out.data();
    uint32_t h = 2166136261u; // FNV-1a
    for (char c : text) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            *to++ = c;
            h = (h ^ uint8_t(c)) * 16777619u;
        }
    }
    out.resize(size_t(to - out.data()));
    key.hash = h;
}

void KeySet::reserve(size_t expected)
{
    entries_.reserve(expected);
    keys_.reserve(expected * 16);
    size_t n = 16;
    while (n < expected * 2)
        n *= 2;
    if (n > slots_.size()) {
        std::vector<uint64_t> old(n, 0);
        old.swap(slots_);
        for (const uint64_t slot : old) {
            if (slot)
                slots_[find({}, uint32_t(slot >> 32), true)] = slot;
        }
    }
}

size_t KeySet::find(std::string_view key, uint32_t hash, bool emptyOnly) const
{
    const size_t mask = slots_.size() - 1;
    for (size_t s = hash & mask;; s = (s + 1) & mask) {
        const uint64_t slot = slots_[s];
        if (!slot)
            return s;
        if (emptyOnly || uint32_t(slot >> 32) != hash)
            continue;
        const Entry &entry = entries_[uint32_t(slot) - 1];
        if (std::string_view(keys_).substr(entry.offset, entry.size) == key)
            return s;
    }
}

void KeySet::grow()
{
    reserve(slots_.empty() ? 8 : slots_.size());
}

bool KeySet::contains(const Key &key) const
{
    return !entries_.empty() && slots_[find(key.text, key.hash)] != 0;
}

void KeySet::insert(const Key &key)
{
    if ((entries_.size() + 1) * 2 > slots_.size())
        grow();
    const size_t s = find(key.text, key.hash);
    if (slots_[s])
        return;
    entries_.push_back(Entry{uint32_t(keys_.size()), uint32_t(key.text.size())});
    keys_ += key.text;
    slots_[s] = uint64_t(key.hash) << 32 | uint32_t(entries_.size());
}

void KeySet::insertKeyOf(std::string_view text)
{
    makeKey(text, scratch_);
    insert(scratch_);
}

} // namespace corv
