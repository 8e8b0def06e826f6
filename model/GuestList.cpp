#include "model/GuestList.h"

#include "model/EditHistory.h"
#include "model/Lines.h"
#include "model/StepNames.h"

#include <algorithm>
#include <cassert>

namespace corv {

namespace {
// One operation is one step of the history unless its caller opened a step.
class OperationStep {
public:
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

ListJournal *GuestList::journal() const
{
    return history_ ? history_->journal() : nullptr;
}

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
    return mealCount(s_.meals[size_t(position)]) >= kMaxMealGuests;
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

int GuestList::insertLine(ListKind kind, std::string line)
{
    auto &list = s_.lines(kind);
    auto it = std::upper_bound(list.begin(), list.end(), line,
                               [](const std::string &a, const std::string &b) { return compareLines(a, b) < 0; });
    int position = int(it - list.begin());
    insertAt(kind, position, std::move(line));
    return position;
}

void GuestList::insertAt(ListKind kind, int position, std::string line)
{
    if (auto *j = journal())
        j->insertLine(kind, position, line);
    for (auto *o : observers_)
        o->lineAboutToBeInserted(kind, position);
    auto &list = s_.lines(kind);
    list.insert(list.begin() + position, std::move(line));
    for (auto *o : observers_)
        o->lineInserted(kind, position);
}

void GuestList::eraseLine(ListKind kind, int position)
{
    if (auto *j = journal())
        j->eraseLine(kind, position, s_.lines(kind)[size_t(position)]);
    for (auto *o : observers_)
        o->lineAboutToBeRemoved(kind, position);
    auto &list = s_.lines(kind);
    list.erase(list.begin() + position);
    for (auto *o : observers_)
        o->lineRemoved(kind, position);
}

int GuestList::replaceLine(ListKind kind, int p, std::string line)
{
    auto &list = s_.lines(kind);
    auto less = [](const std::string &a, const std::string &b) { return compareLines(a, b) < 0; };
    // Where the new text sorts among the other lines.
    auto before = list.begin() + p;
    int q;
    if ((p == 0 || !less(line, list[size_t(p - 1)])) &&
        (p + 1 == int(list.size()) || !less(list[size_t(p + 1)], line))) {
        q = p;
    } else if (p > 0 && less(line, list[size_t(p - 1)])) {
        q = int(std::upper_bound(list.begin(), before, line, less) - list.begin());
    } else {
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

void GuestList::setLine(ListKind kind, int position, std::string line)
{
    auto &list = s_.lines(kind);
    if (auto *j = journal())
        j->setLine(kind, position, list[size_t(position)], line);
    list[size_t(position)] = std::move(line);
    for (auto *o : observers_)
        o->lineReplaced(kind, position);
}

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
        if (moved)
            std::sort(rec.begin() + 1, rec.begin() + 1 + rec[0]);
    }
}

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

void GuestList::addGuest(std::string_view name, int m, int t)
{
    OperationStep step(history_, [&] { return stepname::addGuest(name); });
    assert(s_.guestCount < kMaxGuests);
    assert(t == 0 || (t >= 1 && t <= kMaxTable && s_.table(t)[0] < kTableCapacity));
    assert(m < 0 || !mealFull(m));

    std::string mealField(kMealWidth, ' ');
    if (m >= 0) {
        const std::string meal = s_.meals[size_t(m)];
        mealField = mealName(meal);
        replaceLine(ListKind::Meals, m, makeMealLine(mealField, mealCount(meal) + 1));
        ++s_.guestsWithMeal;
    } else {
        ++s_.guestsWithoutMeal;
    }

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
}

void GuestList::removeGuest(int p)
{
    OperationStep step(history_, [&] { return stepname::deleteGuest(guestName(s_.guests[size_t(p)])); });
    const std::string line = s_.guests[size_t(p)];
    const std::string meal = guestMeal(line);
    const int t = guestTable(line);
    eraseLine(ListKind::Guests, p);

    if (isBlank(meal)) {
        --s_.guestsWithoutMeal;
    } else {
        for (size_t i = 0; i < s_.meals.size(); ++i) {
            if (mealName(s_.meals[i]) == meal) {
                replaceLine(ListKind::Meals, int(i), makeMealLine(meal, std::max(0, mealCount(s_.meals[i]) - 1)));
                break;
            }
        }
        // A guest's meal always counts in guestsWithMeal, even one no meal line names.
        --s_.guestsWithMeal;
    }

    // The guest's own entry is the first of its table's positions at or past p.
    int k = 0;
    if (t > 0 && t <= kMaxTable) {
        const TableRecord &rec = s_.table(t);
        for (int j = 1; j <= rec[0] && k == 0; ++j) {
            if (rec[size_t(j)] >= p)
                k = j;
        }
    }
    shiftIndexDown(p);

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
}

void GuestList::addReserve(std::string_view name)
{
    OperationStep step(history_, [&] { return stepname::addReserve(name); });
    insertLine(ListKind::Reserves, makeReserveLine(name));
    finish();
}

void GuestList::removeReserve(int position)
{
    OperationStep step(history_, [&] { return stepname::deleteReserve(s_.reserves[size_t(position)]); });
    eraseLine(ListKind::Reserves, position);
    finish();
}

void GuestList::addMeal(std::string_view name, int count)
{
    OperationStep step(history_, [&] { return stepname::addMeal(name); });
    insertLine(ListKind::Meals, makeMealLine(name, count));
    finish();
}

void GuestList::removeMeal(int position)
{
    OperationStep step(history_, [&] { return stepname::deleteMeal(mealName(s_.meals[size_t(position)])); });
    mealProcedure(position, false, {});
}

void GuestList::renameMeal(int position, std::string_view newName)
{
    OperationStep step(history_, [&] { return stepname::renameMeal(mealName(s_.meals[size_t(position)])); });
    mealProcedure(position, true, newName);
}

void GuestList::mealProcedure(int p, bool rename, std::string_view newName)
{
    const std::string name = mealName(s_.meals[size_t(p)]);
    const int count = mealCount(s_.meals[size_t(p)]);
    const std::string newField = fitText(newName, kMealWidth);
    if (count > 0) {
        for (int g = 0; g < s_.guestCount;) {
            const std::string &line = s_.guests[size_t(g)];
            if (guestMeal(line) != name) {
                ++g;
                continue;
            }
            std::string updated = line;
            updated.resize(std::max(updated.size(), size_t(kMealColumn + kMealWidth)), ' ');
            if (rename) {
                updated.replace(kMealColumn, kMealWidth, newField);
            } else {
                updated.replace(kMealColumn, kMealWidth, std::string(kMealWidth, ' '));
                --s_.guestsWithMeal;
                ++s_.guestsWithoutMeal;
            }
            // A line that moved down brought the next one to g; look at g again.
            if (replaceLine(ListKind::Guests, g, std::move(updated)) <= g)
                ++g;
        }
    }
    eraseLine(ListKind::Meals, p);
    dataChanged_ = true;
    if (rename)
        addMeal(newField, count);
    else
        finish();
}

namespace {
// Whether the comparison key of field equals key, without building the field's key.
bool keyEquals(std::string_view field, const std::string &key)
{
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

int findByKey(const std::vector<std::string> &list, std::string_view text, int width)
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

int GuestList::findGuest(std::string_view text) const
{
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

void GuestList::resetList()
{
    for (auto *o : observers_)
        o->listAboutToBeReplaced();
    s_.guests.clear();
    s_.reserves.clear();
    s_.meals.clear();
    s_.guestCount = s_.guestsWithMeal = s_.tablesInUse = s_.guestsWithoutMeal = s_.guestsWithoutTable = 0;
    dataChanged_ = false;
    for (auto &rec : s_.tableIndex)
        rec[0] = 0;
    s_.listHeading = kDefaultHeading;
    if (history_)
        history_->clear();
    for (auto *o : observers_)
        o->listReplaced();
    for (auto *o : observers_)
        o->operationDone();
}

void GuestList::replaceAll(ListState state)
{
    for (auto *o : observers_)
        o->listAboutToBeReplaced();
    s_ = std::move(state);
    dataChanged_ = false;
    if (history_)
        history_->clear();
    for (auto *o : observers_)
        o->listReplaced();
    for (auto *o : observers_)
        o->operationDone();
}

void GuestList::revert(const ListJournal &changes)
{
    using Op = ListJournal::Op;
    const auto all = changes.changes();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        const ListJournal::Change &c = *it;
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
            shiftIndexDown(c.a + 1);
            break;
        case Op::ShiftDown:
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
        }
    }
    setCounters(changes.before);
    finish();
}

void GuestList::replay(const ListJournal &changes)
{
    using Op = ListJournal::Op;
    for (const ListJournal::Change &c : changes.changes()) {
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
        }
    }
    setCounters(changes.after);
    finish();
}

void GuestList::finish()
{
    dataChanged_ = true;
    for (auto *o : observers_)
        o->operationDone();
}

} // namespace corv
