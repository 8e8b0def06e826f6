// The guest list of one dinner and every operation that changes it. Callers
// validate first; an operation still refuses, changing nothing, what the list
// cannot hold, in every build.
#pragma once

#include "model/Lines.h"
#include "model/ListJournal.h"
#include "model/ListState.h"
#include "model/NameIndex.h"

#include <string>
#include <string_view>
#include <vector>

namespace corv {

// Views hear about every line inserted, removed or replaced, before and after,
// so they can update one row instead of rebuilding. operationDone() ends every
// changing operation.
class GuestListObserver {
public:
    virtual ~GuestListObserver() = default;
    virtual void lineAboutToBeInserted(ListKind, int /*position*/) {}
    virtual void lineInserted(ListKind, int /*position*/) {}
    virtual void lineAboutToBeRemoved(ListKind, int /*position*/) {}
    virtual void lineRemoved(ListKind, int /*position*/) {}
    virtual void lineReplaced(ListKind, int /*position*/) {}
    // Some lines in [first, last] were replaced in place; none moved.
    virtual void linesReplaced(ListKind kind, int first, int last)
    {
        for (int p = first; p <= last; ++p)
            lineReplaced(kind, p);
    }
    virtual void listAboutToBeReplaced() {} // reset or load: every list changes at once
    virtual void listReplaced() {}
    virtual void operationDone() {} // counters may have changed: refresh totals
};

class EditHistory;

// One guest for GuestList::addGuests.
struct NewGuest {
    std::string name;      // taken as 30 characters
    int mealPosition = -1; // in the meal list as it is when addGuests is called; -1 none
    int table = 0;         // 0 none, else 1-99
};

// Every change of the lists, index, counters or heading goes through the private
// primitives below (insertAt, eraseLine, replaceLine, the index shifts and table
// edits), which record it into the attached EditHistory: a new operation that
// writes the state directly would escape undo.
class GuestList {
public:
    GuestList() = default;
    GuestList(const GuestList &) = delete;
    GuestList &operator=(const GuestList &) = delete;

    void addObserver(GuestListObserver *observer);
    void removeObserver(GuestListObserver *observer);

    const ListState &state() const { return s_; }
    const LineList &guests() const { return s_.guests; }
    const LineList &reserves() const { return s_.reserves; }
    const LineList &meals() const { return s_.meals; }
    const LineList &lines(ListKind kind) const { return s_.lines(kind); }

    int guestCount() const { return s_.guestCount; }
    int tablesInUse() const { return s_.tablesInUse; }
    int guestsWithMeal() const { return s_.guestsWithMeal; }
    int guestsWithoutTable() const { return s_.guestsWithoutTable; }
    int guestsWithoutMeal() const { return s_.guestsWithoutMeal; }
    int reserveCount() const { return int(s_.reserves.size()); }
    int mealsOnOffer() const { return int(s_.meals.size()); }
    const TableRecord &table(int t) const { return s_.table(t); }
    // 0 for a number that names no table (0 is "no table").
    int guestsAtTable(int t) const { return t >= 1 && t <= kTableRecords ? s_.table(t)[0] : 0; }
    // True when the meal line at position already counts kMaxMealGuests guests,
    // the most its four columns can show: it can take no further guest.
    bool mealFull(int position) const;

    const std::string &listHeading() const { return s_.listHeading; }
    // Sets the heading (cut to 40 characters) and marks the list changed.
    void setListHeading(std::string_view heading);

    bool dataChanged() const { return dataChanged_; }
    // false: the list was saved (the history marks this point); true: the file no
    // longer holds any point of the history.
    void setDataChanged(bool changed);

    // The history every change is recorded into (EditHistory attaches itself).
    EditHistory *history() const { return history_; }
    void setHistory(EditHistory *history) { history_ = history; }
    ListCounters counters() const;
    // Take a recorded step back, or make it again (the history calls these).
    // Taking a step back keeps the texts its record left in the list (see ListJournal::splice).
    void revert(ListJournal &changes);
    void replay(const ListJournal &changes);

