// What the seating optimiser answers: a table for every guest it could seat, the
// guests it could not, and each wish the plan breaks with the reason, as plain
// data the windows turn into text.
#pragma once

#include <tuple>
#include <vector>

namespace corv {

// Why a wish is broken.
enum class WishReason {
    // A party holds both guests of an apart pair (or an apart pair sits in one
    // party): one of the two wishes has to give way.
    Contradiction,
    // Party: guests of it who may not move sit at different tables.
    FixedApart,
    // Apart pair: both may not move and sit at the same table.
    FixedTogether,
    // Party: one of its guests may not move and sits at a table kept as it is,
    // so the others cannot join it.
    KeptTable,
    // Party: it has more guests than the largest table it could use has seats.
    LargerThanAnyTable,
    // Party: some of its guests got no seat at all, there being too few seats.
    TooFewSeats,
    // The seats left over once everybody else was placed could not honour it.
    NoRoom,
};

struct BrokenWish {
    enum class Kind { Party, Apart };
    Kind kind = Kind::Party;
    int wish = -1; // the index in the problem's parties or apart pairs
    WishReason reason = WishReason::NoRoom;
    std::vector<int> tables; // the tables its guests sit at, ascending (indices in the problem)
    // Contradiction: the apart pair (for a party) or the party (for a pair) it
    // clashes with. LargerThanAnyTable: the seats of the largest table it could use.
    int other = -1;
    int guests = 0; // the guests the wish is about (a party's size; 2 for a pair)

    bool operator==(const BrokenWish &) const = default;
};

// How good a seating is, compared lexicographically: fewer guests without a
// seat, then fewer wishes broken, then fewer guests away from their party's
// main table, then tables filled more evenly (the sum of the squares of the
// guests at each table).
struct SeatingScore {
    int unseated = 0;
    int wishesBroken = 0;
    int separated = 0;
    long long evenness = 0;

    bool operator==(const SeatingScore &) const = default;
    bool operator<(const SeatingScore &o) const
    {
        return std::tie(unseated, wishesBroken, separated, evenness) <
               std::tie(o.unseated, o.wishesBroken, o.separated, o.evenness);
    }
};

struct SeatingOutcome {
    std::vector<int> tableOf;       // per guest: its table's index in the problem, -1 for none
    std::vector<int> unseated;      // guests to place who got no seat, ascending
    std::vector<BrokenWish> broken; // the parties first, then the apart pairs, each by index
    SeatingScore score;
    bool cancelled = false; // the progress callback asked to stop: the outcome is empty
};

} // namespace corv
