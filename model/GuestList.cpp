/*
 * Carries out the changes to a list's guests, reserve names and meals while keeping four things in
 * step: the sorted lines, each table's positions into the guest lines, the counters and the name
 * index. An operation checks its input, opens a history step, calls the line and table primitives,
 * which record into the journal, and ends by telling the observers. Undo and redo run these
 * primitives with the journal switched off. Guest lines that come, go or move change positions, so
 * each such change needs its matching update of the table index.
 */
#include "model/GuestList.h"

#include "model/EditHistory.h"
#include "model/Lines.h"
#include "model/StepNames.h"

#include <algorithm>

namespace corv {

namespace {
// One operation is one step of the history unless its caller opened a step.
class OperationStep {
public:
    // The name is built only when a step is really opened, since a nested step's name is dropped.
    // It is built before the operation changes anything, so the callable can still read a line
    // about to go.
    template <typename Name> OperationStep(EditHistory *history, Name &&name) : history_(history)
    {
        if (history_)
            history_->beginStep(history_->stepOpen() ? std::string() : name());
    }
    ~OperationStep()
    {
        if (history_)
            history_->endStep();
    }
    OperationStep(const OperationStep &) = delete;
    OperationStep &operator=(const OperationStep &) = delete;

private:
    EditHistory *history_;
};
} // namespace

// Null without a history, outside a step and during undo or redo. The last case lets revert and
// replay use the recording primitives without recording a second time.
ListJournal *GuestList::journal() const
{
    return history_ ? history_->journal() : nullptr;
}

// Undo and redo derive the flag from the history's saved point, so setting the flag alone would
// not last; the saved point is moved or dropped with it.
void GuestList::setDataChanged(bool changed)
{
    dataChanged_ = changed;
    if (!history_)
        return;
    if (changed)
        history_->forgetSaved();
    else
        history_->markSaved();
}

ListCounters GuestList::counters() const
{
    return {int16_t(s_.guestCount), int16_t(s_.tablesInUse), int16_t(s_.guestsWithMeal), int16_t(s_.guestsWithoutTable),
            int16_t(s_.guestsWithoutMeal)};
}

void GuestList::setCounters(const ListCounters &c)
{
    s_.guestCount = c.guestCount;
    s_.tablesInUse = c.tablesInUse;
    s_.guestsWithMeal = c.guestsWithMeal;
    s_.guestsWithoutTable = c.guestsWithoutTable;
    s_.guestsWithoutMeal = c.guestsWithoutMeal;
}

void GuestList::addObserver(GuestListObserver *observer)
{
    observers_.push_back(observer);
}

void GuestList::removeObserver(GuestListObserver *observer)
{
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

bool GuestList::mealFull(int position) const
{
    // A position that names no meal can take no guest either.
    if (position < 0 || position >= mealsOnOffer())
        return true;
    return mealCount(s_.meals[size_t(position)]) >= kMaxMealGuests;
}

namespace {
bool validPosition(int position, size_t size)
{
    return position >= 0 && size_t(position) < size;
}
} // namespace

// Compares exact columns, letter case included, so `field` must already be padded to kMealWidth.
// `except` lets a meal keep its own name in a rename; -1 leaves none out.
bool GuestList::mealOfferedElsewhere(const std::string &field, int except) const
{
    for (size_t m = 0; m < s_.meals.size(); ++m) {
        if (int(m) != except && std::string_view(s_.meals[m]).substr(0, kMealWidth) == field)
            return true;
    }
    return false;
}

int GuestList::guestsWithMealField(const std::string &field) const
{
    int n = 0;
    for (const auto &g : s_.guests)
        n += std::string_view(g).substr(kMealColumn, kMealWidth) == field ? 1 : 0;
    return n;
}

void GuestList::setListHeading(std::string_view heading)
{
    OperationStep step(history_, [] { return stepname::changeHeading(); });
    std::string text(heading.substr(0, std::min<size_t>(heading.size(), kHeadingWidth)));
    if (auto *j = journal())
        j->heading(s_.listHeading, text);
    s_.listHeading = std::move(text);
    dataChanged_ = true;
}

// upper_bound puts a line after those that compare equal, so equal entries stay in the order they
// were added. The table index is not touched: a caller adding a guest follows with shiftIndexUp.
int GuestList::insertLine(ListKind kind, std::string line)
{
    auto &list = s_.lines(kind);
    auto it = std::upper_bound(list.begin(), list.end(), line,
                               [](std::string_view a, std::string_view b) { return compareLines(a, b) < 0; });
    int position = int(it - list.begin());
    insertAt(kind, position, std::move(line));
    return position;
}

// The line is recorded and indexed before the insertion moves its text away. The position must
// keep the list sorted, as nothing here checks it.
void GuestList::insertAt(ListKind kind, int position, std::string line)
{
    if (auto *j = journal())
        j->insertLine(kind, position, line);
    for (auto *o : observers_)
        o->lineAboutToBeInserted(kind, position);
    indexAdd(kind, line);
    s_.lines(kind).insert(size_t(position), std::move(line));
    for (auto *o : observers_)
        o->lineInserted(kind, position);
}

// Recording and un-indexing read the line in the list, so both come before the erase. The table
// index still counts the erased line until the caller adjusts it.
void GuestList::eraseLine(ListKind kind, int position)
{
    if (auto *j = journal())
        j->eraseLine(kind, position, s_.lines(kind)[size_t(position)]);
    for (auto *o : observers_)
        o->lineAboutToBeRemoved(kind, position);
    indexRemove(kind, s_.lines(kind)[size_t(position)]);
    s_.lines(kind).erase(size_t(position));
    for (auto *o : observers_)
        o->lineRemoved(kind, position);
}

// Changes a line's text, keeps the list sorted and returns the line's final position, which may
// differ from p. A line that still fits between its neighbours, ties included, is rewritten where
// it is; otherwise it is erased and inserted, and for a guest the table index follows.
int GuestList::replaceLine(ListKind kind, int p, std::string line)
{
    auto &list = s_.lines(kind);
    auto less = [](std::string_view a, std::string_view b) { return compareLines(a, b) < 0; };
    // Where the new text sorts among the other lines.
    auto before = list.begin() + p;
    int q;
    if ((p == 0 || !less(line, list[size_t(p - 1)])) &&
        (p + 1 == int(list.size()) || !less(list[size_t(p + 1)], line))) {
        q = p;
    } else if (p > 0 && less(line, list[size_t(p - 1)])) {
        // Moving up: the lines before p keep their positions when p goes, so the bound is the
        // final position.
        q = int(std::upper_bound(list.begin(), before, line, less) - list.begin());
    } else {
        // Moving down: removing p pulls the later lines up by one, hence the -1. In A, C, E, G
        // with C at 1 becoming F, the bound is 3 and F ends at 2: A, E, F, G.
        q = int(std::upper_bound(before + 1, list.end(), line, less) - list.begin()) - 1;
    }
    if (q == p) {
        setLine(kind, p, std::move(line));
        return p;
    }
    eraseLine(kind, p);
    insertAt(kind, q, std::move(line));
    if (kind == ListKind::Guests)
        remapIndex(p, q);
    return q;
}

// Nothing is sorted here, so the new text must belong at this position. The old text leaves the
// name index before the list drops it.
void GuestList::setLine(ListKind kind, int position, std::string line)
{
    auto &list = s_.lines(kind);
    if (auto *j = journal())
        j->setLine(kind, position, list[size_t(position)], line);
    indexRemove(kind, list[size_t(position)]);
    indexAdd(kind, line);
    list.set(size_t(position), line);
    for (auto *o : observers_)
        o->lineReplaced(kind, position);
}

// Follows a guest line from p to q; the lines between move one place the other way. With p = 2 and
// q = 5, position 2 becomes 5 and 3, 4, 5 become 2, 3, 4. Swapping the arguments gives the
// inverse, which revert relies on.
void GuestList::remapIndex(int p, int q)
{
    if (auto *j = journal())
        j->remap(p, q);
    for (int t = 1; t <= kMaxTable; ++t) {
        TableRecord &rec = s_.table(t);
        bool moved = false;
        for (int j = 1; j <= rec[0]; ++j) {
            int x = rec[size_t(j)];
            if (x == p) {
                x = q;
                moved = true;
            } else if (p < x && x <= q) {
                --x;
            } else if (q <= x && x < p) {
                ++x;
            }
            rec[size_t(j)] = int16_t(x);
        }
        // Only the moved entry can break the ascending order: with 2 going to 5, slots 2, 4 become
        // 5, 3 and are sorted to 3, 5.
        if (moved)
            std::sort(rec.begin() + 1, rec.begin() + 1 + rec[0]);
    }
}

// Makes room for a guest line inserted at `from`: with from = 4, slots 3, 4, 5 become 3, 5, 6. The
// new guest's own slot is added afterwards, or it would be shifted too.
void GuestList::shiftIndexUp(int from)
{
    if (auto *j = journal())
        j->shiftUp(from);
    for (int u = 1; u <= kMaxTable; ++u) {
        TableRecord &rec = s_.table(u);
        for (int j = 1; j <= rec[0]; ++j) {
            if (rec[size_t(j)] >= from)
                ++rec[size_t(j)];
        }
    }
}

// Closes the gap of a guest line erased at `from`: with from = 4, slots 3, 4, 5 become 3, 3, 4.
// The former 4 can then no longer be told from the 3.
void GuestList::shiftIndexDown(int from)
{
    // Slots that held `from` become from - 1 like those below it that stay: the
    // journal lists them so the shift can be taken back.
    std::vector<std::pair<int, int>> atFrom;
    ListJournal *journal = this->journal();
    for (int u = 1; u <= kMaxTable; ++u) {
        TableRecord &rec = s_.table(u);
        for (int j = 1; j <= rec[0]; ++j) {
            if (rec[size_t(j)] >= from) {
                if (journal && rec[size_t(j)] == from)
                    atFrom.emplace_back(u, j);
                --rec[size_t(j)];
            }
        }
    }
    if (journal)
        journal->shiftDown(from, atFrom);
}

// Slot 0 of a record is the count n; slots 1 to n hold guest positions in ascending order. The
// table must have a free slot, and `slot` lies in 1 to n + 1. The leftover value just past the
// count is recorded because it gets overwritten and undo puts it back.
void GuestList::tableInsert(int t, int slot, int value)
{
    TableRecord &rec = s_.table(t);
    const int n = rec[0];
    if (auto *j = journal())
        j->tableInsert(t, slot, value, rec[size_t(n + 1)]);
    for (int j = n; j >= slot; --j)
        rec[size_t(j + 1)] = rec[size_t(j)];
    rec[size_t(slot)] = int16_t(value);
    rec[0] = int16_t(n + 1);
}

void GuestList::tableInsertUndo(int t, int slot, int oldPastCount)
{
    TableRecord &rec = s_.table(t);
    const int n = rec[0] - 1;
    for (int j = slot; j <= n; ++j)
        rec[size_t(j)] = rec[size_t(j + 1)];
    rec[size_t(n + 1)] = int16_t(oldPastCount);
    rec[0] = int16_t(n);
}

// n is the count before the erase. With `moved` the later slots close up; without it only the
// count drops, which is enough for the last slot. `slot` is 0 when the guest was found in no slot,
// and 0 is then recorded as the value.
void GuestList::tableErase(int t, int n, int slot, bool moved)
{
    TableRecord &rec = s_.table(t);
    if (auto *j = journal())
        j->tableErase(t, n, slot, slot >= 1 && slot <= kTableCapacity ? rec[size_t(slot)] : 0, moved);
    rec[0] = int16_t(n - 1);
    if (moved) {
        for (int j = slot + 1; j <= n; ++j)
            rec[size_t(j - 1)] = rec[size_t(j)];
    }
}

// The old value is needed only when slots were moved over it; otherwise it still lies past the
// count, and raising the count brings it back.
void GuestList::tableEraseUndo(int t, int n, int slot, int value, bool moved)
{
    TableRecord &rec = s_.table(t);
    if (moved) {
        for (int j = n; j > slot; --j)
            rec[size_t(j)] = rec[size_t(j - 1)];
        rec[size_t(slot)] = int16_t(value);
    }
    rec[0] = int16_t(n);
}

// m is a meal position or -1 for none, t a table number or 0 for none. Refusals come before the
// step opens, so a false return leaves list and history untouched.
bool GuestList::addGuest(std::string_view name, int m, int t)
{
    // A 16-bit counter, a table's 50 slots or a meal line's four columns would
    // overflow; the entry dialog refuses these first, with a message.
    if (s_.guestCount >= kMaxGuests || t < 0 || t > kMaxTable || (t > 0 && s_.table(t)[0] >= kTableCapacity) ||
        m < -1 || (m >= 0 && mealFull(m)))
        return false;
    OperationStep step(history_, [&] { return stepname::addGuest(name); });

    std::string mealField(kMealWidth, ' ');
    if (m >= 0) {
        // Copied, because replaceLine rewrites the meal line. From here the meal goes by its
        // field, not by m, as its line may have moved.
        const std::string meal(s_.meals[size_t(m)]);
        mealField = mealName(meal);
        replaceLine(ListKind::Meals, m, makeMealLine(mealField, mealCount(meal) + 1));
        ++s_.guestsWithMeal;
    } else {
        ++s_.guestsWithoutMeal;
    }

    // The order matters: insert the line, shift the old positions, then add the new one. With p =
    // 4, a table holding 2, 5 becomes 2, 6 and then takes 4 in slot 2, giving 2, 4, 6.
    int p = insertLine(ListKind::Guests, makeGuestLine(name, mealField, t));
    shiftIndexUp(p);

    if (t > 0) {
        // The new position goes before the first of the table's positions past it.
        const TableRecord &rec = s_.table(t);
        const int n = rec[0];
        int k = 1;
        while (k <= n && rec[size_t(k)] < p)
            ++k;
        if (n == 0)
            ++s_.tablesInUse;
        tableInsert(t, k, p);
    } else {
        ++s_.guestsWithoutTable;
    }
    ++s_.guestCount;
    finish();
    return true;
}

bool GuestList::removeGuest(int p)
{
    if (!validPosition(p, s_.guests.size()))
        return false;
    OperationStep step(history_, [&] { return stepname::deleteGuest(guestName(s_.guests[size_t(p)])); });
    const std::string line(s_.guests[size_t(p)]);
    const std::string meal = guestMeal(line);
    const int t = guestTable(line);
    eraseLine(ListKind::Guests, p);

    if (isBlank(meal)) {
        --s_.guestsWithoutMeal;
    } else {
        for (size_t i = 0; i < s_.meals.size(); ++i) {
            if (mealName(s_.meals[i]) == meal) {
                // The count stops at 0 rather than going negative. The loop ends here, so a move
                // of the meal line cannot disturb it.
                replaceLine(ListKind::Meals, int(i), makeMealLine(meal, std::max(0, mealCount(s_.meals[i]) - 1)));
                break;
            }
        }
        // A guest's meal always counts in guestsWithMeal, even one no meal line names.
        --s_.guestsWithMeal;
    }

    // The guest's own entry is the first of its table's positions at or past p.
    int k = 0;
    // Looked up before the shift, which turns p into p - 1 and would make this search find the
    // next guest. With p = 4 and slots 2, 4, 7, k is 2; the shift gives 2, 3, 6 and erasing slot 2
    // leaves 2, 6.
    if (t > 0 && t <= kMaxTable) {
        const TableRecord &rec = s_.table(t);
        for (int j = 1; j <= rec[0] && k == 0; ++j) {
            if (rec[size_t(j)] >= p)
                k = j;
        }
    }
    shiftIndexDown(p);

    // A guest whose table number is out of range or whose table record is empty is counted as one
    // without a table.
    if (t > 0 && t <= kMaxTable && s_.table(t)[0] > 0) {
        const int n = s_.table(t)[0];
        if (n == 1)
            --s_.tablesInUse;
        tableErase(t, n, k, n != 1 && k > 0 && k < n);
    } else {
        --s_.guestsWithoutTable;
    }
    --s_.guestCount;
    finish();
    return true;
}

bool GuestList::addReserve(std::string_view name)
{
    // The list file holds at most 100 reserve names.
    if (s_.reserves.size() >= size_t(kMaxReserves))
        return false;
    OperationStep step(history_, [&] { return stepname::addReserve(name); });
    insertLine(ListKind::Reserves, makeReserveLine(name));
    finish();
    return true;
}

bool GuestList::removeReserve(int position)
{
    if (!validPosition(position, s_.reserves.size()))
        return false;
    OperationStep step(history_, [&] { return stepname::deleteReserve(s_.reserves[size_t(position)]); });
    eraseLine(ListKind::Reserves, position);
    finish();
    return true;
}

// `count` must match the guests who already carry this meal field: if three guest lines name a
// meal that no meal line offers, only a count of 3 is taken.
bool GuestList::addMeal(std::string_view name, int count)
{
    // A meal line without a name, two of one name or a count that is not its
    // guests' would break the meal counts; a file holds at most 10 meals.
    const std::string field = fitText(name, kMealWidth);
    if (s_.meals.size() >= size_t(kMaxMeals) || isBlank(field) || mealOfferedElsewhere(field, -1) ||
        count != guestsWithMealField(field))
        return false;
    OperationStep step(history_, [&] { return stepname::addMeal(name); });
    insertLine(ListKind::Meals, makeMealLine(name, count));
    finish();
    return true;
}

bool GuestList::removeMeal(int position)
{
    if (!validPosition(position, s_.meals.size()))
        return false;
    OperationStep step(history_, [&] { return stepname::deleteMeal(mealName(s_.meals[size_t(position)])); });
    mealProcedure(position, false, {});
    return true;
}

// The new name may equal this meal's own but not another's. Letter case counts, so two meals may
// differ in case alone.
bool GuestList::renameMeal(int position, std::string_view newName)
{
    const std::string field = fitText(newName, kMealWidth);
    if (!validPosition(position, s_.meals.size()) || isBlank(field) || mealOfferedElsewhere(field, position))
        return false;
    OperationStep step(history_, [&] { return stepname::renameMeal(mealName(s_.meals[size_t(position)])); });
    mealProcedure(position, true, newName);
    return true;
}

namespace {
bool lineLess(std::string_view a, std::string_view b)
{
    return compareLines(a, b) < 0;
}

// Whether columns 34-53 of a guest line (blank-padded) hold exactly `field` (20 characters).
bool mealFieldIs(std::string_view line, const std::string &field)
{
    const size_t end = size_t(kMealColumn + kMealWidth);
    if (line.size() >= end)
        return line.substr(size_t(kMealColumn), size_t(kMealWidth)) == field;
    for (size_t i = 0; i < size_t(kMealWidth); ++i) {
        const size_t at = size_t(kMealColumn) + i;
        if ((at < line.size() ? line[at] : ' ') != field[i])
            return false;
    }
    return true;
}
} // namespace

// Tries to give every guest of a meal the new field without moving a line. It collects the
// positions, tests each new text against its neighbours and only then writes, so false means
// nothing has changed and the caller must go line by line. On true, `changed` is the number of
// lines rewritten, possibly 0.
bool GuestList::rewriteMealInPlace(const std::string &name, const std::string &newField, int &changed)
{
    auto &guests = s_.guests;
    std::vector<int> at;
    for (int g = 0; g < int(guests.size()); ++g) {
        if (mealFieldIs(guests[size_t(g)], name))
            at.push_back(g);
    }
    // A new meal moves a line only where it ties with a neighbour on everything
    // before the meal; see whether any would, before anything is written.
    const int n = int(guests.size());
    std::string self, other;
    // Builds the future text of line g in the given buffer. The returned view lasts only until
    // that buffer is used again, so comparing two neighbours takes two buffers.
    auto newText = [&](int g, std::string &out) -> std::string_view {
        out = guests[size_t(g)];
        out.resize(std::max(out.size(), size_t(kMealColumn + kMealWidth)), ' ');
        out.replace(size_t(kMealColumn), size_t(kMealWidth), newField);
        return out;
    };
    for (size_t i = 0; i < at.size(); ++i) {
        const int g = at[i];
        newText(g, self);
        // A neighbour that is also being rewritten must be compared by its new text, or two guests
        // alike up to the meal would seem to change order.
        const bool prevChanges = i > 0 && at[i - 1] == g - 1;
        const bool nextChanges = i + 1 < at.size() && at[i + 1] == g + 1;
        if (g > 0 && lineLess(self, prevChanges ? newText(g - 1, other) : guests[size_t(g - 1)]))
            return false;
        if (g + 1 < n && lineLess(nextChanges ? newText(g + 1, other) : guests[size_t(g + 1)], self))
            return false;
    }
    if (ListJournal *j = journal()) {
        // One record for them all, unless a line is too short to hold the field whole.
        const bool whole = std::all_of(
            at.begin(), at.end(), [&](int g) { return guests[size_t(g)].size() >= size_t(kMealColumn + kMealWidth); });
        if (whole && !at.empty())
            j->mealFields(at, name, newField);
        for (int g : at) {
            if (!whole)
                j->setLine(ListKind::Guests, g, guests[size_t(g)], newText(g, self));
        }
    }
    for (int g : at) {
        if (guests[size_t(g)].size() >= size_t(kMealColumn + kMealWidth))
            guests.overwrite(size_t(g), size_t(kMealColumn), newField);
        else
            guests.set(size_t(g), newText(g, self));
    }
    changed = int(at.size());
    if (!at.empty()) {
        for (auto *o : observers_)
            o->linesReplaced(ListKind::Guests, at.front(), at.back());
    }
    return true;
}

// Shared by delete and rename; p must be valid. A count of 0 on the meal line skips the guests
// altogether. The in-place rewrite is tried first, and the loop takes over when a line would have
// to move.
void GuestList::mealProcedure(int p, bool rename, std::string_view newName)
{
    const std::string name = mealName(s_.meals[size_t(p)]);
    const int count = mealCount(s_.meals[size_t(p)]);
    const std::string newField = rename ? fitText(newName, kMealWidth) : std::string(kMealWidth, ' ');
    int changed = 0;
    if (count > 0 && rewriteMealInPlace(name, newField, changed)) {
        if (!rename) {
            // Deleting a meal of 12 guests turns 40 with and 5 without a meal into 28 and 17; a
            // rename leaves both counters alone.
            s_.guestsWithMeal -= changed;
            s_.guestsWithoutMeal += changed;
        }
    } else if (count > 0) {
        // Lines that move: one at a time, the table index following each.
        for (int g = 0; g < s_.guestCount;) {
            const std::string_view line = s_.guests[size_t(g)];
            if (!mealFieldIs(line, name)) {
                ++g;
                continue;
            }
            // A copy, because the view points into the list that replaceLine changes.
            std::string updated(line);
            updated.resize(std::max(updated.size(), size_t(kMealColumn + kMealWidth)), ' ');
            updated.replace(kMealColumn, kMealWidth, newField);
            if (!rename) {
                --s_.guestsWithMeal;
                ++s_.guestsWithoutMeal;
            }
            // A line that moved down brought the next one to g; look at g again.
            if (replaceLine(ListKind::Guests, g, std::move(updated)) <= g)
                ++g;
        }
    }
    // Rewriting guests leaves the meal lines alone, so p still names the old meal. A rename then
    // inserts a new line at its sorted place with the old count.
    eraseLine(ListKind::Meals, p);
    dataChanged_ = true;
    // renameMeal checked the new name; the count is the guests just rewritten.
    if (rename)
        insertLine(ListKind::Meals, makeMealLine(newField, count));
    finish();
}

// Adds many guests in one pass instead of one sorted insertion each. It picks the entries that fit
// and builds their lines, updates the meal lines, merges the new guest lines into the old and
// rewrites the affected table records. Returns how many were added; an entry with an invalid or
// full meal or table is left out, and the rest go on.
int GuestList::addGuests(const std::vector<NewGuest> &entries)
{
    // Which entries addGuest would take, in turn, and their lines.
    std::vector<int> mealCounts;
    std::vector<std::string> mealFields;
    for (const auto &m : s_.meals) {
        mealCounts.push_back(mealCount(m));
        mealFields.push_back(mealName(m));
    }
    // Running totals, so an entry also sees the places taken earlier in this batch: a table with
    // one free slot takes the first entry and refuses the second.
    std::array<int, kTableRecords> seated{};
    for (int t = 1; t <= kMaxTable; ++t)
        seated[size_t(t - 1)] = s_.table(t)[0];
    LineList added;
    added.reserve(entries.size(), entries.size() * size_t(kGuestLineWidth));
    std::string line;
    int withMeal = 0, withoutTable = 0;
    const std::string noMeal(kMealWidth, ' ');
    for (const NewGuest &e : entries) {
        if (s_.guestCount + int(added.size()) >= kMaxGuests)
            break;
        const bool mealOk = e.mealPosition == -1 || (e.mealPosition >= 0 && e.mealPosition < int(mealCounts.size()) &&
                                                     mealCounts[size_t(e.mealPosition)] < kMaxMealGuests);
        const bool tableOk =
            e.table == 0 || (e.table >= 1 && e.table <= kMaxTable && seated[size_t(e.table - 1)] < kTableCapacity);
        if (!mealOk || !tableOk)
            continue;
        if (e.mealPosition >= 0) {
            ++mealCounts[size_t(e.mealPosition)];
            ++withMeal;
        }
        if (e.table > 0)
            ++seated[size_t(e.table - 1)];
        else
            ++withoutTable;
        writeGuestLine(line, e.name, e.mealPosition >= 0 ? mealFields[size_t(e.mealPosition)] : noMeal, e.table);
        added.push_back(line);
    }
    if (added.empty())
        return 0;

    const int count = int(added.size());
    OperationStep step(history_, [&] { return stepname::importGuests(count); });
    ListJournal *journal = this->journal();

    // The meal lines first, each with its new count; one may move among meals
    // whose names differ only in case.
    for (size_t m = 0; m < mealFields.size(); ++m) {
        if (mealCounts[m] == mealCount(s_.meals[m]))
            continue;
        // Found by name, as an earlier replaceLine may have changed the order.
        for (size_t k = 0; k < s_.meals.size(); ++k) {
            if (mealName(s_.meals[k]) == mealFields[m]) {
                replaceLine(ListKind::Meals, int(k), makeMealLine(mealFields[m], mealCounts[m]));
                break;
            }
        }
    }

    for (auto *o : observers_)
        o->listAboutToBeReplaced();

    // Equal lines keep the order one insertion after another gives: the old ones first.
    sortLines(added);
    auto &old = s_.guests;
    // Onto an empty list the new lines are the list as they stand: no copy.
    const bool copy = !old.empty();
    LineList merged;
    if (copy)
        merged.reserve(old.size() + added.size(), (old.size() + added.size()) * size_t(kGuestLineWidth));
    // Maps each old position to its place in the merged list. Merging B, D into A, C sends 0, 1 to
    // 0, 2 and records insertions at 1 and 3.
    std::vector<int> oldTo(old.size());
    std::array<std::vector<int16_t>, kTableRecords> newSeats;
    size_t i = 0, k = 0;
    while (i < old.size() || k < added.size()) {
        if (k == added.size() || (i < old.size() && !lineLess(added[k], old[i]))) {
            oldTo[i] = int(i + k);
            merged.push_back(old[i++]);
        } else {
            const int p = int(i + k);
            // In ascending order of the final positions: inserted one by one they
            // give the merged list, removed in reverse they give the old one back.
            if (journal)
                journal->insertLine(ListKind::Guests, p, added[k]);
            const int t = guestTable(added[k]);
            if (t > 0)
                newSeats[size_t(t - 1)].push_back(int16_t(p));
            if (copy)
                merged.push_back(added[k]);
            ++k;
        }
    }
    old = copy ? std::move(merged) : std::move(added);
    // The merge went past indexAdd, so the name index is rebuilt at the next findGuest.
    indexStale();

    // Each table's seats: the old ones at their new positions, the new ones among them.
    for (int t = 1; t <= kMaxTable; ++t) {
        TableRecord &rec = s_.table(t);
        const int n = rec[0];
        const auto &seats = newSeats[size_t(t - 1)];
        if (n == 0 && seats.empty())
            continue;
        std::vector<int16_t> now;
        now.reserve(size_t(n) + seats.size());
        for (int s = 1; s <= n; ++s) {
            const int x = rec[size_t(s)];
            now.push_back(int16_t(x >= 0 && x < int(oldTo.size()) ? oldTo[size_t(x)] : x));
        }
        const size_t oldSeats = now.size();
        now.insert(now.end(), seats.begin(), seats.end());
        std::inplace_merge(now.begin(), now.begin() + long(oldSeats), now.end());
        if (std::equal(now.begin(), now.end(), rec.begin() + 1) && seats.empty())
            continue;
        if (n == 0)
            ++s_.tablesInUse;
        // Recorded as the table emptied and filled again, slot by slot.
        for (int s = n; s >= 1; --s)
            tableErase(t, s, s, false);
        // Each insertion appends just past the count. No index shift is recorded for the merge, so
        // these records alone carry the old seats' new positions and let undo restore the former
        // ones.
        for (size_t s = 0; s < now.size(); ++s)
            tableInsert(t, int(s) + 1, now[s]);
    }
    s_.guestCount += count;
    s_.guestsWithMeal += withMeal;
    s_.guestsWithoutMeal += count - withMeal;
    s_.guestsWithoutTable += withoutTable;

    for (auto *o : observers_)
        o->listReplaced();
    finish();
    return count;
}

namespace {
// Whether the comparison key of field equals key, without building the field's key.
bool keyEquals(std::string_view field, const std::string &key)
{
    // Skips whatever is not an ASCII letter or digit and folds letters to capitals: the field
    // O'Brien, Al matches the key OBRIENAL. Key and field must run out together.
    size_t k = 0;
    for (char c : field) {
        char f = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
        if (!((f >= 'A' && f <= 'Z') || (f >= '0' && f <= '9')))
            continue;
        if (k == key.size() || key[k] != f)
            return false;
        ++k;
    }
    return k == key.size();
}

std::string_view nameField(std::string_view line)
{
    return line.substr(0, std::min(line.size(), size_t(kNameWidth)));
}

// Whether a line's name comes before `name` with letters folded. The sorted
// lists are in this order too, whatever follows the names.
bool foldedNameLess(std::string_view line, const std::string &name)
{
    // Punctuation and blanks count here, unlike in keyEquals, so a place found by this order still
    // needs a key check.
    const std::string_view field = nameField(line);
    const size_t n = std::min(field.size(), name.size());
    for (size_t i = 0; i < n; ++i) {
        char a = field[i], b = name[i];
        a = (a >= 'a' && a <= 'z') ? char(a - 'a' + 'A') : a;
        b = (b >= 'a' && b <= 'z') ? char(b - 'a' + 'A') : b;
        if (a != b)
            return static_cast<unsigned char>(a) < static_cast<unsigned char>(b);
    }
    return field.size() < name.size();
}

// Walks the list and returns the first match, or -1. `width` is the number of leading columns
// compared. An empty key matches the first field that has no letter or digit.
int findByKey(const LineList &list, std::string_view text, int width)
{
    const std::string key = comparisonKey(fitText(text, kNameWidth));
    for (size_t i = 0; i < list.size(); ++i) {
        std::string_view line(list[i]);
        if (keyEquals(line.substr(0, std::min(line.size(), size_t(width))), key))
            return int(i);
    }
    return -1;
}
} // namespace

// A stale index takes no updates, because its rebuild reads the whole guest list anyway.
void GuestList::indexAdd(ListKind kind, std::string_view line)
{
    if (kind == ListKind::Guests && !nameIndexStale_)
        nameIndex_.add(line);
}

void GuestList::indexRemove(ListKind kind, std::string_view line)
{
    if (kind == ListKind::Guests && !nameIndexStale_)
        nameIndex_.remove(line);
}

// Ignores letter case, blanks and punctuation; gives -1 when no guest matches. The name index
// tells how many guests share the key: none ends the search, one allows a binary search, several
// need the walk to find the first.
int GuestList::findGuest(std::string_view text) const
{
    if (nameIndexStale_) {
        nameIndex_.rebuild(s_.guests);
        nameIndexStale_ = false;
    }
    const std::string name = fitText(text, kNameWidth);
    const int holders = nameIndex_.count(name);
    if (holders == 0)
        return -1;
    if (holders == 1) {
        // The one guest of this key mostly has the name as typed, letter case
        // aside: the sorted list finds it without a walk.
        const auto &guests = s_.guests;
        const auto at = std::lower_bound(guests.begin(), guests.end(), name, foldedNameLess);
        // Typed without its apostrophe, OBrien has the key of O'Brien but sorts elsewhere; this
        // check then fails and the walk below finds the guest.
        if (at != guests.end() && keyEquals(nameField(*at), comparisonKey(name)))
            return int(at - guests.begin());
    }
    return findByKey(s_.guests, text, kNameWidth);
}

int GuestList::findReserve(std::string_view text) const
{
    return findByKey(s_.reserves, text, kNameWidth);
}

int GuestList::findMeal(std::string_view text) const
{
    return findByKey(s_.meals, text, kMealWidth);
}

// The exact field wins, so with both Fish and FISH on offer the guest's own one is found; the
// looser key comparison comes second. A blank field means no meal and gives -1.
int GuestList::mealOfField(std::string_view mealField) const
{
    if (isBlank(mealField))
        return -1;
    const std::string wanted = fitText(mealField, kMealWidth);
    for (size_t m = 0; m < s_.meals.size(); ++m) {
        if (mealName(s_.meals[m]) == wanted)
            return int(m);
    }
    return findMeal(mealField);
}

// Empties the list and its history. finish() is not used, since it would mark the list as changed;
// operationDone goes out in a round of its own once every observer has had listReplaced.
void GuestList::resetList()
{
    for (auto *o : observers_)
        o->listAboutToBeReplaced();
    s_.guests.clear();
    nameIndex_.clear();
    nameIndexStale_ = false;
    s_.reserves.clear();
    s_.meals.clear();
    s_.guestCount = s_.guestsWithMeal = s_.tablesInUse = s_.guestsWithoutMeal = s_.guestsWithoutTable = 0;
    dataChanged_ = false;
    for (auto &rec : s_.tableIndex)
        rec[0] = 0;
    s_.listHeading = kDefaultHeading;
    // Comes after the counters are zeroed, because clear() takes them as the start of a step that
    // may be open.
    if (history_)
        history_->clear();
    for (auto *o : observers_)
        o->listReplaced();
    for (auto *o : observers_)
        o->operationDone();
}

// Takes the state as given, without sorting lines or recomputing counters and table records, so
// these must already agree. The old history is dropped and the new list counts as saved.
void GuestList::replaceAll(ListState state)
{
    for (auto *o : observers_)
        o->listAboutToBeReplaced();
    s_ = std::move(state);
    indexStale();
    dataChanged_ = false;
    if (history_)
        history_->clear();
    for (auto *o : observers_)
        o->listReplaced();
    for (auto *o : observers_)
        o->operationDone();
}

template <typename Change> void GuestList::notifyReplaced(Change &&change)
{
    for (auto *o : observers_)
        o->listAboutToBeReplaced();
    change();
    for (auto *o : observers_)
        o->listReplaced();
}

// Swaps in a whole edited state as one undoable step, unlike replaceAll. `next` brings its own
// counters and table records, which must agree with its lines. Counters need no record here, as
// the history takes them before and after each step.
void GuestList::replaceLines(ListState next)
{
    OperationStep step(history_, [] { return stepname::changeMany(); });
    ListJournal *j = journal();
    for (auto *o : observers_)
        o->listAboutToBeReplaced();
    for (auto kind : {ListKind::Guests, ListKind::Reserves, ListKind::Meals}) {
        // Walking both sorted lists gives the lines that went and came; any walk
        // gives a true account, a sorted one the shortest.
        const auto &now = s_.lines(kind);
        const auto &then = next.lines(kind);
        // Erased positions count in the old list, inserted ones in the new. From A, B, D to A, C,
        // D, that is B erased at 1 and an insertion at 1.
        std::vector<std::pair<int, std::string_view>> erased;
        std::vector<int> inserted; // their places only: the list holds their texts
        size_t a = 0, b = 0;
        while (a < now.size() && b < then.size()) {
            const std::string_view was = now[a];
            const std::string_view is = then[b];
            if (was == is) {
                ++a;
                ++b;
            } else if (compareLines(was, is) < 0) {
                erased.emplace_back(int(a++), was);
            } else {
                inserted.push_back(int(b++));
            }
        }
        for (; a < now.size(); ++a)
            erased.emplace_back(int(a), now[a]);
        for (; b < then.size(); ++b)
            inserted.push_back(int(b));
        if (j && (!erased.empty() || !inserted.empty()))
            j->splice(kind, erased, inserted);
    }
    for (int t = 1; t <= kTableRecords; ++t) {
        if (j && s_.table(t) != next.table(t))
            j->table(t, s_.table(t), next.table(t));
    }
    if (j && s_.listHeading != next.listHeading)
        j->heading(s_.listHeading, next.listHeading);
    // Only after the recording, which reads both the old and the new state.
    s_ = std::move(next);
    indexStale();
    for (auto *o : observers_)
        o->listReplaced();
    finish();
}

// Rebuilds a list in one pass. Both position lists must ascend; erased ones count in the list as
// it is, inserted ones in the result, and only the texts of `inserted` are read. Journal,
// observers and table index are left to the caller.
void GuestList::splice(ListKind kind, const std::vector<std::pair<int, std::string_view>> &erased,
                       const std::vector<std::pair<int, std::string_view>> &inserted)
{
    auto &list = s_.lines(kind);
    if (kind == ListKind::Guests)
        indexStale();
    LineList out;
    out.reserve(list.size() - erased.size() + inserted.size(),
                (list.size() - erased.size() + inserted.size()) * size_t(kGuestLineWidth));
    size_t e = 0, i = 0, from = 0;
    const size_t size = list.size() - erased.size() + inserted.size();
    for (size_t at = 0; at < size; ++at) {
        // With A, B, D, B erased at 1 and C inserted at 1: place 0 takes A, place 1 takes C, place
        // 2 skips B and takes D.
        if (i < inserted.size() && size_t(inserted[i].first) == at) {
            out.push_back(inserted[i++].second);
            continue;
        }
        while (e < erased.size() && size_t(erased[e].first) == from) {
            ++e;
            ++from;
        }
        out.push_back(list[from++]);
    }
    list = std::move(out);
}

namespace {
// Lines added in ascending order of their final places, as a bulk add records
// them, are one splice: taken back or made again in one pass instead of one
// insertion at a time. Returns the end of such a run starting at `from`.
size_t insertRunEnd(const std::vector<ListJournal::Change> &all, size_t from)
{
    size_t end = from;
    while (end < all.size() && all[end].op == ListJournal::Op::InsertLine && all[end].kind == all[from].kind &&
           (end == from || all[end].a > all[end - 1].a))
        ++end;
    return end;
}

constexpr size_t kSpliceRun = 16; // shorter runs go line by line, with their own notifications

std::vector<std::pair<int, std::string_view>> runLines(const std::vector<ListJournal::Change> &all, size_t from,
                                                       size_t end)
{
    std::vector<std::pair<int, std::string_view>> lines;
    lines.reserve(end - from);
    for (size_t i = from; i < end; ++i)
        lines.emplace_back(all[i].a, all[i].newText);
    return lines;
}
} // namespace

// Needs no sorting and no index shift, because such a record is made only when the rewrite kept
// every line in place. Positions must ascend, as the first and last give the range reported.
void GuestList::setMealFields(const std::vector<int> &positions, std::string_view field)
{
    for (int g : positions)
        s_.guests.overwrite(size_t(g), size_t(kMealColumn), field);
    if (!positions.empty()) {
        for (auto *o : observers_)
            o->linesReplaced(ListKind::Guests, positions.front(), positions.back());
    }
}

// Undoes a step's changes from last to first, because each recorded position holds only in the
// list as it stood at that change. The journal is not const: the first undo of a splice stores
// texts in it for a later redo.
void GuestList::revert(ListJournal &changes)
{
    using Op = ListJournal::Op;
    const auto all = changes.changes();
    // Runs of insertions, found going forward, are taken back whole.
    std::vector<size_t> runStart(all.size(), 0); // at a run's last change: its first + 1
    // Goes forward to find the runs, which the backward loop then meets at their last change. The
    // start + 1 is stored so that 0 can mean no run: a run from 0 to 19 puts 1 at 19.
    for (size_t i = 0; i < all.size();) {
        const size_t end = all[i].op == Op::InsertLine ? insertRunEnd(all, i) : i + 1;
        if (end - i >= kSpliceRun)
            runStart[end - 1] = i + 1;
        i = end;
    }
    for (size_t k = all.size(); k-- > 0;) {
        if (runStart[k]) {
            const size_t from = runStart[k] - 1;
            const auto lines = runLines(all, from, k + 1);
            notifyReplaced([&] { splice(all[k].kind, lines, {}); });
            // The loop's own decrement goes on to the change before the run.
            k = from;
            continue;
        }
        const ListJournal::Change &c = all[k];
        switch (c.op) {
        case Op::InsertLine:
            eraseLine(c.kind, c.a);
            break;
        case Op::EraseLine:
            insertAt(c.kind, c.a, std::string(c.oldText));
            break;
        case Op::SetLine:
            setLine(c.kind, c.a, std::string(c.oldText));
            break;
        case Op::ShiftUp:
            // After the shift nothing raised stands below c.a + 1: 4, 5 shifted up from 4 became
            // 5, 6, and shifting down from 5 restores them.
            shiftIndexDown(c.a + 1);
            break;
        case Op::ShiftDown:
            // Raising from c.a misses the slots that held exactly c.a, since they sank to c.a - 1;
            // the noted ones are raised singly. For c.a = 4, slots 3, 3, 4 become 3, 3, 5 and then
            // 3, 4, 5.
            shiftIndexUp(c.a);
            for (auto [t, j] : c.heldFrom)
                ++s_.table(t)[size_t(j)];
            break;
        case Op::TableInsert:
            tableInsertUndo(c.a, c.b, c.d);
            break;
        case Op::TableErase:
            tableEraseUndo(c.a, c.b, c.c, c.d, c.moved);
            break;
        case Op::Remap:
            remapIndex(c.b, c.a);
            break;
        case Op::Heading:
            s_.listHeading = std::string(c.oldText);
            break;
        case Op::Splice:
            if (!changes.insertedKept(c.kept)) {
                // The lines this step brought are about to go: keep them to bring back.
                LineList texts;
                const LineList &lines = s_.lines(c.kind);
                texts.reserve(c.inserted.size(), c.inserted.size() * size_t(kGuestLineWidth));
                for (const auto &line : c.inserted)
                    texts.push_back(lines[size_t(line.first)]);
                changes.keepInserted(c.kept, std::move(texts));
            }
            // Erasing needs the positions only.
            notifyReplaced([&] { splice(c.kind, c.inserted, c.erased); });
            break;
        case Op::Table:
            s_.table(c.a) = c.oldRecord;
            break;
        case Op::MealFields:
            setMealFields(c.positions, c.oldText);
            break;
        }
    }
    // The primitives leave the counters alone, so all are put back together. finish() marks the
    // list changed; EditHistory then sets the flag by the saved point.
    setCounters(changes.before);
    finish();
}

// Makes the changes again from first to last, on the list as it was before the step. Long runs of
// insertions go in as one splice, as in revert.
void GuestList::replay(const ListJournal &changes)
{
    using Op = ListJournal::Op;
    const auto all = changes.changes();
    for (size_t k = 0; k < all.size(); ++k) {
        if (all[k].op == Op::InsertLine) {
            const size_t end = insertRunEnd(all, k);
            if (end - k >= kSpliceRun) {
                const auto lines = runLines(all, k, end);
                notifyReplaced([&] { splice(all[k].kind, {}, lines); });
                k = end - 1;
                continue;
            }
        }
        const ListJournal::Change &c = all[k];
        switch (c.op) {
        case Op::InsertLine:
            insertAt(c.kind, c.a, std::string(c.newText));
            break;
        case Op::EraseLine:
            eraseLine(c.kind, c.a);
            break;
        case Op::SetLine:
            setLine(c.kind, c.a, std::string(c.newText));
            break;
        case Op::ShiftUp:
            shiftIndexUp(c.a);
            break;
        case Op::ShiftDown:
            shiftIndexDown(c.a);
            break;
        case Op::TableInsert:
            tableInsert(c.a, c.b, c.c);
            break;
        case Op::TableErase:
            tableErase(c.a, c.b, c.c, c.moved);
            break;
        case Op::Remap:
            remapIndex(c.a, c.b);
            break;
        case Op::Heading:
            s_.listHeading = std::string(c.newText);
            break;
        case Op::Splice:
            // The inserted texts are at hand because the undo before this redo kept them.
            notifyReplaced([&] { splice(c.kind, c.erased, c.inserted); });
            break;
        case Op::Table:
            s_.table(c.a) = c.newRecord;
            break;
        case Op::MealFields:
            setMealFields(c.positions, c.newText);
            break;
        }
    }
    setCounters(changes.after);
    finish();
}

// Called while the operation's step is still open, so with a history the flag set here is
// provisional: closing a step that is kept sets it again from the saved point. Inside a compound
// step, each operation still sends its own operationDone.
void GuestList::finish()
{
    dataChanged_ = true;
    for (auto *o : observers_)
        o->operationDone();
}

} // namespace corv
