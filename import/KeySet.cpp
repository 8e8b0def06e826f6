#include "import/KeySet.h"

#include <array>
#include <cstring>
#include <stdexcept>

namespace corv {

namespace {

uint64_t load8(const char *p)
{
    uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

uint64_t load4(const char *p)
{
    uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}

// One wide multiply folds two words together.
uint64_t mix(uint64_t a, uint64_t b)
{
    const unsigned __int128 r = static_cast<unsigned __int128>(a) * b;
    return uint64_t(r) ^ uint64_t(r >> 64);
}

} // namespace

uint32_t KeySet::hashText(std::string_view text)
{
    // Short texts (most keys and meals) are read as two overlapping words, with
    // no loop over their characters.
    constexpr uint64_t kSeed = 0x9e3779b97f4a7c15ull;
    constexpr uint64_t kOdd = 0xff51afd7ed558ccdull;
    const char *p = text.data();
    const size_t n = text.size();
    uint64_t a = 0;
    uint64_t b = 0;
    if (n >= 8) {
        uint64_t h = kSeed;
        for (size_t i = 0; i + 8 < n; i += 8)
            h = mix(h ^ load8(p + i), kOdd);
        a = load8(p + n - 8);
        b = h;
    } else if (n >= 4) {
        a = load4(p);
        b = load4(p + n - 4);
    } else if (n > 0) {
        a = uint64_t(uint8_t(p[0])) << 16 | uint64_t(uint8_t(p[n >> 1])) << 8 | uint8_t(p[n - 1]);
    }
    return uint32_t(mix(a ^ kOdd, b ^ kSeed ^ n));
}

void KeySet::makeKey(std::string_view text, Key &key)
{
    // The same characters comparisonKey keeps, folded the same way. A branch,
    // not a computed step: names drop few characters, so it is well guessed and
    // each store need not wait for the one before.
    std::string &out = key.text;
    out.resize(text.size());
    char *to = out.data();
    for (char c : text) {
        const char folded = kFold[uint8_t(c)];
        if (folded)
            *to++ = folded;
    }
    out.resize(size_t(to - out.data()));
    key.hash = hashText(out);
}

void KeySet::reserve(size_t expected)
{
    entries_.reserve(expected);
    keys_.reserve(expected * 16);
    size_t n = 16;
    while (n < expected * 2)
        n *= 2;
    if (n > slots_.size()) {
        slots_.assign(n, 0);
        const size_t mask = n - 1;
        for (size_t i = 0; i < entries_.size(); ++i) {
            size_t at = entries_[i].hash & mask;
            while (slots_[at])
                at = (at + 1) & mask;
            slots_[at] = slotOf(entries_[i].hash, i);
        }
    }
}

size_t KeySet::find(std::string_view key, uint32_t hash) const
{
    const size_t mask = slots_.size() - 1;
    const uint32_t tag = hash & kTagMask;
    for (size_t s = hash & mask;; s = (s + 1) & mask) {
        const uint32_t slot = slots_[s];
        if (!slot)
            return s;
        if ((slot & kTagMask) != tag)
            continue;
        const Entry &entry = entries_[(slot & kEntryMask) - 1];
        if (entry.hash == hash && std::string_view(keys_).substr(entry.offset, entry.size) == key)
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
    insertNew(key);
}

bool KeySet::insertNew(const Key &key)
{
    if ((entries_.size() + 1) * 2 > slots_.size())
        grow();
    const size_t s = find(key.text, key.hash);
    if (slots_[s])
        return false;
    if (entries_.size() >= kEntryMask)
        throw std::length_error("KeySet holds at most 16777214 keys");
    entries_.push_back(Entry{uint32_t(keys_.size()), uint32_t(key.text.size()), key.hash});
    keys_ += key.text;
    slots_[s] = slotOf(key.hash, entries_.size() - 1);
    return true;
}

void KeySet::insertKeyOf(std::string_view text)
{
    makeKey(text, scratch_);
    insert(scratch_);
}

} // namespace corv