    // Each returns false, with the list, its history and its views untouched,
    // when the list cannot take the change: a position that names no entry, or
    // what the checks noted below refuse.
    //
    // name: taken as 30 characters; mealPosition: -1 for none; table: 0 for none.
    // Refused: kMaxGuests guests already, a table outside 1-99 or full, a meal
    // that is full (mealFull).
    bool addGuest(std::string_view name, int mealPosition, int table);
    bool removeGuest(int position);
    // Adds many guests at once, with the same lines, counters, meal counts and
    // table index as addGuest called for each in turn, in time linear in the list;
    // one step of the history ("Import N Guests" unless a step is open). A guest
    // addGuest could not take is skipped: one past kMaxGuests, a table outside
    // 1-99 or already full, a meal position not on offer or a meal full. Views
    // hear of changed meal lines, then one reset (listAboutToBeReplaced,
    // listReplaced) for the guests, then operationDone. Returns the number added.
    int addGuests(const std::vector<NewGuest> &guests);
    // Refused: kMaxReserves names already.
    bool addReserve(std::string_view name);
    bool removeReserve(int position);
    // count: the guests who have the meal already (0 for a new meal). Refused:
    // kMaxMeals meals already, a blank name, a name another meal line has, a
    // count other than the guests whose meal field is that name.
    bool addMeal(std::string_view name, int count);
    bool removeMeal(int position);
    // Refused: a blank name, or one another meal line has.
    bool renameMeal(int position, std::string_view newName);

    int findGuest(std::string_view text) const;
    int findReserve(std::string_view text) const;
    int findMeal(std::string_view text) const;
    // The meal line a guest's meal field names: the one of exactly that name, by
    // comparison key only when none is exact (a file may offer "Fish" and "FISH");
    // -1 for a blank field or no such meal.
    int mealOfField(std::string_view mealField) const;

    // Many changes at once (an import, a plan applied): the lines, counters, index
    // and heading become those of `state`, in one pass, as one change the history
    // can take back. `state` keeps the model's rules (sorted lists, counters and
    // index that agree with the lines). The views are told the whole list changed.
    // Outside an open step it is a step named "Change Many Entries".
    void replaceLines(ListState state);

    void resetList();
    // Open: the whole state replaced by a file's content; the list is unchanged.
    void replaceAll(ListState state);

private:
    // Whether a meal line other than `except` has exactly this 20-character name.
    bool mealOfferedElsewhere(const std::string &field, int except) const;
    int guestsWithMealField(const std::string &field) const;
    int insertLine(ListKind kind, std::string line);
    void eraseLine(ListKind kind, int position);
    // Replaces a line; it normally returns to its position. If it does not (two
    // guests of the same name), the table index follows the guest.
    // Returns the position the line took.
    int replaceLine(ListKind kind, int position, std::string line);
    void mealProcedure(int position, bool rename, std::string_view newName);
    // Rewrites the meal field of every guest that has `name` in place and tells
    // the views once. False (and nothing changed) when a line would leave its place.
    bool rewriteMealInPlace(const std::string &name, const std::string &newField, int &changed);
    void finish();
    void insertAt(ListKind kind, int position, std::string line);
    void setLine(ListKind kind, int position, std::string line);
    ListJournal *journal() const;
    // Index positions of every seated guest at or past `from` move one up or down.
    void shiftIndexUp(int from);
    void shiftIndexDown(int from);
    // The guest at position `from` now stands at `to`; the index follows.
    void remapIndex(int from, int to);
    void tableInsert(int table, int slot, int value);
    void tableInsertUndo(int table, int slot, int oldPastCount);
    void tableErase(int table, int oldCount, int slot, bool moved);
    void tableEraseUndo(int table, int oldCount, int slot, int value, bool moved);
    void setCounters(const ListCounters &c);
    template <typename Change> void notifyReplaced(Change &&change);
    // Writes `field` over the meal field of the guest lines at `positions`, in place.
    void setMealFields(const std::vector<int> &positions, std::string_view field);
    // Erases the lines at `erased` (positions now) and inserts those of `inserted`
    // (positions afterwards), in one pass.
    void splice(ListKind kind, const std::vector<std::pair<int, std::string_view>> &erased,
                const std::vector<std::pair<int, std::string_view>> &inserted);

    // The guest names' keys: kept with every guest line inserted, erased or
    // replaced one by one; made again from the lines when first needed after a
    // change of many lines at once.
    void indexAdd(ListKind kind, std::string_view line);
    void indexRemove(ListKind kind, std::string_view line);
    void indexStale() { nameIndexStale_ = true; }

    friend class EditHistory;
    ListState s_;
    mutable NameIndex nameIndex_{kNameWidth};
    mutable bool nameIndexStale_ = true;
    bool dataChanged_ = false;
    EditHistory *history_ = nullptr;
    std::vector<GuestListObserver *> observers_;
};

} // namespace corv
