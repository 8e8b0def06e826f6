// The comparison keys of the names an import has seen, in one flat table: one
// lookup per row without building a string for each key.
#pragma once

#include <array>
#include <cstdint>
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
        std::string text;
        uint32_t hash = 0;
    };
    static void makeKey(std::string_view text, Key &out);
    // What a key keeps of a character, folded; 0: dropped. For a key made along
    // with other work on the same characters, then hashed with hashKey().
    static char keyChar(char c) { return kFold[uint8_t(c)]; }
    static void hashKey(Key &key) { key.hash = hashText(key.text); }
    // The hash a key gets, for any text.
    static uint32_t hashText(std::string_view text);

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
