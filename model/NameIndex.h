// How many lines hold each name's comparison key, kept by a hash of the key:
// whether a name is new is known at once, without a walk through the list. Two
// keys can share a hash, so a count says "may hold", never a position.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace corv {

class LineList;

class NameIndex {
public:
    // The key of a line is that of its first `width` characters.
    explicit NameIndex(int width) : width_(width) {}

    void add(std::string_view line);
    void remove(std::string_view line);
    void clear();
    void rebuild(const LineList &lines);
    // Lines whose key may be that of `name` (a hash shared with other keys counts
    // their lines too); 0 means no line holds it.
    int count(std::string_view name) const;

private:
    uint64_t hashOf(std::string_view text) const;
    size_t find(uint64_t tag) const;
    void grow();

    // Each entry: the hash's top 48 bits (never all zero) and a 16-bit count; 0 is free.
    std::vector<uint64_t> entries_;
    size_t used_ = 0;
    int width_;
};

} // namespace corv
