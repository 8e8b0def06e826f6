// The lines of one list, in their order, packed into blocks of text. A line keeps
// its place in storage while lines before it come and go: inserting or erasing
// moves 4-byte handles, not text, so an edit costs about the same on a list of a
// thousand lines as on the longest; and a full list takes little more memory
// than its file. Lines are read as views, written with set().
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace corv {

class LineList {
public:
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using reference = const std::string_view;
        struct pointer {
            std::string_view line;
            const std::string_view *operator->() const { return &line; }
        };

        const_iterator() = default;
        const_iterator(const LineList *list, difference_type at) : list_(list), at_(at) {}

        const std::string_view operator*() const { return (*list_)[size_t(at_)]; }
        pointer operator->() const { return {**this}; }
        const std::string_view operator[](difference_type n) const { return (*list_)[size_t(at_ + n)]; }
        const_iterator &operator++() { return ++at_, *this; }
        const_iterator operator++(int) { return {list_, at_++}; }
        const_iterator &operator--() { return --at_, *this; }
        const_iterator operator--(int) { return {list_, at_--}; }
        const_iterator &operator+=(difference_type n) { return at_ += n, *this; }
        const_iterator &operator-=(difference_type n) { return at_ -= n, *this; }
        friend const_iterator operator+(const_iterator i, difference_type n) { return i += n; }
        friend const_iterator operator+(difference_type n, const_iterator i) { return i += n; }
        friend const_iterator operator-(const_iterator i, difference_type n) { return i -= n; }
        friend difference_type operator-(const const_iterator &a, const const_iterator &b) { return a.at_ - b.at_; }
        friend bool operator==(const const_iterator &a, const const_iterator &b) { return a.at_ == b.at_; }
        friend auto operator<=>(const const_iterator &a, const const_iterator &b) { return a.at_ <=> b.at_; }
        difference_type position() const { return at_; }

    private:
        const LineList *list_ = nullptr;
        difference_type at_ = 0;
    };
    using iterator = const_iterator;
    using value_type = std::string_view;
    using size_type = size_t;

    // A line holds at most this many characters (the lists' lines have at most 58).
    static constexpr size_t kMaxLine = 0x7fff;

    LineList() = default;
    LineList(std::initializer_list<std::string_view> lines);
    // Implicit, so a list can be written as the lines it holds.
    LineList(const std::vector<std::string> &lines);
    LineList(const LineList &other);
    LineList &operator=(const LineList &other);
    LineList(LineList &&) noexcept = default;
    LineList &operator=(LineList &&) noexcept = default;

    size_t size() const { return order_.size(); }
    bool empty() const { return order_.empty(); }
    // A view of a line: valid until that line is erased or written over.
    // const, so that writing to it (instead of set()) does not build.
    const std::string_view operator[](size_t i) const { return view(order_[i]); }
    const std::string_view at(size_t i) const { return view(order_.at(i)); }
    const std::string_view front() const { return (*this)[0]; }
    const std::string_view back() const { return (*this)[size() - 1]; }

    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, std::ptrdiff_t(size())}; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    void reserve(size_t lines, size_t characters = 0);
    void assign(size_t n, std::string_view line);
    void clear();
    void push_back(std::string_view line) { insert(size(), line); }
    // Adds a line of `length` characters at the end and gives the place of its
    // text, to be written before the list changes again: a line made in place.
    // An empty line gives no place; a line longer than kMaxLine is not added and
    // gives none either.
    char *append(size_t length)
    {
        if (!free_.empty() || length == 0 || length > kMaxLine)
            return appendSlow(length);
        // Inline for the common case, a new line at the end of the text.
        slots_.push_back(allocate(length));
        order_.push_back(uint32_t(slots_.size() - 1));
        return place(order_.back());
    }
    void insert(size_t position, std::string_view line);
    void insert(const_iterator at, std::string_view line) { insert(size_t(at.position()), line); }
    void erase(size_t position) { erase(begin() + std::ptrdiff_t(position), begin() + std::ptrdiff_t(position) + 1); }
    void erase(const_iterator at) { erase(at, at + 1); }
    void erase(const_iterator first, const_iterator last);
    // Cut to n lines, or made n long with empty lines.
    void resize(size_t n);
    // Writes a new text over the line at position.
    void set(size_t position, std::string_view line);
    // Writes `text` over characters [from, from + text.size()) of a line, which
    // must hold them.
    void overwrite(size_t position, size_t from, std::string_view text);

    // Puts the lines in a new order: the line now at from[k] goes to k (`from`
    // names every position once).
    void arrange(const std::vector<uint32_t> &from);

    std::vector<std::string> toVector() const;

    friend bool operator==(const LineList &a, const LineList &b);
    friend bool operator==(const LineList &a, const std::vector<std::string> &b);

private:
    // Where a line's text is: block, offset, room and length.
    struct Slot {
        uint32_t block;
        uint32_t offset;
        uint16_t room;
        uint16_t length;
    };
    static constexpr size_t kBlock = 16384;

    std::string_view view(uint32_t slot) const
    {
        const Slot &s = slots_[slot];
        return s.length ? std::string_view(blocks_[s.block].get() + s.offset, s.length) : std::string_view();
    }
    char *place(uint32_t slot) { return blocks_[slots_[slot].block].get() + slots_[slot].offset; }
    // Room for a line of `length` characters at the end of the text. Inline: it
    // runs for every line read, and a slot made here goes straight into its place.
    Slot allocate(size_t length)
    {
        if (length == 0)
            return {0, 0, 0, 0};
        if (lastSize_ - lastUsed_ < length)
            newBlock(length);
        const Slot s{uint32_t(blocks_.size() - 1), uint32_t(lastUsed_), uint16_t(length), uint16_t(length)};
        lastUsed_ += length;
        return s;
    }
    void newBlock(size_t length);
    uint32_t newSlot(std::string_view line);
    // A slot with room for `length` characters, its length set, its text unwritten.
    uint32_t emptySlot(size_t length);
    char *appendSlow(size_t length);

    std::vector<std::unique_ptr<char[]>> blocks_;
    size_t lastUsed_ = kBlock; // characters used in the last block
    size_t lastSize_ = kBlock; // size of the last block
    std::vector<Slot> slots_;
    std::vector<uint32_t> order_; // slot of each position
    std::vector<uint32_t> free_;  // slots of erased lines, their room to be reused
};

} // namespace corv
