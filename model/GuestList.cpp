#include "model/GuestList.h"

#include "model/Lines.h"

#include <algorithm>
#include <cassert>

namespace corv {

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
    s_.listHeading = std::string(heading.substr(0, std::min<size_t>(heading.size(), kHeadingWidth)));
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
    for (auto *o : observers_)
        o->lineAboutToBeInserted(kind, position);
    auto &list = s_.lines(kind);
    list.insert(list.begin() + position, std::move(line));
    for (auto *o : observers_)
        o->lineInserted(kind, position);
}

void GuestList::eraseLine(ListKind kind, int position)
{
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
        list[size_t(p)] = std::move(line);
        for (auto *o : observers_)
            o->lineReplaced(kind, p);
        return p;
    }
    eraseLine(kind, p);
    insertAt(kind, q, std::move(line));
    if (kind != ListKind::Guests)
        return q;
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
    return q;
}

void GuestList::addGuest(std::string_view name, int m, int t)
{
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

    int k = 0;
    for (int u = 1; u <= kMaxTable; ++u) {
        TableRecord &rec = s_.table(u);
        for (int j = 1; j <= rec[0]; ++j) {
            if (rec[size_t(j)] >= p) {
                ++rec[size_t(j)];
                if (u == t && k == 0)
                    k = j;
            }
        }
    }

    if (t > 0) {
        TableRecord &rec = s_.table(t);
        int n = rec[0];
        if (n == 0)
            ++s_.tablesInUse;
        rec[0] = int16_t(n + 1);
        if (k == 0) {
            rec[size_t(n + 1)] = int16_t(p);
        } else {
            for (int j = n; j >= k; --j)
                rec[size_t(j + 1)] = rec[size_t(j)];
            rec[size_t(k)] = int16_t(p);
        }
    } else {
        ++s_.guestsWithoutTable;
    }
    ++s_.guestCount;
    finish();
}

void GuestList::removeGuest(int p)
{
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

    int k = 0;
    for (int u = 1; u <= kMaxTable; ++u) {
        TableRecord &rec = s_.table(u);
        for (int j = 1; j <= rec[0]; ++j) {
            if (rec[size_t(j)] >= p) {
                if (u == t && k == 0)
                    k = j;
                --rec[size_t(j)];
            }
        }
    }

    if (t > 0 && t <= kMaxTable && s_.table(t)[0] > 0) {
        TableRecord &rec = s_.table(t);
        int n = rec[0];
        rec[0] = int16_t(n - 1);
        if (n == 1) {
            --s_.tablesInUse;
        } else if (k > 0 && k < n) {
            for (int j = k + 1; j <= n; ++j)
                rec[size_t(j - 1)] = rec[size_t(j)];
        }
    } else {
        --s_.guestsWithoutTable;
    }
    --s_.guestCount;
    finish();
}

void GuestList::addReserve(std::string_view name)
{
    insertLine(ListKind::Reserves, makeReserveLine(name));
    finish();
}

void GuestList::removeReserve(int position)
{
    eraseLine(ListKind::Reserves, position);
    finish();
}

void GuestList::addMeal(std::string_view name, int count)
{
    insertLine(ListKind::Meals, makeMealLine(name, count));
    finish();
}

void GuestList::removeMeal(int position)
{
    mealProcedure(position, false, {});
}

void GuestList::renameMeal(int position, std::string_view newName)
{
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
    for (auto *o : observers_)
        o->listReplaced();
    for (auto *o : observers_)
        o->operationDone();
}

void GuestList::finish()
{
    dataChanged_ = true;
    for (auto *o : observers_)
        o->operationDone();
}

} // namespace corv
