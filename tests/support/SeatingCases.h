// Seating problems made from a seed, for the optimiser's tests and benchmark:
// small random dinners, and large ones either random or built around a
// seating known to break no wish.
#pragma once

#include "plan/SeatingProblem.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

namespace corv::seatingcases {

// A small fast generator of its own, so a seed makes the same case everywhere.
class CaseRandom {
public:
    explicit CaseRandom(std::uint64_t seed) : state_(seed * 0x9e3779b97f4a7c15ULL + 1) {}
    std::uint64_t next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }
    int below(int n) { return n <= 0 ? 0 : int(next() % std::uint64_t(n)); }
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    template <typename T> void shuffle(std::vector<T> &v)
    {
        for (size_t i = v.size(); i > 1; --i)
            std::swap(v[i - 1], v[size_t(below(int(i)))]);
    }

private:
    std::uint64_t state_;
};

// Up to `maxGuests` guests and `maxTables` tables of 1 to 6 seats, some tables
// kept as they are, some guests held at their table, parties of 2 to 5 and
// apart pairs, contradictions and too few seats included.
inline SeatingProblem smallDinner(std::uint64_t seed, int maxGuests = 12, int maxTables = 4)
{
    CaseRandom random(seed);
    SeatingProblem problem;
    problem.guestCount = random.between(2, maxGuests);
    const int tables = random.between(1, maxTables);
    for (int t = 0; t < tables; ++t)
        problem.tables.push_back({random.between(1, 6), random.below(6) != 0, t + 1});
    problem.fixedTable.assign(size_t(problem.guestCount), -1);
    for (int g = 0; g < problem.guestCount; ++g)
        if (random.below(8) == 0)
            problem.fixedTable[size_t(g)] = random.below(tables);
    const int parties = random.below(4);
    for (int p = 0; p < parties; ++p) {
        std::vector<int> members;
        const int size = random.between(2, 5);
        for (int i = 0; i < size; ++i)
            members.push_back(random.below(problem.guestCount));
        problem.parties.push_back(members);
    }
    const int pairs = random.below(5);
    for (int i = 0; i < pairs; ++i)
        problem.apart.push_back({random.below(problem.guestCount), random.below(problem.guestCount)});
    return problem;
}

struct KnownDinner {
    SeatingProblem problem;
    std::vector<int> solution; // per guest: a table that breaks no wish
};

// `tables` tables of `seats` seats, every seat taken. Each table's guests are
// cut into parties of 2 to 5 and guests alone, apart pairs join guests of
// different tables, and the guests are shuffled. The cut seating breaks nothing.
inline KnownDinner perfectDinner(std::uint64_t seed, int tables = 99, int seats = 50, int parties = 1500,
                                 int pairs = 500)
{
    CaseRandom random(seed);
    KnownDinner dinner;
    const int guests = tables * seats;
    std::vector<int> shuffled(static_cast<size_t>(guests));
    std::iota(shuffled.begin(), shuffled.end(), 0);
    random.shuffle(shuffled);
    dinner.problem.guestCount = guests;
    dinner.problem.tables.assign(size_t(tables), SeatingTable{seats, true, 0});
    for (int t = 0; t < tables; ++t)
        dinner.problem.tables[size_t(t)].number = t + 1;
    dinner.solution.assign(size_t(guests), -1);
    for (int t = 0; t < tables; ++t) {
        int next = t * seats;
        const int end = next + seats;
        const int here = parties / tables + (t < parties % tables ? 1 : 0);
        for (int p = 0; p < here; ++p) {
            // Room for two guests is left for each party still to come.
            const int size = std::min(random.between(2, 5), end - next - 2 * (here - p - 1));
            std::vector<int> members;
            for (int i = 0; i < size; ++i)
                members.push_back(shuffled[size_t(next++)]);
            dinner.problem.parties.push_back(members);
        }
        for (int s = t * seats; s < end; ++s)
            dinner.solution[size_t(shuffled[size_t(s)])] = t;
    }
    while (int(dinner.problem.apart.size()) < pairs) {
        const int a = random.below(guests), b = random.below(guests);
        if (dinner.solution[size_t(a)] != dinner.solution[size_t(b)])
            dinner.problem.apart.push_back({a, b});
    }
    random.shuffle(dinner.problem.parties);
    return dinner;
}

// The same size with no seating in mind: parties of 2 to 4 drawn from all the
// guests (a guest in at most one), apart pairs drawn at random.
inline SeatingProblem randomDinner(std::uint64_t seed, int tables = 99, int seats = 50, int parties = 1500,
                                   int pairs = 500)
{
    CaseRandom random(seed);
    SeatingProblem problem;
    problem.guestCount = tables * seats;
    for (int t = 0; t < tables; ++t)
        problem.tables.push_back({seats, true, t + 1});
    std::vector<int> order(size_t(problem.guestCount));
    std::iota(order.begin(), order.end(), 0);
    random.shuffle(order);
    size_t next = 0;
    for (int p = 0; p < parties && next + 2 <= order.size(); ++p) {
        const size_t size = std::min(size_t(random.between(2, 4)), order.size() - next);
        problem.parties.emplace_back(order.begin() + long(next), order.begin() + long(next + size));
        next += size;
    }
    for (int i = 0; i < pairs; ++i)
        problem.apart.push_back({random.below(problem.guestCount), random.below(problem.guestCount)});
    return problem;
}

} // namespace corv::seatingcases
