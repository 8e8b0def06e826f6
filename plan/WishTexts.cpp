/*
 * Builds the one-line explanation of a seating wish that could not be kept. brokenWishText puts it
 * together in order: the verdict, the table numbers, the names of the party or pair, and in
 * brackets the cause from reasonText. Wishes and tables arrive as indexes, so the PlanWishes and
 * the numbers passed in must be those the outcome was worked out from.
 */
#include "plan/WishTexts.h"

#include "model/Lines.h"

#include <algorithm>

namespace corv {

namespace {

// The meaning of wish.other depends on the reason: an index into wishes.apart for a party's
// contradiction, a count of free seats for LargerThanAnyTable.
std::string reasonText(const PlanWishes &wishes, const BrokenWish &wish)
{
    const bool party = wish.kind == BrokenWish::Kind::Party;
    switch (wish.reason) {
    case WishReason::Contradiction:
        // A negative index becomes a huge size_t, so this one comparison rejects it too and the
        // general wording follows.
        if (party && size_t(wish.other) < wishes.apart.size())
            return apartText(wishes.apart[size_t(wish.other)]) + " are to be kept apart";
        return "both are in one party";
    case WishReason::FixedApart:
        return "guests of it who stay where they are sit at different tables";
    case WishReason::FixedTogether:
        return "both stay where they are, at the same table";
    case WishReason::KeptTable:
        return "one of them sits at a table kept as it is";
    case WishReason::LargerThanAnyTable:
        return std::to_string(wish.guests) + " guests, and no table has more than " + std::to_string(wish.other) +
               (wish.other == 1 ? " free seat" : " free seats");
    case WishReason::TooFewSeats:
        return "there are not enough seats for everyone";
    case WishReason::NoRoom:
        return party ? "the seats left could not hold them together" : "the seats left could not keep them apart";
    }
    return {};
}

} // namespace

std::string partyText(const std::vector<std::string> &party)
{
    std::string text;
    for (const std::string &name : party)
        text += (text.empty() ? "" : ", ") + trimmed(name);
    return text;
}

std::string apartText(const std::array<std::string, 2> &pair)
{
    return trimmed(pair[0]) + " and " + trimmed(pair[1]);
}

// An empty list would give "tables " with no number, so brokenWishText asks first.
std::string tablesText(const std::vector<int> &numbers)
{
    std::string text = numbers.size() == 1 ? "table " : "tables ";
    for (size_t i = 0; i < numbers.size(); ++i)
        text += (i ? ", " : "") + std::to_string(numbers[i]);
    return text;
}

std::string brokenWishText(const PlanWishes &wishes, const BrokenWish &wish, const std::vector<int> &numbers)
{
    std::vector<int> tables;
    for (int t : wish.tables)
        if (size_t(t) < numbers.size())
            tables.push_back(numbers[size_t(t)]);
    // Index order need not be number order: with numbers {4, 2}, the indexes 0 and 1 give 4, 2,
    // shown as "tables 2, 4".
    std::sort(tables.begin(), tables.end());
    const bool party = wish.kind == BrokenWish::Kind::Party;
    std::string who;
    if (party && size_t(wish.wish) < wishes.parties.size())
        who = partyText(wishes.parties[size_t(wish.wish)]);
    else if (!party && size_t(wish.wish) < wishes.apart.size())
        who = apartText(wishes.apart[size_t(wish.wish)]);
    std::string text = party ? "Not together" : "Not apart";
    if (!tables.empty())
        text += " at " + tablesText(tables);
    return text + ": " + who + " (" + reasonText(wishes, wish) + ")";
}

} // namespace corv
