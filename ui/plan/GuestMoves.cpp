/*
 * Moves named guests by filling in the entry dialog's fields for them and letting its rules commit
 * the change. The names are first narrowed to the guests that would move, then the table number
 * and the free seats are checked for the group as a whole, and then the guests are committed one
 * by one inside a single undo step. guestsFitTable runs just the first two stages, so it answers
 * without touching the list.
 */
#include "ui/plan/GuestMoves.h"

#include "model/EditHistory.h"
#include "model/EditState.h"
#include "model/GuestList.h"
#include "model/Lines.h"
#include "model/StepNames.h"
#include "ui/entry/EntryRules.h"
#include "ui/entry/EntryTexts.h"

namespace corv {

namespace {

// The guests that would really move: on the list, and not at `table` already.
std::vector<std::string> movingGuests(const GuestList &list, const std::vector<std::string> &names, int table)
{
    std::vector<std::string> moving;
    moving.reserve(names.size());
    for (const std::string &name : names) {
        const int position = list.findGuest(name);
        if (position >= 0 && guestTable(list.guests()[size_t(position)]) != table)
            moving.push_back(guestName(list.guests()[size_t(position)]));
    }
    return moving;
}

const char *refusal(const GuestList &list, int table, size_t incoming)
{
    if (table < 0 || table > kMaxTable)
        return entrytext::kBadTable;
    // Guests already at the table are not in `incoming`, so they are not counted twice: 48 seated
    // and 2 arriving make 50 and pass, 3 arriving make 51 and are refused. Table 0 has no limit.
    if (table > 0 && size_t(list.guestsAtTable(table)) + incoming > size_t(kTableCapacity))
        return entrytext::kTableFull;
    return nullptr;
}

} // namespace

bool guestsFitTable(const GuestList &list, const std::vector<std::string> &names, int table)
{
    return !refusal(list, table, movingGuests(list, names, table).size());
}

GuestMoveOutcome moveGuests(GuestList &list, const std::vector<std::string> &names, int table)
{
    GuestMoveOutcome out;
    const std::vector<std::string> moving = movingGuests(list, names, table);
    if (const char *message = refusal(list, table, moving.size())) {
        out.refused = true;
        out.message = message;
        return out;
    }
    // No one to move is a success with moved at 0, and no undo step is opened for it.
    if (moving.empty())
        return out;

    std::string name;
    if (moving.size() == 1)
        name = table > 0 ? stepname::seatGuest(moving.front(), table) : stepname::unseatGuest(moving.front());
    else
        name =
            table > 0 ? stepname::seatGuestsAt(int(moving.size()), table) : stepname::unseatGuests(int(moving.size()));
    StepGuard step(list.history(), std::move(name));
    const std::string tableText = table > 0 ? std::to_string(table) : std::string();
    for (const std::string &guest : moving) {
        EditState state;
        state.entryMode = 'c';
        state.entryList = 'g';
        // Looked up by name in each round, so a commit that shifts the lines does not leave a
        // stale position.
        state.selGuest = list.findGuest(guest);
        if (state.selGuest < 0)
            continue;
        EntryRules rules(list, state);
        EntryInput input;
        input.name = guest;
        // Name and meal go back in as they stand, so the table text is the field that changes.
        input.mealPosition = list.mealOfField(guestMeal(list.guests()[size_t(state.selGuest)]));
        input.tableText = tableText;
        const EntryOutcome outcome = rules.validateAndCommitName(input);
        if (outcome.refused()) {
            // One guest the rules refuse stops the whole move: all or nothing.
            step.abandon();
            // Drops the count of guests moved before the refusal, since the step they were in is
            // abandoned.
            out = {};
            out.refused = true;
            out.message = outcome.message;
            return out;
        }
        if (outcome.kind == EntryOutcome::Kind::Changed)
            ++out.moved;
    }
    return out;
}

} // namespace corv
