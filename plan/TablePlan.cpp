/*
 * Keeps the room layout and the seating wishes in step with the guest list. Changes go through
 * changeTable or changeWishes, which put the new value in place, tell the observers and record a
 * PlanStep holding the values before and after. Line notifications just collect names;
 * followWishes and settlePlaces act when the step closes, or after the operation when there is no
 * history. Default places come from placeOf when first needed, even inside const readers. Undo and
 * redo put values back through putTable and putWishes, which record nothing themselves.
 */
#include "plan/TablePlan.h"

#include "model/Lines.h"
#include "model/StepNames.h"
#include "plan/PlanStep.h"

#include <algorithm>

namespace corv {

namespace {

// The per-table arrays have 100 slots with 0 unused, so a number from a caller must pass this test
// before it serves as an index.
bool validNumber(int table)
{
    return table >= 1 && table <= kMaxTable;
}

} // namespace

// The history is taken from the list once, here, and may be null. Tables that already have guests
// get their default places at the end, when the plan has no observers yet, so nobody is told of
// them.
TablePlan::TablePlan(GuestList &list)
    : list_(list), history_(list.history()), wishes_(std::make_shared<const PlanWishes>())
{
    list_.addObserver(this);
    if (history_) {
        history_->addObserver(this);
        history_->addFollower(this);
    }
    settlePlaces();
}

TablePlan::~TablePlan()
{
    list_.removeObserver(this);
    if (history_) {
        history_->removeObserver(this);
        history_->removeFollower(this);
    }
}

void TablePlan::addObserver(TablePlanObserver *observer)
{
    observers_.push_back(observer);
}

void TablePlan::removeObserver(TablePlanObserver *observer)
{
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

bool TablePlan::placed(int table) const
{
    return validNumber(table) && tables_[size_t(table)].has_value();
}

bool TablePlan::shown(int table) const
{
    return placed(table) || (validNumber(table) && list_.guestsAtTable(table) > 0);
}

std::vector<int> TablePlan::shownTables() const
{
    std::vector<int> tables;
    for (int t = 1; t <= kMaxTable; ++t) {
        if (shown(t))
            tables.push_back(t);
    }
    return tables;
}

PlanTable TablePlan::table(int table) const
{
    if (placed(table))
        return *tables_[size_t(table)];
    PlanTable t;
    t.number = table;
    // A number out of range yields a table with default fields and that number; placeOf would
    // index past the arrays.
    if (validNumber(table)) {
        const PlanPoint at = placeOf(table);
        t.x = at.x;
        t.y = at.y;
    }
    return t;
}

int TablePlan::seats(int table) const
{
    return placed(table) ? tables_[size_t(table)]->seats : kDefaultSeats;
}

// Default places do not count: a plan whose tables merely have guests, with no wishes and an empty
// extra_, has nothing of its own to keep.
bool TablePlan::hasState() const
{
    return !wishes_->empty() || !extra_.empty() ||
           std::any_of(tables_.begin(), tables_.end(), [](const auto &t) { return t.has_value(); });
}

PlanContent TablePlan::content() const
{
    PlanContent c;
    // table() fills in the default place of a table nobody placed, so such a table counts as
    // placed once this content is loaded again.
    for (int t : shownTables())
        c.tables.push_back(table(t));
    c.wishes = *wishes_;
    c.extra = extra_;
    return c;
}

// One table can yield two points, its own and its default one. The table in `except` is left out,
// so its own points do not block its search for a cell.
std::vector<PlanPoint> TablePlan::takenPoints(int except) const
{
    std::vector<PlanPoint> taken;
    for (int t = 1; t <= kMaxTable; ++t) {
        if (t == except)
            continue;
        const auto &placedTable = tables_[size_t(t)];
        if (placedTable)
            taken.push_back({placedTable->x, placedTable->y});
        // A placed table's default place stays its own: undoing its first move brings it back there.
        if (defaultPlaces_[size_t(t)])
            taken.push_back(*defaultPlaces_[size_t(t)]);
    }
    return taken;
}

// For an unplaced table the point found is cached, so later calls give the same one until
// settlePlaces or load clears it. The number must be in range.
PlanPoint TablePlan::placeOf(int table) const
{
    if (placed(table))
        return {tables_[size_t(table)]->x, tables_[size_t(table)]->y};
    auto &place = defaultPlaces_[size_t(table)];
    if (!place) {
        const std::vector<PlanPoint> taken = takenPoints(table);
        // With tables 3, 5 and 8 waiting and nothing on the plan, 3 finds no taken points and
        // sizes the grid for three tables. Then 5 and 8 find 3's point taken and keep that column
        // count, so all three stand on one grid.
        if (taken.empty() || gridColumns_ == 0) {
            // A fresh grid: square enough for every table now waiting for a place.
            int waiting = 0;
            for (int t = 1; t <= kMaxTable; ++t)
                waiting += shown(t) && !placed(t) && !defaultPlaces_[size_t(t)];
            gridColumns_ = gridColumns(waiting);
        }
        place = gridCell(firstFreeCell(taken, gridColumns_), gridColumns_);
    }
    return *place;
}

// Places are dropped before new ones are given, so a freed cell can be used again at once: if the
// guests of unplaced table 4 all move to table 9, 4's cell is open when 9 looks for one.
void TablePlan::settlePlaces()
{
    std::vector<int> changed;
    for (int t = 1; t <= kMaxTable; ++t) {
        if (!shown(t) && defaultPlaces_[size_t(t)]) {
            defaultPlaces_[size_t(t)].reset();
            changed.push_back(t);
        }
    }
    // With no placed table and no default place left, the column count is forgotten and the next
    // layout chooses one to suit its own tables.
    bool none = true;
    for (int t = 1; t <= kMaxTable; ++t)
        none = none && !defaultPlaces_[size_t(t)] && !tables_[size_t(t)];
    if (none)
        gridColumns_ = 0;
    // In number order, so a fresh layout is a grid of the tables in number order.
    for (int t = 1; t <= kMaxTable; ++t) {
        if (shown(t) && !placed(t) && !defaultPlaces_[size_t(t)]) {
            placeOf(t);
            changed.push_back(t);
        }
    }
    // Told only after the last place is given, so an observer that asks about another table sees
    // the settled layout.
    for (int t : changed)
        notifyTable(t);
}

// Expects a number the caller has checked. Setting the value already there returns true without a
// step.
bool TablePlan::changeTable(int table, std::optional<PlanTable> after, std::string stepName)
{
    // A copy, since putTable overwrites this slot and the recorded step needs the old value for
    // undo.
    const std::optional<PlanTable> before = tables_[size_t(table)];
    if (before == after)
        return true;
    if (after && !before) {
        // Its default place is kept for it (see takenPoints).
        placeOf(table);
    }
    StepGuard step(history_, std::move(stepName));
    putTable(table, after);
    if (history_)
        history_->record(std::make_unique<PlanStep>(*this, table, before, after));
    markChanged();
    return true;
}

// A table with guests is shown even if nobody placed it, so it is refused here; moveTable or
// setTableProperties places it instead.
bool TablePlan::addTable(const PlanTable &table)
{
    if (!planTableValid(table) || shown(table.number))
        return false;
    return changeTable(table.number, table, stepname::addTable(table.number));
}

// Moving an unplaced table to the very point it stands on is still a change: it had no value
// before and has one after.
bool TablePlan::moveTable(int table, int x, int y)
{
    if (!shown(table) || std::abs(x) > kMaxPlanCoordinate || std::abs(y) > kMaxPlanCoordinate)
        return false;
    PlanTable after = this->table(table);
    after.x = x;
    after.y = y;
    return changeTable(table, after, stepname::moveTable(table));
}

// The new values are laid over the table as shown and checked together, so its place and other
// fields carry over, and nothing is stored if the result is out of range.
bool TablePlan::setTableProperties(int table, const TableProperties &properties)
{
    if (!shown(table))
        return false;
    PlanTable after = this->table(table);
    after.name = properties.name;
    after.shape = properties.shape;
    after.seats = properties.seats;
    after.keep = properties.keep;
    if (!planTableValid(after))
        return false;
    return changeTable(table, after, stepname::tableProperties(table));
}

// A guest is unseated by leaving the list and being added again with table 0, name and meal kept.
// With a history both happen in one step, so followWishes finds the guest still held and leaves
// the wishes alone.
bool TablePlan::removeTable(int table)
{
    if (!shown(table))
        return false;
    StepGuard step(history_, stepname::removeTable(table));
    while (list_.guestsAtTable(table) > 0) {
        const int position = list_.table(table)[1];
        // Copied before the removal, because the name and meal are needed to add the guest again.
        const std::string line(list_.guests()[size_t(position)]);
        const std::string name = guestName(line);
        const std::string meal = guestMeal(line);
        // Found again after the removal: lowering the meal's count may reorder meals.
        if (!list_.removeGuest(position) || !list_.addGuest(name, list_.mealOfField(meal), 0)) {
            step.abandon();
            return false;
        }
    }
    // For a table that was never placed this changes nothing; settlePlaces clears its default
    // place once it has no guests.
    return changeTable(table, std::nullopt, stepname::removeTable(table));
}

bool TablePlan::setWishes(PlanWishes wishes, std::string stepName)
{
    wishes.keepOnly([this](std::string_view name) { return heldByList(name); });
    // Compared after unheld names are dropped, so a request that differs only by such names makes
    // no step.
    if (wishes == *wishes_)
        return false;
    StepGuard step(history_, std::move(stepName));
    changeWishes(std::make_shared<const PlanWishes>(std::move(wishes)));
    return true;
}

// The wishes are immutable and shared by pointer, so the recorded step keeps the old and new ones
// without copying the names.
void TablePlan::changeWishes(std::shared_ptr<const PlanWishes> after)
{
    std::shared_ptr<const PlanWishes> before = wishes_;
    putWishes(after);
    if (history_)
        history_->record(std::make_unique<PlanStep>(*this, std::move(before), std::move(after)));
    markChanged();
}

// Default places are not settled here, since the list may still be changing within the same step.
void TablePlan::putTable(int table, const std::optional<PlanTable> &value)
{
    tables_[size_t(table)] = value;
    notifyTable(table);
}

void TablePlan::putWishes(std::shared_ptr<const PlanWishes> wishes)
{
    wishes_ = std::move(wishes);
    setWishKeys();
    for (auto *o : observers_)
        o->planWishesChanged();
}

// Must run whenever wishes_ is replaced: lineAboutToBeRemoved does a binary search in these keys,
// which needs them sorted and current.
void TablePlan::setWishKeys()
{
    wishKeys_.clear();
    for (const auto &party : wishes_->parties) {
        for (const auto &name : party)
            wishKeys_.push_back(comparisonKey(name));
    }
    for (const auto &pair : wishes_->apart) {
        wishKeys_.push_back(comparisonKey(pair[0]));
        wishKeys_.push_back(comparisonKey(pair[1]));
    }
    std::sort(wishKeys_.begin(), wishKeys_.end());
    wishKeys_.erase(std::unique(wishKeys_.begin(), wishKeys_.end()), wishKeys_.end());
}

// A blank name, or one longer than kNameWidth after trimming, counts as held by neither list and
// is not looked up.
bool TablePlan::heldByList(std::string_view name) const
{
    const std::string n = trimmed(name);
    if (n.empty() || n.size() > size_t(kNameWidth))
        return false;
    return list_.findGuest(n) >= 0 || list_.findReserve(n) >= 0;
}

void TablePlan::markChanged()
{
    // With a history the step's end decides (back at the saved point is saved).
    if (!history_)
        list_.setDataChanged(true);
}

void TablePlan::notifyTable(int table)
{
    for (auto *o : observers_)
        o->planTableChanged(table);
}

void TablePlan::reset()
{
    load({});
}

std::vector<std::string> TablePlan::load(PlanContent content)
{
    for (auto &t : tables_)
        t.reset();
    for (auto &t : content.tables) {
        // Validity is tested before the number is used as an index. Of two entries for table 4 the
        // first stays, as the second finds the slot filled.
        if (planTableValid(t) && !tables_[size_t(t.number)])
            tables_[size_t(t.number)] = std::move(t);
    }
    std::vector<std::string> dropped =
        content.wishes.keepOnly([this](std::string_view name) { return heldByList(name); });
    wishes_ = std::make_shared<const PlanWishes>(std::move(content.wishes));
    setWishKeys();
    extra_ = std::move(content.extra);
    for (auto &p : defaultPlaces_)
        p.reset();
    gridColumns_ = 0;
    // A table listed without a place stands where the default grid has room, after the others.
    for (int number : content.withoutPlace) {
        if (placed(number)) {
            const PlanPoint at = gridCell(firstFreeCell(takenPoints(number), gridColumns(int(content.tables.size()))),
                                          gridColumns(int(content.tables.size())));
            tables_[size_t(number)]->x = at.x;
            tables_[size_t(number)]->y = at.y;
        }
    }
    // Names gathered under the old plan must not act on the new wishes.
    leaving_.clear();
    arriving_.clear();
    recheckWishes_ = false;
    const auto observers = std::move(observers_);
    observers_.clear();
    settlePlaces(); // quietly: everyone hears of the whole plan at once
    observers_ = observers;
    for (auto *o : observers_)
        o->planReplaced();
    return dropped;
}

size_t TablePlan::memoryBytes() const
{
    // A string of capacity 15 or less is taken to sit inside its own object and adds nothing.
    auto heap = [](const std::string &s) { return s.capacity() > 15 ? s.capacity() + 1 : 0; };
    size_t bytes = sizeof(*this) + heap(extra_);
    for (const auto &t : tables_) {
        if (t)
            bytes += heap(t->name) + heap(t->extra);
    }
    // sizeof does not evaluate its operand, so parties[0] is fine on an empty vector.
    bytes += sizeof(PlanWishes) + wishes_->parties.capacity() * sizeof(wishes_->parties[0]) +
             wishes_->apart.capacity() * sizeof(wishes_->apart[0]);
    for (const auto &party : wishes_->parties) {
        bytes += party.capacity() * sizeof(std::string);
        for (const auto &name : party)
            bytes += heap(name);
    }
    for (const auto &pair : wishes_->apart)
        bytes += heap(pair[0]) + heap(pair[1]);
    bytes += wishKeys_.capacity() * sizeof(std::string);
    for (const auto &key : wishKeys_)
        bytes += heap(key);
    return bytes;
}

// Following the list.

void TablePlan::lineAboutToBeRemoved(ListKind kind, int position)
{
    // While undo or redo replays, the recorded PlanSteps restore the wishes, so collecting names
    // would change them a second time.
    if (kind == ListKind::Meals || wishKeys_.empty() || (history_ && history_->replaying()))
        return;
    // Read while the line is still there. Whether the guest is gone for good shows only later, as
    // it may return or go to the other list within the step.
    std::string name = trimmed(guestName(list_.lines(kind)[size_t(position)]));
    if (std::binary_search(wishKeys_.begin(), wishKeys_.end(), comparisonKey(name)))
        leaving_.push_back(std::move(name));
}

void TablePlan::lineInserted(ListKind kind, int position)
{
    // Only a name coming in the step a wished-for name left can be that guest renamed.
    if (kind == ListKind::Meals || leaving_.empty() || (history_ && history_->replaying()))
        return;
    arriving_.push_back(trimmed(guestName(list_.lines(kind)[size_t(position)])));
}

void TablePlan::listAboutToBeReplaced()
{
    if (!wishKeys_.empty() && !(history_ && history_->replaying()))
        recheckWishes_ = true;
}

void TablePlan::operationDone()
{
    // Without a history there is no step end to wait for. While a step is open nothing is done
    // here; stepClosing does it once for the whole step.
    if (!history_) {
        followWishes();
        settlePlaces();
    } else if (!history_->stepOpen()) {
        // New or Open (outside any step): the plan that comes with them follows.
        leaving_.clear();
        arriving_.clear();
        settlePlaces();
    }
}

void TablePlan::historyChanged()
{
    // Undo, redo or an abandoned step may have seated or unseated a table.
    if (!history_->stepOpen())
        settlePlaces();
}

// Runs before the step ends, so wishes renamed or dropped here belong to it and one undo restores
// guest and wishes together.
void TablePlan::stepClosing()
{
    followWishes();
    settlePlaces();
}

void TablePlan::followWishes()
{
    if (leaving_.empty() && !recheckWishes_) {
        arriving_.clear();
        return;
    }
    // A guest who left or came several times counts once; the rename test below relies on exact
    // counts of one.
    auto once = [](std::vector<std::string> &names, const std::string &name) {
        if (std::none_of(names.begin(), names.end(), [&](const std::string &n) { return sameGuest(n, name); }))
            names.push_back(name);
    };
    PlanWishes wishes = *wishes_;
    std::vector<std::string> gone, came;
    for (const auto &name : leaving_) {
        if (!heldByList(name))
            once(gone, name);
    }
    for (const auto &name : arriving_) {
        if (heldByList(name) && !wishes.names(name))
            once(came, name);
    }
    // Emptied before changeWishes runs in its own step below, so a nested stepClosing would find
    // nothing left to follow.
    leaving_.clear();
    arriving_.clear();
    // One wished-for guest gone and one new name come in one step: the guest was renamed.
    if (gone.size() == 1 && came.size() == 1) {
        // If A leaves and B comes, B takes over A's wishes. If A leaves and both B and C come,
        // nothing tells which one A became, so A is dropped.
        wishes.rename(gone[0], came[0]);
    } else {
        for (const auto &name : gone)
            wishes.drop(name);
    }
    if (recheckWishes_) {
        recheckWishes_ = false;
        wishes.keepOnly([this](std::string_view name) { return heldByList(name); });
    }
    if (wishes == *wishes_)
        return;
    StepGuard step(history_, stepname::changeMany());
    changeWishes(std::make_shared<const PlanWishes>(std::move(wishes)));
}

} // namespace corv
