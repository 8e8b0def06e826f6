/*
 * Keeps a set of keys by open addressing: keys_ holds their bytes end to end, entries_ says where
 * each one lies, and slots_ leads from a hash to an entry. A Key is made first and then handed to
 * a lookup or an insertion, which both go through find(). Insertion keeps at least half of the
 * slots empty, so a probe that finds nothing still comes to an end.
 */
#include "import/KeySet.h"

#include <array>
#include <cstring>
#include <stdexcept>

namespace corv {

uint32_t KeySet::hashText(std::string_view text)
{
    uint64_t h = kSeed;
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        h = mix(h ^ word, kOdd);
    }
    if (i < text.size()) {
        uint64_t word = 0;
        // The tail goes in lowest byte first with zeros above it, the way KeyBuilder::add() fills
        // its word.
        for (size_t k = i; k < text.size(); ++k)
            word |= uint64_t(uint8_t(text[k])) << (8 * (k - i));
        h = mix(h ^ word, kOdd);
    }
    return finalHash(h, text.size());
}

void KeySet::makeKey(std::string_view text, Key &key)
{
    KeyBuilder builder(key, text.size());
    for (char c : text)
        builder.add(c);
    builder.finish();
}

void KeySet::reserve(size_t expected)
{
    entries_.reserve(expected);
    keys_.reserve(expected * 16);
    size_t n = 16;
    while (n < expected * 2)
        n *= 2;
    // A key's place depends on the mask, so a longer table is filled anew, from the stored hashes
    // without reading the keys.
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
    // slots_ must not be empty here: contains() looks at entries_ first, and insertNew() grows
    // first.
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
    return !entries_.empty() && slots_[find(key.text(), key.hash)] != 0;
}

void KeySet::insert(const Key &key)
{
    insertNew(key);
}

bool KeySet::insertNew(const Key &key)
{
    // Growing comes before find(), whose result is an index into the present slots. With 16 slots
    // the ninth key gives 18 > 16 and doubles them to 32.
    if ((entries_.size() + 1) * 2 > slots_.size())
        grow();
    const std::string_view text = key.text();
    const size_t s = find(text, key.hash);
    if (slots_[s])
        return false;
    if (entries_.size() >= kEntryMask)
        throw std::length_error("KeySet holds at most 16777214 keys");
    entries_.push_back(Entry{uint32_t(keys_.size()), uint32_t(text.size()), key.hash});
    keys_ += text;
    slots_[s] = slotOf(key.hash, entries_.size() - 1);
    return true;
}

void KeySet::insertKeyOf(std::string_view text)
{
    makeKey(text, scratch_);
    insert(scratch_);
}

} // namespace corv
