/*
 * Looks up and edits the guests named in parties and apart pairs, comparing them by comparisonKey.
 * rename and drop both end in keepOnly, which rebuilds the two lists and so restores their rules
 * after a change.
 */
#include "plan/PlanWishes.h"

#include "model/Lines.h"

#include <algorithm>
#include <set>
#include <utility>

namespace corv {

bool sameGuest(std::string_view a, std::string_view b)
{
    return comparisonKey(a) == comparisonKey(b);
}

bool PlanWishes::names(std::string_view guest) const
{
    const std::string key = comparisonKey(guest);
    auto is = [&](const std::string &name) { return comparisonKey(name) == key; };
    for (const auto &party : parties) {
        if (std::any_of(party.begin(), party.end(), is))
            return true;
    }
    return std::any_of(apart.begin(), apart.end(), [&](const auto &pair) { return is(pair[0]) || is(pair[1]); });
}

bool PlanWishes::rename(std::string_view from, std::string_view to)
{
    const std::string key = comparisonKey(from);
    const std::string name = trimmed(to);
    bool changed = false;
    auto change = [&](std::string &held) {
        // The second test lets a new spelling with the same key through, while an identical name
        // does not count as a change.
        if (comparisonKey(held) == key && held != name) {
            held = name;
            changed = true;
        }
    };
    for (auto &party : parties)
        std::for_each(party.begin(), party.end(), change);
    for (auto &pair : apart) {
        change(pair[0]);
        change(pair[1]);
    }
    // The new name may be one a wish held already: the same rules as on reading.
    if (changed)
        keepOnly([](std::string_view) { return true; });
    return changed;
}

bool PlanWishes::drop(std::string_view guest)
{
    const std::string key = comparisonKey(guest);
    // keepOnly reports refused names only, so the whole is compared with a copy to see any change.
    const PlanWishes before = *this;
    keepOnly([&](std::string_view name) { return comparisonKey(name) != key; });
    return !(*this == before);
}

std::vector<std::string> PlanWishes::keepOnly(const std::function<bool(std::string_view)> &held)
{
    std::vector<std::string> dropped;
    std::set<std::string> droppedKeys;
    auto keeps = [&](const std::string &name, const std::string &key) {
        if (held(name))
            return true;
        // The key set makes a guest refused in several wishes appear once in the result.
        if (droppedKeys.insert(key).second)
            dropped.push_back(name);
        return false;
    };

    std::set<std::string> inParty;
    std::vector<std::vector<std::string>> keptParties;
    for (auto &party : parties) {
        std::vector<std::string> kept;
        for (auto &name : party) {
            const std::string key = comparisonKey(name);
            // The first party to name a guest keeps them; later mentions, in the same party or
            // another, vanish without being reported.
            if (keeps(name, key) && inParty.insert(key).second)
                kept.push_back(std::move(name));
        }
        if (kept.size() >= 2)
            keptParties.push_back(std::move(kept));
        else if (kept.size() == 1)
            inParty.erase(comparisonKey(kept[0])); // free to join a later party
    }
    parties = std::move(keptParties);

    std::set<std::pair<std::string, std::string>> pairs;
    std::vector<std::array<std::string, 2>> keptPairs;
    for (auto &pair : apart) {
        const std::string a = comparisonKey(pair[0]), b = comparisonKey(pair[1]);
        // Both names are asked before the test, so that two refused guests are both reported.
        const bool keepA = keeps(pair[0], a);
        const bool keepB = keeps(pair[1], b);
        if (!keepA || !keepB || a == b)
            continue;
        // The keys are put in order first, so a pair listed as B and A counts as A and B again.
        if (pairs.insert(std::minmax(a, b)).second)
            keptPairs.push_back(std::move(pair));
    }
    apart = std::move(keptPairs);
    return dropped;
}

} // namespace corv
