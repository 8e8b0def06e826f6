/*
 * Seats guests by first fit: party members are merged into blocks, each block takes the first
 * table with room for all of it, and the result goes to reviewSeating. Apart pairs are not
 * consulted while placing.
 */
#include "plan/SeatingFirstFit.h"

#include "plan/SeatingInstance.h"
#include "plan/SeatingReview.h"

#include <numeric>

namespace corv {

SeatingOutcome firstFitSeating(const SeatingProblem &problem)
{
    const SeatingInstance instance(problem);
    std::vector<int> parent(size_t(instance.guests));
    std::iota(parent.begin(), parent.end(), 0);
    auto root = [&](int g) {
        // Shortens the chain while walking it, so later lookups are quicker.
        while (parent[size_t(g)] != g)
            g = parent[size_t(g)] = parent[size_t(parent[size_t(g)])];
        return g;
    };
    // Parties that share a guest end up under one root, and so in one block.
    for (const std::vector<int> &members : instance.party)
        for (size_t i = 1; i < members.size(); ++i)
            parent[size_t(root(members[i]))] = root(members[0]);

    // Parties in the order of their first guest to place.
    std::vector<std::vector<int>> blocks;
    std::vector<int> blockOf(size_t(instance.guests), -1);
    for (int g : instance.movable) {
        int &b = blockOf[size_t(root(g))];
        if (b < 0) {
            b = int(blocks.size());
            blocks.emplace_back();
        }
        blocks[size_t(b)].push_back(g);
    }

    std::vector<int> room(instance.freeSeats);
    std::vector<int> tableOf(size_t(instance.guests), -1);
    for (const std::vector<int> &block : blocks) {
        int together = -1;
        for (int t = 0; t < instance.tables && together < 0; ++t)
            if (room[size_t(t)] >= int(block.size()))
                together = t;
        // Without a table for all, the block is split: with 2 and 1 seats free, three guests fill
        // both tables. Guests who find no seat keep -1.
        for (int g : block) {
            int t = together;
            for (int u = 0; u < instance.tables && t < 0; ++u)
                if (room[size_t(u)] > 0)
                    t = u;
            if (t >= 0) {
                tableOf[size_t(g)] = t;
                --room[size_t(t)];
            }
        }
    }
    return reviewSeating(instance, std::move(tableOf));
}

} // namespace corv
