// The lines of one list, in their order. A line keeps its place in storage while
// lines before it come and go: inserting or erasing moves 4-byte handles, not
// strings, so an edit costs about the same on a list of a thousand lines as on
// the longest. Reads and writes like a std::vector<std::string>.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace corv {

class LineList {
    template <bool Const> class Iter {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::string;
        using difference_type = std::ptrdiff_t;
        using reference = std::conditional_t<Const, const std::string &, std::string &>;
        using pointer = std::conditional_t<Const, const std::string *, std::string *>;
        using Owner = std::conditional_t<Const, const LineList, LineList>;

        Iter() = default;
        Iter(Owner *list, difference_type at) : list_(list), at_(at) {}
        operator Iter<true>() const { return {list_, at_}; }

        reference operator*() const { return (*list_)[size_t(at_)]; }
        pointer operator->() const { return &**this; }
        reference operator[](difference_type n) const { return (*list_)[size_t(at_ + n)]; }
        Iter &operator++() { return ++at_, *this; }
        Iter operator++(int) { return {list_, at_++}; }
        Iter &operator--() { return --at_, *this; }
        Iter operator--(int) { return {list_, at_--}; }
        Iter &operator+=(difference_type n) { return at_ += n, *this; }
        Iter &operator-=(difference_type n) { return at_ -= n, *this; }
        friend Iter operator+(Iter i, difference_type n) { return i += n; }
        friend Iter operator+(difference_type n, Iter i) { return i += n; }
        friend Iter operator-(Iter i, difference_type n) { return i -= n; }
        friend difference_type operator-(const Iter &a, const Iter &b) { return a.at_ - b.at_; }
        friend bool operator==(const Iter &a, const Iter &b) { return a.at_ == b.at_; }
        friend auto operator<=>(const Iter &a, const Iter &b) { return a.at_ <=> b.at_; }
        difference_type position() const { return at_; }

    private:
        Owner *list_ = nullptr;
        difference_type at_ = 0;
    };

public:
    using value_type = std::string;
    using size_type = size_t;
    using iterator = Iter<false>;
    using const_iterator = Iter<true>;

    LineList() = default;
    LineList(std::initializer_list<std::string> lines) : LineList(std::vector<std::string>(lines)) {}
    // Implicit, so a list can be written as the lines it holds.
    LineList(std::vector<std::string> lines);

    size_t size() const { return order_.size(); }
    bool empty() const { return order_.empty(); }
    const std::string &operator[](size_t i) const { return slots_[order_[i]]; }
    std::string &operator[](size_t i) { return slots_[order_[i]]; }
    const std::string &at(size_t i) const { return slots_[order_.at(i)]; }
    const std::string &front() const { return (*this)[0]; }
    const std::string &back() const { return (*this)[size() - 1]; }
    std::string &back() { return (*this)[size() - 1]; }

    iterator begin() { return {this, 0}; }
    iterator end() { return {this, std::ptrdiff_t(size())}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, std::ptrdiff_t(size())}; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    void assign(size_t n, const std::string &line) { *this = std::vector<std::string>(n, line); }
    void reserve(size_t n);
    // Cut to n lines, or made n long with empty lines.
    void resize(size_t n);
    void clear();
    void push_back(std::string line) { insert(size(), std::move(line)); }
    template <typename... Args> void emplace_back(Args &&...args)
    {
        insert(size(), std::string(std::forward<Args>(args)...));
    }
    void insert(size_t position, std::string line);
    iterator insert(const_iterator at, std::string line)
    {
        insert(size_t(at.position()), std::move(line));
        return {this, at.position()};
    }
    void erase(size_t position);
    iterator erase(const_iterator at) { return erase(at, at + 1); }
    iterator erase(const_iterator first, const_iterator last);

    // Puts the lines in a new order: the line now at from[k] goes to k (`from`
    // names every position once). The storage follows, so a walk through the
    // list reads it front to back.
    void arrange(const std::vector<uint32_t> &from);

    std::vector<std::string> toVector() const { return {begin(), end()}; }

    friend bool operator==(const LineList &a, const LineList &b);
    friend bool operator==(const LineList &a, const std::vector<std::string> &b);

private:
    std::vector<std::string> slots_; // the lines, where they were put
    std::vector<uint32_t> order_;    // slot of each position
    std::vector<uint32_t> free_;     // slots of erased lines, to be reused
};

} // namespace corv
