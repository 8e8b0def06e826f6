/*
 * Judges a finished seating and explains what is wrong with it. reviewSeating first brings each
 * guest's table into a valid form through placeOf, then has scoreSeating count the score and
 * brokenWishes list the broken wishes, with partyBreak finding the reason for a party. Score and
 * list apply the same tests, so the list has as many entries as the score counts broken wishes.
 */
#include "plan/SeatingReview.h"

#include <algorithm>
#include <map>

namespace corv {

namespace {

int placeOf(const SeatingInstance &instance, const std::vector<int> &tableOf, int guest)
{
    // A fixed guest's own table overrides whatever tableOf says; for the others a missing entry or
    // an index outside the tables counts as no seat.
    const int fixed = instance.fixed[size_t(guest)];
    if (fixed >= 0)
        return fixed;
    const int t = size_t(guest) < tableOf.size() ? tableOf[size_t(guest)] : -1;
    return t >= 0 && t < instance.tables ? t : -1;
}

// Per place (-1 for no seat) the number of the party's guests there.
std::map<int, int> partyPlaces(const SeatingInstance &instance, const std::vector<int> &tableOf, int p)
{
    std::map<int, int> places;
    for (int g : instance.party[size_t(p)])
        ++places[placeOf(instance, tableOf, g)];
    return places;
}

bool inParty(const SeatingInstance &instance, int p, int guest)
{
    const std::vector<int> &members = instance.party[size_t(p)];
    return std::binary_search(members.begin(), members.end(), guest);
}

// Expects a party spread over more than one place. The reasons are tried in a set order and the
// first that fits is kept, so NoRoom remains only when none does.
BrokenWish partyBreak(const SeatingInstance &instance, int p, const std::map<int, int> &places)
{
    const std::vector<int> &members = instance.party[size_t(p)];
    BrokenWish wish{BrokenWish::Kind::Party, p, WishReason::NoRoom, {}, -1, int(members.size())};
    for (const auto &[place, count] : places)
        if (place >= 0)
            wish.tables.push_back(place);

    std::vector<int> fixedTables;
    for (int g : members)
        if (instance.fixed[size_t(g)] >= 0)
            fixedTables.push_back(instance.fixed[size_t(g)]);
    std::sort(fixedTables.begin(), fixedTables.end());
    fixedTables.erase(std::unique(fixedTables.begin(), fixedTables.end()), fixedTables.end());

    int clash = -1;
    // A pair inside the party turns up twice, once from each guest. With several pairs the lowest
    // index is reported.
    for (int g : members)
        for (const auto &[other, pair] : instance.apartOf[size_t(g)])
            if (inParty(instance, p, other) && (clash < 0 || pair < clash))
                clash = pair;

    if (fixedTables.size() > 1) {
        wish.reason = WishReason::FixedApart;
    } else if (clash >= 0) {
        wish.reason = WishReason::Contradiction;
        wish.other = clash;
    } else if (places.count(-1)) {
        wish.reason = WishReason::TooFewSeats;
    } else if (fixedTables.size() == 1) {
        // The others would have to join this table, so its whole seat count is the limit: a party
        // of 8 at a table of 6 gets 6 as other.
        const int t = fixedTables.front();
        if (!instance.open[size_t(t)]) {
            wish.reason = WishReason::KeptTable;
        } else if (int(members.size()) > instance.seats[size_t(t)]) {
            wish.reason = WishReason::LargerThanAnyTable;
            wish.other = instance.seats[size_t(t)];
        }
    } else {
        // With nobody fixed, all members need a free seat: for 8 guests and tables with 5 and 7
        // free, other becomes 7. An empty list is tested first because max_element would return
        // its end, which must not be read.
        const int most =
            instance.freeSeats.empty() ? 0 : *std::max_element(instance.freeSeats.begin(), instance.freeSeats.end());
        if (int(members.size()) > most) {
            wish.reason = WishReason::LargerThanAnyTable;
            wish.other = most;
        }
    }
    return wish;
}

} // namespace

SeatingScore scoreSeating(const SeatingInstance &instance, const std::vector<int> &tableOf)
{
    SeatingScore score;
    std::vector<long long> load(size_t(instance.tables), 0);
    for (int g = 0; g < instance.guests; ++g) {
        const int place = placeOf(instance, tableOf, g);
        if (place >= 0)
            ++load[size_t(place)];
        else
            ++score.unseated;
    }
    for (long long l : load)
        score.evenness += l * l;
    for (size_t p = 0; p < instance.party.size(); ++p) {
        if (instance.party[p].empty())
            continue;
        // A party wholly without seats has one place, -1, and so counts as unbroken. One of 6
        // split into 4 and 2 adds 2 to separated and 1 to wishesBroken.
        const std::map<int, int> places = partyPlaces(instance, tableOf, int(p));
        int most = 0;
        for (const auto &[place, count] : places)
            most = std::max(most, count);
        score.separated += int(instance.party[p].size()) - most;
        if (places.size() > 1)
            ++score.wishesBroken;
    }
    for (const auto &[a, b] : instance.apart) {
        if (a < 0)
            continue;
        // Two guests who both lack a seat share no table, hence the test that place is not -1.
        const int place = placeOf(instance, tableOf, a);
        if (place >= 0 && place == placeOf(instance, tableOf, b))
            ++score.wishesBroken;
    }
    return score;
}

std::vector<BrokenWish> brokenWishes(const SeatingInstance &instance, const std::vector<int> &tableOf)
{
    std::vector<BrokenWish> broken;
    for (size_t p = 0; p < instance.party.size(); ++p) {
        if (instance.party[p].empty())
            continue;
        const std::map<int, int> places = partyPlaces(instance, tableOf, int(p));
        if (places.size() > 1)
            broken.push_back(partyBreak(instance, int(p), places));
    }
    for (size_t i = 0; i < instance.apart.size(); ++i) {
        const auto [a, b] = instance.apart[i];
        if (a < 0)
            continue;
        const int place = placeOf(instance, tableOf, a);
        if (place < 0 || place != placeOf(instance, tableOf, b))
            continue;
        BrokenWish wish{BrokenWish::Kind::Apart, int(i), WishReason::NoRoom, {place}, -1, 2};
        if (instance.fixed[size_t(a)] >= 0 && instance.fixed[size_t(b)] >= 0) {
            wish.reason = WishReason::FixedTogether;
        } else {
            // partiesOf is in ascending order, so the party with the lowest index is named.
            for (int p : instance.partiesOf[size_t(a)]) {
                if (inParty(instance, p, b)) {
                    wish.reason = WishReason::Contradiction;
                    wish.other = p;
                    break;
                }
            }
        }
        broken.push_back(std::move(wish));
    }
    return broken;
}

SeatingOutcome reviewSeating(const SeatingInstance &instance, std::vector<int> tableOf)
{
    SeatingOutcome outcome;
    tableOf.resize(size_t(instance.guests), -1);
    // Overwriting the list while reading it works because placeOf looks only at the entry of the
    // guest asked about.
    for (int g = 0; g < instance.guests; ++g)
        tableOf[size_t(g)] = placeOf(instance, tableOf, g);
    for (int g : instance.movable)
        if (tableOf[size_t(g)] < 0)
            outcome.unseated.push_back(g);
    outcome.score = scoreSeating(instance, tableOf);
    outcome.broken = brokenWishes(instance, tableOf);
    // Moved last, as the calls above still read it.
    outcome.tableOf = std::move(tableOf);
    return outcome;
}

} // namespace corv
