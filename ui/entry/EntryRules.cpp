/*
 * Decides whether one confirmed entry may go into the lists and, if so, changes them. A commit
 * runs through the empty-entry shortcut, the check for a vanished entry, the length and duplicate
 * checks, and then the list operations; the first check that ends it returns its outcome. The edit
 * state supplies the mode, the list and the positions to work on. The duplicate lookups of an add
 * write their result into those same positions, so a move must not reach them: it still needs its
 * source position.
 */
#include "ui/entry/EntryRules.h"

#include "model/EditHistory.h"
#include "model/EditState.h"
#include "model/GuestList.h"
#include "model/Lines.h"
#include "model/StepNames.h"
#include "ui/entry/EntryTexts.h"
#include "ui/entry/TableText.h"

namespace corv {

namespace {

using Kind = EntryOutcome::Kind;

// Takes the outcome by value, so flags already set on it, such as statusCleared and nameText,
// survive into the refusal.
EntryOutcome refuse(EntryOutcome out, const char *message, EntryField field)
{
    out.kind = Kind::Refused;
    out.message = message;
    out.field = field;
    return out;
}

// A change or move whose entry is gone has nothing left to act on.
EntryOutcome nothingLeft()
{
    EntryOutcome out;
    out.closes = true;
    return out;
}

bool validPosition(int position, int size)
{
    // Covers both "nothing selected" (-1) and a position past the end of a list that has since
    // shrunk.
    return position >= 0 && position < size;
}

} // namespace

EntryRules::EntryRules(GuestList &list, EditState &state) : list_(list), state_(state) {}

EntryOutcome EntryRules::validateAndCommit(const EntryInput &input)
{
    return state_.entryList == 'm' ? validateAndCommitMeal(input) : validateAndCommitName(input);
}

int EntryRules::mealPositionOf(const std::string &mealField) const
{
    return list_.mealOfField(mealField);
}

EntryOutcome EntryRules::validateAndCommitName(const EntryInput &in)
{
    using namespace entrytext;
    const bool add = state_.entryMode != 'c';
    // For a move this is the destination, so the source entry lies in the other list; for a change
    // it is the list holding the entry.
    const bool guests = state_.entryList == 'g';
    const bool move = add && state_.moveFlag;
    // A position outside the meals on offer counts as no meal.
    const int meal = validPosition(in.mealPosition, list_.mealsOnOffer()) ? in.mealPosition : -1;

    EntryOutcome out;
    // Done on a blank add is no error: the outcome stays NothingToDo with closes false, and the
    // dialog closes itself.
    if (add && in.doneFlag && in.name.empty() && in.tableText.empty() && meal < 0)
        return out;
    out.statusCleared = true;

    if (move && !(guests ? validPosition(state_.selReserve, list_.reserveCount())
                         : validPosition(state_.selGuest, list_.guestCount())))
        return nothingLeft();
    if (!add && !(guests ? validPosition(state_.selGuest, list_.guestCount())
                         : validPosition(state_.selReserve, list_.reserveCount())))
        return nothingLeft();

    // A change is exempt because it replaces a line instead of adding one.
    if (guests && add && list_.guestCount() >= kMaxGuests)
        return refuse(out, kGuestListFull, EntryField::Name);

    const std::string entered = trimmedLeft(in.name);
    const std::string name = fitText(entered, kNameWidth);
    // The minimum applies to the text without its leading spaces: "  Al" counts as 2, is refused,
    // and "Al" goes back into the field.
    if (entered.size() < 3) {
        out.nameText = entered;
        return refuse(out, kNameLength, EntryField::Name);
    }

    int table = 0;
    if (guests) {
        if (!readTableText(in.tableText, table))
            return refuse(out, kBadTable, EntryField::Table);

        int storedTable = 0;
        int storedMeal = -1;
        if (!add) {
            const std::string_view line = list_.guests()[size_t(state_.selGuest)];
            storedTable = guestTable(line);
            storedMeal = mealPositionOf(guestMeal(line));
            // An unchanged entry ends here, before any history step is opened.
            if (name == guestName(line) && table == storedTable && storedMeal == meal)
                return out;
        }
        // A guest already at the table is part of its count, so only an arrival is checked. With
        // table 7 full, renaming a guest seated there passes, while changing one from table 3 to 7
        // is refused. Table 0 means no table and has no limit.
        if (table > 0 && (add || table != storedTable) && list_.guestsAtTable(table) >= kTableCapacity)
            return refuse(out, kTableFull, EntryField::Table);
        if (meal >= 0 && (add || meal != storedMeal) && list_.mealFull(meal))
            return refuse(out, kMealFull, EntryField::Meal);
    } else if (!add) {
        if (name == column(list_.reserves()[size_t(state_.selReserve)], 0, kNameWidth))
            return out;
    }

    // A move skips the lookups because its name is still in the source list. For an add, a hit
    // leaves the position of the existing entry in the state.
    if (add && !move) {
        state_.selReserve = list_.findReserve(name);
        if (state_.selReserve >= 0)
            return refuse(out, kInReserveList, EntryField::Name);
        state_.selGuest = list_.findGuest(name);
        if (state_.selGuest >= 0)
            return refuse(out, kInGuestList, EntryField::Name);
    }

    if (!add) {
        if (guests) {
            // Copied before the removal, since the line it comes from is about to go.
            const std::string before = guestName(list_.guests()[size_t(state_.selGuest)]);
            StepGuard step(list_.history(), stepname::changeGuest(before));
            // A change is a removal followed by an addition under one step. If the removal fails,
            // the addition is not attempted and the step is abandoned.
            if (!list_.removeGuest(state_.selGuest) || !list_.addGuest(name, meal, table))
                step.abandon();
        } else {
            StepGuard step(list_.history(), stepname::changeReserve(list_.reserves()[size_t(state_.selReserve)]));
            if (!list_.removeReserve(state_.selReserve) || !list_.addReserve(name))
                step.abandon();
        }
        out.kind = Kind::Changed;
        out.closes = true;
        return out;
    }

    if (guests) {
        // A move is one step: the reserve name leaves as the guest arrives.
        StepGuard step(move ? list_.history() : nullptr, stepname::moveToGuests(name));
        // The test of move comes first, so a plain add never removes anything.
        if ((move && !list_.removeReserve(state_.selReserve)) || !list_.addGuest(name, meal, table))
            step.abandon();
    } else {
        StepGuard step(move ? list_.history() : nullptr, stepname::moveToReserve(name));
        if ((move && !list_.removeGuest(state_.selGuest)) || !list_.addReserve(name))
            step.abandon();
    }
    out.kind = Kind::Added;
    // A plain guest add leaves the dialog open for the next name; a reserve add does so until the
    // list is full.
    out.closes = move || (!guests && list_.reserveCount() >= kMaxReserves);
    return out;
}

EntryOutcome EntryRules::validateAndCommitMeal(const EntryInput &in)
{
    using namespace entrytext;
    const bool add = state_.entryMode != 'c';

    EntryOutcome out;
    if (add && in.doneFlag && in.name.empty())
        return out;
    out.statusCleared = true;

    if (!add && !validPosition(state_.selMeal, list_.mealsOnOffer()))
        return nothingLeft();

    const std::string entered = trimmedLeft(in.name);
    const std::string name = fitText(entered, kMealWidth);
    if (entered.size() < 3) {
        out.nameText = entered;
        return refuse(out, kMealLength, EntryField::Name);
    }

    if (!add) {
        if (name == mealName(list_.meals()[size_t(state_.selMeal)]))
            return out;
        // Two meal lines with one name would share their guests' counts.
        const int other = list_.findMeal(name);
        // A hit on the meal being renamed is no duplicate.
        if (other >= 0 && other != state_.selMeal)
            return refuse(out, kInMealList, EntryField::Name);
        list_.renameMeal(state_.selMeal, name);
        out.kind = Kind::Changed;
        out.closes = true;
        return out;
    }

    // The lookup result stays in the state: the existing meal's position on refusal.
    state_.selMeal = list_.findMeal(name);
    if (state_.selMeal >= 0)
        return refuse(out, kInMealList, EntryField::Name);
    list_.addMeal(name, 0);
    out.kind = Kind::Added;
    out.closes = list_.mealsOnOffer() >= kMaxMeals;
    return out;
}

} // namespace corv
