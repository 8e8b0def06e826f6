// The comparison keys of the names an import has seen, in one flat table: one
// lookup per row without building a string for each key.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace corv {

class KeySet {
public:
    // Room for `expected` keys before the table grows.
    void reserve(size_t expected);

    // A text's comparison key (comparisonKey's rules) with its hash, made once
    // for both the lookup and the insertion.
    struct Key {
        std::string_view text() const { return std::string_view(room.data(), size); }
        // The key's bytes, zeros after them up to the next word of eight, and
        // more room: its length only grows, so making a key clears nothing.
        std::string room;
        size_t size = 0;
        uint32_t hash = 0;
    };
    static void makeKey(std::string_view text, Key &out);

    // Makes a key character by character, along with other work on the same
    // characters. Whole words of the key are kept in a register, written once
    // and hashed as they fill, so the hash never reads back bytes just written.
    class KeyBuilder {
    public:
        // For a key of a text of at most `size` characters.
        KeyBuilder(Key &key, size_t size) : key_(key)
        {
            const size_t words = (size + 7) / 8 * 8;
            if (key.room.size() < words)
                key.room.resize(std::max(words, kRoom));
            to_ = key.room.data();
        }
        void add(char c)
        {
            // A branch, not a computed step: names drop few characters.
            const char kept = kFold[uint8_t(c)];
            if (!kept)
                return;
            word_ |= uint64_t(uint8_t(kept)) << shift_;
            shift_ += 8;
            ++size_;
            if (shift_ == 64)
                flush();
        }
        void finish()
        {
            if (shift_)
                flush();
            key_.size = size_;
            key_.hash = finalHash(hash_, size_);
        }

    private:
        void flush()
        {
            std::memcpy(to_, &word_, 8);
            to_ += 8;
            hash_ = mix(hash_ ^ word_, kOdd);
            word_ = 0;
            shift_ = 0;
        }
        Key &key_;
        char *to_;
        uint64_t word_ = 0;
        unsigned shift_ = 0;
        size_t size_ = 0;
        uint64_t hash_ = kSeed;
    };

    // The hash a key gets, for any text: its bytes in words of eight, the last
    // filled with zeros, each folded in with one wide multiply.
    static uint32_t hashText(std::string_view text);
    // Room a key is given at first: enough for any name's key.
    static constexpr size_t kRoom = 64;

    // Brings the key's first slot into the cache ahead of a lookup.
    void prefetch(const Key &key) const
    {
        if (!slots_.empty())
            __builtin_prefetch(&slots_[key.hash & (slots_.size() - 1)]);
    }
    bool contains(const Key &key) const;
    void insert(const Key &key);
    // Inserts the key unless it is there; true when it was new. One lookup
    // where contains() and insert() take two.
    bool insertNew(const Key &key);
    void insertKeyOf(std::string_view text);

    size_t size() const { return entries_.size(); }

private:
    static constexpr uint64_t kSeed = 0x9e3779b97f4a7c15ull;
    static constexpr uint64_t kOdd = 0xff51afd7ed558ccdull;
    static uint64_t mix(uint64_t a, uint64_t b)
    {
        const unsigned __int128 r = static_cast<unsigned __int128>(a) * b;
        return uint64_t(r) ^ uint64_t(r >> 64);
    }
    static uint32_t finalHash(uint64_t h, size_t size) { return uint32_t(mix(h ^ size, kSeed)); }

    // What comparisonKey keeps of each character, folded as it folds it; 0: dropped.
    static constexpr std::array<char, 256> kFold = [] {
        std::array<char, 256> fold{};
        for (int c = 'a'; c <= 'z'; ++c)
            fold[size_t(c)] = char(c - 'a' + 'A');
        for (int c = 'A'; c <= 'Z'; ++c)
            fold[size_t(c)] = char(c);
        for (int c = '0'; c <= '9'; ++c)
            fold[size_t(c)] = char(c);
        return fold;
    }();

    struct Entry {
        uint32_t offset; // into keys_
        uint32_t size;
        uint32_t hash;
    };

    // A slot holds a few bits of the hash above the entry + 1 (0: empty), in four
    // bytes: the table of a full guest list stays small enough for the cache.
    static constexpr uint32_t kEntryMask = 0x00ffffff;
    static constexpr uint32_t kTagMask = ~kEntryMask;
    static uint32_t slotOf(uint32_t hash, size_t entry) { return (hash & kTagMask) | uint32_t(entry + 1); }

    // The slot holding the key, or the empty slot where it would go.
    size_t find(std::string_view key, uint32_t hash) const;
    void grow();

    std::string keys_; // every key, one after another
    std::vector<Entry> entries_;
    std::vector<uint32_t> slots_; // a power of two long
    Key scratch_;
};

} // namespace corv
