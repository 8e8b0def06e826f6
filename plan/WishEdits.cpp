/*
 * Computes changed wishes without touching the plan: each edit takes the wishes by value and
 * returns them, unaltered when there is nothing to do. Guests are matched with sameGuest, not by
 * plain string equality, and names added here are stored trimmed.
 */
#include "plan/WishEdits.h"

#include "model/Lines.h"

#include <algorithm>

namespace corv {

namespace {

bool holds(const std::vector<std::string> &names, const std::string &guest)
{
    return std::any_of(names.begin(), names.end(), [&](const std::string &n) { return sameGuest(n, guest); });
}

} // namespace

// Merges whole parties, not just the guests named. With parties {A, B}, {C, D}, {E, F} and guests
// B, C, G, the first touched party is {A, B}; C and D move into it, {E, F} is kept, and G is added
// last, giving {A, B, C, D, G}, {E, F}.
PlanWishes keepTogether(PlanWishes wishes, const std::vector<std::string> &guests)
{
    std::vector<std::string> joined;
    for (const std::string &g : guests)
        if (!trimmed(g).empty() && !holds(joined, g))
            joined.push_back(trimmed(g));
    // Blank and repeated names are already gone, so naming one guest twice changes nothing.
    if (joined.size() < 2)
        return wishes;
    // The first party one of them is in takes in the others and their parties.
    std::vector<std::vector<std::string>> parties;
    // An index, not a reference, because `parties` grows in the loop and may move its elements.
    size_t into = 0;
    bool found = false;
    for (std::vector<std::string> &party : wishes.parties) {
        const bool touched = std::any_of(party.begin(), party.end(), [&](const auto &n) { return holds(joined, n); });
        if (!touched || !found) {
            if (touched) {
                into = parties.size();
                found = true;
            }
            parties.push_back(std::move(party));
            continue;
        }
        for (std::string &name : party)
            if (!holds(parties[into], name))
                parties[into].push_back(std::move(name));
    }
    // None of the guests had a party, so an empty one is added at the end for them.
    if (!found) {
        into = parties.size();
        parties.emplace_back();
    }
    for (const std::string &name : joined)
        if (!holds(parties[into], name))
            parties[into].push_back(name);
    wishes.parties = std::move(parties);
    return wishes;
}

PlanWishes keepApart(PlanWishes wishes, const std::string &guest, const std::string &other)
{
    if (trimmed(guest).empty() || trimmed(other).empty() || sameGuest(guest, other))
        return wishes;
    // A pair has no direction, so both orders are compared; A with B is the same wish as B with A.
    for (const auto &pair : wishes.apart)
        if ((sameGuest(pair[0], guest) && sameGuest(pair[1], other)) ||
            (sameGuest(pair[0], other) && sameGuest(pair[1], guest)))
            return wishes;
    wishes.apart.push_back({trimmed(guest), trimmed(other)});
    return wishes;
}

// Taking A from {A, B} leaves {B}, which is then removed; {A, B, C} becomes {B, C} and stays. The
// size test runs over every party, not just the one left.
PlanWishes leaveParty(PlanWishes wishes, const std::string &guest)
{
    for (auto &party : wishes.parties)
        party.erase(std::remove_if(party.begin(), party.end(), [&](const auto &n) { return sameGuest(n, guest); }),
                    party.end());
    wishes.parties.erase(std::remove_if(wishes.parties.begin(), wishes.parties.end(),
                                        [](const auto &party) { return party.size() < 2; }),
                         wishes.parties.end());
    return wishes;
}

PlanWishes stopKeepingApart(PlanWishes wishes, const std::string &guest, const std::string &other)
{
    wishes.apart.erase(std::remove_if(wishes.apart.begin(), wishes.apart.end(),
                                      [&](const auto &pair) {
                                          return (sameGuest(pair[0], guest) && sameGuest(pair[1], other)) ||
                                                 (sameGuest(pair[0], other) && sameGuest(pair[1], guest));
                                      }),
                       wishes.apart.end());
    return wishes;
}

std::vector<std::string> partyOf(const PlanWishes &wishes, const std::string &guest)
{
    for (const auto &party : wishes.parties)
        if (holds(party, guest))
            return party;
    return {};
}

// The guest may be either half of a pair, so the other half is listed, in the order of the pairs.
std::vector<std::string> keptApartFrom(const PlanWishes &wishes, const std::string &guest)
{
    std::vector<std::string> others;
    for (const auto &pair : wishes.apart) {
        if (sameGuest(pair[0], guest))
            others.push_back(pair[1]);
        else if (sameGuest(pair[1], guest))
            others.push_back(pair[0]);
    }
    return others;
}

} // namespace corv
