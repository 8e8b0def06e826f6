/*
 * Translates between the guest list and the seating problem, in three stages. prepareWishSeating
 * turns guests and tables into positions and indexes, takeOutcome turns the answer back into moves
 * by table number, and applyWishSeating carries the moves out in one undo step. A move carries the
 * guest's line as it was planned, so one whose line has changed in the meantime is passed over.
 */
#include "plan/WishSeating.h"

#include "model/EditHistory.h"
#include "model/GuestList.h"
#include "model/Lines.h"
#include "model/StepNames.h"
#include "plan/TablePlan.h"
#include "seating/SeatingMoves.h"

#include <algorithm>
#include <array>

namespace corv {

namespace {

// The guest's position, by its name, when its line is still the one planned.
int positionNow(const GuestList &list, const std::string &line)
{
    const int position = list.findGuest(trimmed(guestName(line)));
    return position >= 0 && list.guests()[size_t(position)] == line ? position : -1;
}

} // namespace

WishSeating prepareWishSeating(const GuestList &list, const TablePlan *plan, const WishSeatingRequest &request)
{
    WishSeating seating;
    seating.mode = request.mode;
    const int first = std::max(request.firstTable, 1);
    const int last = std::min(request.lastTable, kMaxTable);
    const int newSeats = std::clamp(request.newTableSeats, 1, kTableCapacity);
    const bool everyone = request.mode == SeatingMode::Everyone;
    auto placed = [&](int t) { return plan && plan->placed(t); };
    auto kept = [&](int t) { return placed(t) && plan->table(t).keep; };
    auto seatsOf = [&](int t) { return placed(t) ? plan->seats(t) : newSeats; };

    // Maps a table number to its index in the problem, -1 if not in it; seating.numbers is the way
    // back. include() extends both, and they must stay in step with problem.tables.
    std::array<int, kMaxTable + 1> index;
    index.fill(-1);
    auto include = [&](int t, bool open) {
        index[size_t(t)] = int(seating.numbers.size());
        seating.numbers.push_back(t);
        seating.problem.tables.push_back({seatsOf(t), open, t});
    };
    // Tables the guests may go to: those of the room in the range.
    for (int t = first; t <= last; ++t)
        if (!kept(t) && (placed(t) || list.guestsAtTable(t) > 0))
            include(t, true);
    // Tables whose guests stay where they are.
    for (int t = 1; t <= kMaxTable; ++t)
        if (index[size_t(t)] < 0 && list.guestsAtTable(t) > 0 && (!everyone || kept(t)))
            include(t, false);

    const int guests = list.guestCount();
    seating.problem.guestCount = guests;
    seating.problem.fixedTable.assign(size_t(guests), -1);
    seating.lines.reserve(size_t(guests));
    int toPlace = 0;
    for (int p = 0; p < guests; ++p) {
        const std::string_view line = list.guests()[size_t(p)];
        seating.lines.emplace_back(line);
        const int t = guestTable(line);
        // A fixed guest's table was included by one of the two loops above, so the index is valid.
        // With Everyone, a guest at an unkept table outside the range is placed anew as well.
        if (t > 0 && (!everyone || kept(t)))
            seating.problem.fixedTable[size_t(p)] = index[size_t(t)];
        else
            ++toPlace;
    }

    // More tables while the free seats fall short.
    int free = 0;
    std::vector<int> held(seating.numbers.size(), 0);
    for (int p = 0; p < guests; ++p)
        if (seating.problem.fixedTable[size_t(p)] >= 0)
            ++held[size_t(seating.problem.fixedTable[size_t(p)])];
    // An overfull table counts as zero, not negative: 8 seats with 10 guests held must not use up
    // two free seats elsewhere.
    for (size_t i = 0; i < seating.numbers.size(); ++i)
        if (seating.problem.tables[i].open)
            free += std::max(0, std::min(seating.problem.tables[i].seats, kTableCapacity) - held[i]);
    // With 20 guests to place, 5 seats free and 8 per new table, two tables are added: 5, 13, 21.
    // If the range runs out first, the problem simply has fewer seats than guests.
    for (int t = first; t <= last && free < toPlace; ++t) {
        if (index[size_t(t)] >= 0 || kept(t))
            continue;
        include(t, true);
        free += seatsOf(t);
    }

    if (plan)
        seating.wishes = plan->wishes();
    // Guests not found in the list are left out, but the party is added even if empty, so its
    // index matches that in seating.wishes. Pairs below keep their index too, with a negative
    // position for a missing guest.
    for (const std::vector<std::string> &party : seating.wishes.parties) {
        std::vector<int> members;
        for (const std::string &name : party)
            if (const int p = list.findGuest(name); p >= 0)
                members.push_back(p);
        seating.problem.parties.push_back(std::move(members));
    }
    for (const std::array<std::string, 2> &pair : seating.wishes.apart)
        seating.problem.apart.push_back({list.findGuest(pair[0]), list.findGuest(pair[1])});
    return seating;
}

// Replaces what an earlier outcome left. A cancelled one yields no moves, and its tableOf is not
// read.
void takeOutcome(WishSeating &seating, SeatingOutcome outcome)
{
    seating.outcome = std::move(outcome);
    seating.moves.clear();
    seating.unseated.clear();
    if (seating.outcome.cancelled)
        return;
    for (int p = 0; p < seating.problem.guestCount; ++p) {
        if (seating.problem.fixedTable[size_t(p)] >= 0)
            continue;
        const int at = seating.outcome.tableOf[size_t(p)];
        const int to = at >= 0 ? seating.numbers[size_t(at)] : 0;
        const int from = guestTable(seating.lines[size_t(p)]);
        // A guest who had no table and gets none is listed as unseated but makes no move, since
        // `to` and `from` are both 0.
        if (to == 0)
            seating.unseated.push_back(p);
        if (to != from)
            seating.moves.push_back({seating.lines[size_t(p)], from, to});
    }
}

int applyWishSeating(GuestList &list, const WishSeating &seating)
{
    const bool everyone = seating.mode == SeatingMode::Everyone;
    StepGuard step(list.history(), everyone ? stepname::reseatGuests(int(seating.moves.size()))
                                            : stepname::seatGuests(int(seating.moves.size())));
    // Guests go straight to their table while it has room; those a full table
    // holds up go without a table first and are seated once the others have left.
    std::vector<const SeatingMove *> waiting;
    for (const SeatingMove &move : seating.moves)
        waiting.push_back(&move);
    std::vector<std::string> unseatedFirst;
    int moved = 0;
    // Repeats while a pass moves someone. If A goes from 1 to a full table 2 and B from 2 to 3,
    // which has room, the first pass moves B and the second A. A pass without progress ends it, as
    // when A and B swap between two full tables.
    for (bool progress = true; progress && !waiting.empty();) {
        progress = false;
        std::vector<const SeatingMove *> still;
        for (const SeatingMove *move : waiting) {
            const int position = positionNow(list, move->line);
            if (position < 0)
                continue;
            if (move->to == 0 || tableHasFreeSeat(list, move->to)) {
                seatGuest(list, position, move->to);
                ++moved;
                progress = true;
            } else {
                still.push_back(move);
            }
        }
        waiting.swap(still);
    }
    // Everyone still waiting is unseated before anyone is seated again; one at a time, the two
    // halves of a swap would go on blocking each other.
    for (const SeatingMove *move : waiting) {
        const int position = positionNow(list, move->line);
        if (position >= 0)
            seatGuest(list, position, 0);
    }
    for (const SeatingMove *move : waiting) {
        const std::string name = trimmed(guestName(move->line));
        // Looked up by name alone, as unseating changed the table in the line and positionNow
        // would no longer match it.
        const int position = list.findGuest(name);
        if (position >= 0 && guestTable(list.guests()[size_t(position)]) == 0 && tableHasFreeSeat(list, move->to)) {
            seatGuest(list, position, move->to);
            ++moved;
        }
    }
    // The name given at the start counted the planned moves; this one counts the guests who
    // reached their goal.
    if (auto *history = list.history())
        history->nameStep(everyone ? stepname::reseatGuests(moved) : stepname::seatGuests(moved));
    return moved;
}

} // namespace corv
