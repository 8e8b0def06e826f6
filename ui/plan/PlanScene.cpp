/*
 * Keeps the plan's table items in step with the guest list and the table plan, both of which the
 * scene observes. Line notifications just mark tables in dirty_ or set mealsTouched_;
 * operationDone then brings the marked tables up to date in one pass. Rows are reused as guests
 * come and go, so selection is carried over by guest name and the current place is kept as a table
 * number and a name. Seating wishes are turned into member numbers, and tableOfWished_ tracks
 * where those members sit, so syncTable can update it one table at a time before markWishes
 * compares tables.
 */
#include "ui/plan/PlanScene.h"

#include "model/Lines.h"
#include "model/StepNames.h"
#include "platform/Cp1252.h"
#include "ui/plan/GuestItem.h"
#include "ui/plan/PlanDrag.h"
#include "ui/plan/TableItem.h"

#include <QGraphicsView>

#include <algorithm>
#include <cmath>
#include <set>

namespace corv {

namespace {
// Ten meals at most are on offer: ten colours told apart at a glance.
const QColor kMealColours[kMaxMeals] = {
    {230, 25, 75},  {60, 180, 75},  {0, 130, 200},  {245, 130, 48},  {145, 30, 180},
    {70, 200, 200}, {240, 50, 230}, {170, 200, 40}, {250, 170, 200}, {0, 110, 110},
};
const QColor kNoMealColour(170, 170, 170);

} // namespace

PlanScene::PlanScene(GuestList &list, TablePlan &plan, QObject *parent)
    : QGraphicsScene(parent), list_(list), plan_(plan)
{
    nameFont_.setPixelSize(12);
    numberFont_ = nameFont_;
    numberFont_.setPixelSize(15);
    numberFont_.setBold(true);
    setItemIndexMethod(QGraphicsScene::BspTreeIndex);
    list_.addObserver(this);
    plan_.addObserver(this);
    rebuild();
}

PlanScene::~PlanScene()
{
    // Neither the list nor the plan may call back into a scene that is going away.
    plan_.removeObserver(this);
    list_.removeObserver(this);
}

TableItem *PlanScene::table(int number) const
{
    return number >= 1 && number <= kMaxTable ? tables_[size_t(number)] : nullptr;
}

std::vector<TableItem *> PlanScene::tables() const
{
    std::vector<TableItem *> all;
    for (int t = 1; t <= kMaxTable; ++t)
        if (tables_[size_t(t)])
            all.push_back(tables_[size_t(t)]);
    return all;
}

TableItem *PlanScene::tableAt(const QPointF &scenePos) const
{
    // Anywhere on the table or among its names; the top of several wins.
    TableItem *found = nullptr;
    // tables() runs in number order, so with equal z values >= lets the higher number win.
    for (TableItem *t : tables())
        if (t->sceneBoundingRect().contains(scenePos) && (!found || t->zValue() >= found->zValue()))
            found = t;
    return found;
}

void PlanScene::rebuild()
{
    clearSelection();
    for (int t = 1; t <= kMaxTable; ++t) {
        delete tables_[size_t(t)];
        tables_[size_t(t)] = nullptr;
    }
    for (TableItem *old : retired_)
        delete old;
    retired_.clear();
    currentTable_ = 0;
    currentGuest_.clear();
    mealNames_.clear();
    for (size_t m = 0; m < list_.meals().size(); ++m)
        mealNames_.push_back(mealName(list_.meals()[m]));
    // Before syncTable, which needs the party marks and member numbers; markWishes comes after, as
    // it writes on the items.
    readWishes();
    for (int t : plan_.shownTables())
        syncTable(t);
    markWishes();
    dirty_.reset();
    mealsTouched_ = false;
    fitSceneRect();
    emit legendChanged();
    emit planChanged();
}

TableItem *PlanScene::ensureTable(int number)
{
    TableItem *&item = tables_[size_t(number)];
    if (!item) {
        item = new TableItem(number);
        addItem(item);
        item->setLook(plan_.table(number));
    }
    return item;
}

void PlanScene::retireTable(int number)
{
    // A reference to the slot: setting it to null takes the table out of the scene's lookups while
    // the item itself, hidden, stays alive in retired_ until the next rebuild. Pointers to it or
    // its rows held further up the call stack thus remain valid. A table shown again gets a new
    // item.
    TableItem *&item = tables_[size_t(number)];
    if (!item)
        return;
    if (currentTable_ == number) {
        currentTable_ = 0;
        currentGuest_.clear();
    }
    for (int i = 0; i < item->guestCount(); ++i)
        item->guest(i)->setSelected(false);
    item->setSelected(false);
    item->setVisible(false);
    retired_.push_back(item);
    item = nullptr;
}

void PlanScene::fitSceneRect()
{
    // The room from its corner to past the last table, with space to move tables into.
    const QRectF all = itemsBoundingRect();
    // With tables from (50, 80) to (900, 600) this gives (-100, -100) to (1300, 1000); tables at
    // negative positions push the corner further out.
    setSceneRect(QRectF(QPointF(std::min(0.0, all.left()) - 100, std::min(0.0, all.top()) - 100),
                        QPointF(all.right() + 400, all.bottom() + 400)));
}

void PlanScene::syncTable(int number)
{
    // Done before the early return, since members at a table that is not shown still count for the
    // wishes.
    placeWished(number);
    const int count = list_.guestsAtTable(number);
    if (!plan_.shown(number)) {
        retireTable(number);
        return;
    }
    TableItem *item = ensureTable(number);
    // Rows are reused in list order: the selection follows the guests, not the rows.
    std::set<std::string> selected;
    for (int i = 0; i < item->guestCount(); ++i)
        if (item->guest(i)->isSelected())
            selected.insert(item->guest(i)->nameField());
    const TableRecord &record = list_.table(number);
    const auto &guests = list_.guests();
    for (int i = 0; i < count; ++i) {
        // Guest i is in slot i + 1 of the table's record, and the slot holds the guest's position
        // in the list.
        const std::string_view line = guests[size_t(record[size_t(i + 1)])];
        GuestItem *row = item->guestRow(i);
        const std::string meal = guestMeal(line);
        row->setGuest(guestName(line), meal, colourOfMeal(meal));
        row->setPartyMark(partyMarkOf(guestName(line)));
    }
    item->setGuestCount(count);
    for (int i = 0; i < count; ++i) {
        GuestItem *row = item->guest(i);
        row->setSelected(selected.count(row->nameField()) > 0);
        row->setCurrent(number == currentTable_ && !currentGuest_.empty() && row->nameField() == currentGuest_);
    }
}

void PlanScene::markGuestLine(int position)
{
    if (position < 0 || size_t(position) >= list_.guests().size())
        return;
    // Guests without a table mark nothing: the scene has no row for them.
    const int t = guestTable(list_.guests()[size_t(position)]);
    if (t >= 1 && t <= kMaxTable)
        dirty_.set(size_t(t));
}

// The line is read while it is still there; afterwards its table could no longer be told.
void PlanScene::lineAboutToBeRemoved(ListKind kind, int position)
{
    if (kind == ListKind::Guests)
        markGuestLine(position);
    else if (kind == ListKind::Meals)
        mealsTouched_ = true;
}

void PlanScene::lineInserted(ListKind kind, int position)
{
    if (kind == ListKind::Guests)
        markGuestLine(position);
    else if (kind == ListKind::Meals)
        mealsTouched_ = true;
}

// Marks the table on the line as it now stands. For a guest changed from table 3 to 5 that is 5;
// table 3 is found by operationDone, as it has one row more than the list counts.
void PlanScene::lineReplaced(ListKind kind, int position)
{
    lineInserted(kind, position);
}

void PlanScene::linesReplaced(ListKind kind, int first, int last)
{
    if (kind != ListKind::Guests) {
        mealsTouched_ = true;
        return;
    }
    for (int p = first; p <= last; ++p)
        markGuestLine(p);
}

void PlanScene::listReplaced()
{
    rebuild();
}

bool PlanScene::mealNamesChanged()
{
    std::vector<std::string> names;
    names.reserve(list_.meals().size());
    for (size_t m = 0; m < list_.meals().size(); ++m)
        names.push_back(mealName(list_.meals()[m]));
    // Order matters here, because a meal's colour goes by its position: two meals swapped count as
    // a change.
    if (names == mealNames_)
        return false;
    mealNames_ = std::move(names);
    return true;
}

void PlanScene::operationDone()
{
    // A table whose count differs was touched too, whatever the lines said.
    for (int t = 1; t <= kMaxTable; ++t) {
        // A table with no item counts as 0 rows, so one that has just received its first guest is
        // marked too.
        const TableItem *item = tables_[size_t(t)];
        if ((item ? item->guestCount() : 0) != list_.guestsAtTable(t))
            dirty_.set(size_t(t));
    }
    // mealNamesChanged stores the new names as it compares, so a second call would report no
    // change.
    const bool recolourAll = mealsTouched_ && mealNamesChanged();
    mealsTouched_ = false;
    if (recolourAll) {
        recolour();
        emit legendChanged();
    }
    if (dirty_.none())
        return;
    bool added = false;
    for (int t = 1; t <= kMaxTable; ++t) {
        if (!dirty_.test(size_t(t)))
            continue;
        // Read before syncTable, which may create the item.
        added = added || !tables_[size_t(t)];
        syncTable(t);
    }
    dirty_.reset();
    // After the whole loop: one guest's move can split or reunite a party whose other members sit
    // at tables that were not marked.
    markWishes();
    if (added)
        fitSceneRect();
    emit planChanged();
}

void PlanScene::planWishesChanged()
{
    readWishes();
    // Party numbers may have shifted with the new wishes, so the marks on the rows are written
    // afresh.
    for (TableItem *t : tables())
        for (int i = 0; i < t->guestCount(); ++i)
            t->guest(i)->setPartyMark(partyMarkOf(t->guest(i)->nameField()));
    markWishes();
}

void PlanScene::readWishes()
{
    partyOfKey_.clear();
    wishedKey_.clear();
    partyMembers_.clear();
    partyNames_.clear();
    apartMembers_.clear();
    apartNames_.clear();
    // Numbers names from 0 in order of first appearance, and gives a known name its old number
    // again. A party of Ann and Bob, with Bob and Cid to be kept apart, gives Ann 0, Bob 1, Cid 2.
    // Names with the same comparisonKey share a number.
    auto member = [this](const std::string &name) {
        return wishedKey_.emplace(comparisonKey(name), int(wishedKey_.size())).first;
    };
    const PlanWishes &wishes = plan_.wishes();
    for (size_t p = 0; p < wishes.parties.size(); ++p) {
        std::vector<int> members;
        QStringList names;
        for (const std::string &name : wishes.parties[p]) {
            const auto key = member(name);
            members.push_back(key->second);
            names << fromCp1252(trimmed(name));
            // emplace keeps the first entry, so a name in two parties carries the mark of the
            // first; + 1 because 0 means no party.
            partyOfKey_.emplace(key->first, int(p) + 1);
        }
        partyMembers_.push_back(std::move(members));
        partyNames_.push_back(std::move(names));
    }
    for (const auto &pair : wishes.apart) {
        apartMembers_.push_back({member(pair[0])->second, member(pair[1])->second});
        apartNames_.push_back({fromCp1252(trimmed(pair[0])), fromCp1252(trimmed(pair[1]))});
    }
    tableOfWished_.assign(wishedKey_.size(), 0);
    for (int t = 1; t <= kTableRecords; ++t) {
        // The old entries hold numbers from the previous wishes and must go before placeWished
        // uses them as indexes.
        wishedAt_[size_t(t)].clear();
        placeWished(t);
    }
}

void PlanScene::placeWished(int number)
{
    std::vector<int> &here = wishedAt_[size_t(number)];
    // A member is cleared only if still recorded here. When a guest goes from table 5 to 3,
    // operationDone syncs table 3 first, which records 3; table 5, synced next, must leave that
    // alone.
    for (const int m : here)
        if (tableOfWished_[size_t(m)] == number)
            tableOfWished_[size_t(m)] = 0;
    here.clear();
    if (wishedKey_.empty())
        return;
    const TableRecord &record = list_.table(number);
    const auto &guests = list_.guests();
    for (int i = 0; i < list_.guestsAtTable(number); ++i) {
        const auto it = wishedKey_.find(comparisonKey(guestName(guests[size_t(record[size_t(i + 1)])])));
        if (it != wishedKey_.end()) {
            tableOfWished_[size_t(it->second)] = number;
            here.push_back(it->second);
        }
    }
}

int PlanScene::partyMarkOf(const std::string &nameField) const
{
    if (partyOfKey_.empty())
        return 0;
    const auto it = partyOfKey_.find(comparisonKey(nameField));
    return it == partyOfKey_.end() ? 0 : it->second;
}

void PlanScene::markWishes()
{
    std::array<QStringList, kTableRecords + 1> notes;
    auto tableOf = [this](int member) { return tableOfWished_[size_t(member)]; };
    for (size_t p = 0; p < partyMembers_.size(); ++p) {
        // Most parties sit together: the set of their tables is made only for one that does not.
        int first = 0;
        bool split = false;
        for (const int m : partyMembers_[p]) {
            const int t = tableOf(m);
            // Members at no table are passed over: tables 0, 4, 4, 7 set first to 4 and turn split
            // on at 7, while 0, 4, 4 leaves it off.
            split = split || (t > 0 && first > 0 && t != first);
            first = first > 0 ? first : t;
        }
        if (!split)
            continue;
        // A set, so a table with several members of the party gets the note once.
        std::set<int> at;
        for (const int m : partyMembers_[p])
            if (const int t = tableOf(m); t > 0)
                at.insert(t);
        const QString names = partyNames_[p].join(QStringLiteral(", "));
        for (int t : at)
            notes[size_t(t)] << QStringLiteral("Not together: %1").arg(names);
    }
    for (size_t a = 0; a < apartMembers_.size(); ++a) {
        const int t = tableOf(apartMembers_[a][0]);
        // The t > 0 keeps two unseated guests from counting as seated together.
        if (t > 0 && t == tableOf(apartMembers_[a][1]))
            notes[size_t(t)] << QStringLiteral("Not apart: %1 and %2").arg(apartNames_[a][0], apartNames_[a][1]);
    }
    // Tables without notes are written as well, which replaces a warning left from an earlier
    // pass.
    for (int t = 1; t <= kMaxTable; ++t)
        if (TableItem *item = tables_[size_t(t)])
            item->setWishWarning(notes[size_t(t)].join(QLatin1Char('\n')));
}

void PlanScene::planTableChanged(int number)
{
    if (number < 1 || number > kMaxTable)
        return;
    if (!plan_.shown(number)) {
        retireTable(number);
    } else if (TableItem *item = table(number)) {
        item->setLook(plan_.table(number));
    } else {
        // Shown but without an item yet: syncTable makes one and fills its rows.
        syncTable(number);
    }
    fitSceneRect();
    emit planChanged();
}

void PlanScene::planReplaced()
{
    rebuild();
}

QColor PlanScene::colourOfMeal(const std::string &mealField) const
{
    // An invalid colour means meals are not shown at all; kNoMealColour is for a meal that is not
    // found in the list or lies beyond the coloured positions.
    if (!mealsShown_)
        return {};
    const int m = list_.mealOfField(mealField);
    return m >= 0 && m < kMaxMeals ? kMealColours[m] : kNoMealColour;
}

void PlanScene::recolour()
{
    for (TableItem *t : tables())
        for (int i = 0; i < t->guestCount(); ++i) {
            const int position = list_.table(t->number())[size_t(i + 1)];
            t->guest(i)->setMealColour(colourOfMeal(guestMeal(list_.guests()[size_t(position)])));
        }
}

void PlanScene::setMealsShown(bool shown)
{
    if (shown == mealsShown_)
        return;
    mealsShown_ = shown;
    recolour();
    emit legendChanged();
}

std::vector<std::pair<QString, QColor>> PlanScene::legend() const
{
    std::vector<std::pair<QString, QColor>> entries;
    if (!mealsShown_)
        return entries;
    // Same position-to-colour rule as colourOfMeal, so the legend matches the rows.
    for (size_t m = 0; m < list_.meals().size() && m < size_t(kMaxMeals); ++m)
        entries.emplace_back(fromCp1252(trimmed(mealName(list_.meals()[m]))), kMealColours[m]);
    entries.emplace_back(QStringLiteral("No Meal"), kNoMealColour);
    return entries;
}

std::vector<std::string> PlanScene::selectedGuests() const
{
    std::vector<std::string> names;
    for (TableItem *t : tables())
        for (int i = 0; i < t->guestCount(); ++i)
            if (t->guest(i)->isSelected())
                names.push_back(t->guest(i)->nameField());
    return names;
}

void PlanScene::selectGuests(const std::vector<std::string> &names)
{
    const std::set<std::string> wanted(names.begin(), names.end());
    clearSelection();
    for (TableItem *t : tables())
        for (int i = 0; i < t->guestCount(); ++i)
            if (wanted.count(t->guest(i)->nameField()))
                t->guest(i)->setSelected(true);
}

void PlanScene::startGuestDrag(QWidget *source)
{
    execPlanGuestsDrag(source, selectedGuests());
}

void PlanScene::setCurrentTable(TableItem *item)
{
    // The old marks are cleared first, because currentGuest() and currentTable() look up by the
    // two fields overwritten below.
    if (GuestItem *g = currentGuest())
        g->setCurrent(false);
    if (TableItem *t = currentTable())
        t->setCurrent(false);
    currentTable_ = item ? item->number() : 0;
    currentGuest_.clear();
    if (item)
        item->setCurrent(true);
    emit currentChanged();
}

void PlanScene::setCurrentGuest(GuestItem *guest)
{
    auto *item = guest ? static_cast<TableItem *>(guest->parentItem()) : nullptr;
    if (GuestItem *g = currentGuest())
        g->setCurrent(false);
    if (TableItem *t = currentTable())
        t->setCurrent(false);
    currentTable_ = item ? item->number() : 0;
    // Kept by name, since syncTable may give the row to another guest.
    currentGuest_ = guest ? guest->nameField() : std::string();
    if (guest)
        guest->setCurrent(true);
    emit currentChanged();
}

TableItem *PlanScene::currentTable() const
{
    return table(currentTable_);
}

GuestItem *PlanScene::currentGuest() const
{
    TableItem *t = currentTable();
    if (!t || currentGuest_.empty())
        return nullptr;
    for (int i = 0; i < t->guestCount(); ++i)
        if (t->guest(i)->nameField() == currentGuest_)
            return t->guest(i);
    return nullptr;
}

void PlanScene::tableDragged(TableItem *)
{
    // Every selected table moves with the one dragged.
    std::vector<TableItem *> moved;
    // An item stands in scene units and its look in centimetres; a table whose position differs
    // from the plan has been dragged.
    for (TableItem *t : tables())
        if (t->pos() != QPointF(t->look().x, t->look().y) * TableItem::kScenePerCm)
            moved.push_back(t);
    if (moved.empty())
        return;
    // Several tables share one undo step; for a single one the guard gets no history.
    StepGuard step(moved.size() > 1 ? list_.history() : nullptr, stepname::moveTables(int(moved.size())));
    for (TableItem *t : moved)
        if (!plan_.moveTable(t->number(), t->planX(), t->planY()))
            t->setLook(plan_.table(t->number())); // refused: back where it stood
}

} // namespace corv
