/*
 * Checks a SeatingProblem once and lays it out for quick lookup. The constructor works in stages
 * that build on one another: the tables, then the fixed guests who use up seats, then the seats
 * left over, then the wishes. Parties and apart pairs keep the problem's indices, so an unusable
 * wish leaves a blank entry instead of shifting the later ones.
 */
#include "plan/SeatingInstance.h"

#include <algorithm>

namespace corv {

namespace {
constexpr int kMostSeats = 50; // the list's own limit, whatever the plan says
}

SeatingInstance::SeatingInstance(const SeatingProblem &problem)
    : guests(std::max(problem.guestCount, 0)), tables(int(problem.tables.size()))
{
    seats.resize(size_t(tables));
    open.resize(size_t(tables));
    fixedLoad.assign(size_t(tables), 0);
    freeSeats.assign(size_t(tables), 0);
    for (int t = 0; t < tables; ++t) {
        seats[size_t(t)] = std::clamp(problem.tables[size_t(t)].seats, 0, kMostSeats);
        open[size_t(t)] = problem.tables[size_t(t)].open;
    }

    fixed.assign(size_t(guests), -1);
    for (int g = 0; g < guests; ++g) {
        const int t = problem.fixedTableOf(g);
        // A guest held at a table the problem does not list is one to place.
        if (t >= 0 && t < tables) {
            fixed[size_t(g)] = t;
            ++fixedLoad[size_t(t)];
        } else {
            movable.push_back(g);
        }
    }
    // Runs after the fixed guests are counted: an open table of 10 seats with 4 of them has 6
    // free, one of 3 seats with 4 has 0, not -1.
    for (int t = 0; t < tables; ++t) {
        if (open[size_t(t)])
            freeSeats[size_t(t)] = std::max(0, seats[size_t(t)] - fixedLoad[size_t(t)]);
        seatsFree += freeSeats[size_t(t)];
    }

    partiesOf.resize(size_t(guests));
    apartOf.resize(size_t(guests));
    party.resize(problem.parties.size());
    for (size_t p = 0; p < problem.parties.size(); ++p) {
        std::vector<int> members;
        for (int g : problem.parties[p])
            if (g >= 0 && g < guests)
                members.push_back(g);
        // Sorted because unique only drops neighbours and the review finds members by binary
        // search.
        std::sort(members.begin(), members.end());
        members.erase(std::unique(members.begin(), members.end()), members.end());
        // A party of one guest always sits together; it takes no part.
        if (members.size() < 2)
            members.clear();
        for (int g : members)
            partiesOf[size_t(g)].push_back(int(p));
        party[p] = std::move(members);
    }
    apart.resize(problem.apart.size(), {-1, -1});
    for (size_t i = 0; i < problem.apart.size(); ++i) {
        const auto [a, b] = problem.apart[i];
        if (a < 0 || b < 0 || a >= guests || b >= guests || a == b)
            continue;
        apart[i] = {a, b};
        // Entered under both guests, so whichever of the two moves finds the other.
        apartOf[size_t(a)].push_back({b, int(i)});
        apartOf[size_t(b)].push_back({a, int(i)});
    }
}

int SeatingInstance::toSeat() const
{
    // 12 guests to place and 10 free seats give 10.
    return std::min(int(movable.size()), seatsFree);
}

} // namespace corv
