#include "model/LineList.h"

#include <algorithm>
#include <numeric>

namespace corv {

LineList::LineList(std::vector<std::string> lines) : slots_(std::move(lines)), order_(slots_.size())
{
    std::iota(order_.begin(), order_.end(), 0u);
}

void LineList::reserve(size_t n)
{
    slots_.reserve(n);
    order_.reserve(n);
}

void LineList::resize(size_t n)
{
    if (n < size())
        erase(begin() + std::ptrdiff_t(n), end());
    while (size() < n)
        push_back(std::string());
}

void LineList::clear()
{
    slots_.clear();
    order_.clear();
    free_.clear();
}

void LineList::insert(size_t position, std::string line)
{
    uint32_t slot;
    if (free_.empty()) {
        slot = uint32_t(slots_.size());
        slots_.push_back(std::move(line));
    } else {
        slot = free_.back();
        free_.pop_back();
        slots_[slot] = std::move(line);
    }
    order_.insert(order_.begin() + std::ptrdiff_t(position), slot);
}

void LineList::erase(size_t position)
{
    erase(begin() + std::ptrdiff_t(position));
}

LineList::iterator LineList::erase(const_iterator first, const_iterator last)
{
    const auto from = order_.begin() + first.position();
    const auto to = order_.begin() + last.position();
    for (auto it = from; it != to; ++it) {
        // The slot's text goes now: a long list emptied keeps no memory.
        std::string().swap(slots_[*it]);
        free_.push_back(*it);
    }
    order_.erase(from, to);
    if (order_.empty())
        clear();
    return {this, first.position()};
}

void LineList::arrange(const std::vector<uint32_t> &from)
{
    std::vector<std::string> slots;
    slots.reserve(from.size());
    for (uint32_t p : from)
        slots.push_back(std::move(slots_[order_[p]]));
    slots_ = std::move(slots);
    free_.clear();
    std::iota(order_.begin(), order_.end(), 0u);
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
