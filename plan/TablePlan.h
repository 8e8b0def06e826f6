// The table plan of the open list: where each table stands in the room, its name,
// shape and seats, and the seating wishes. It lives beside the GuestList and
// follows it: a table with guests is always shown (at a free cell of the default
// grid until someone places it), and a guest who leaves both lists leaves the
// wishes with it. Every change is a step of the list's EditHistory (or part of the
// step open), so undo takes back plan and list changes alike and a plan change
// counts as an unsaved change of the list.
#pragma once

#include "model/EditHistory.h"
#include "model/GuestList.h"
#include "plan/PlanContent.h"
#include "plan/PlanGrid.h"
#include "plan/PlanTable.h"
#include "plan/PlanWishes.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corv {

class TablePlanObserver {
public:
    virtual ~TablePlanObserver() = default;
    // The table was placed, moved, changed or taken off the plan, or got or lost
    // its default place. Guests coming and going are the list's own notifications.
    virtual void planTableChanged(int /*table*/) {}
    virtual void planWishesChanged() {}
    // New or Open: another plan altogether.
    virtual void planReplaced() {}
};

// What Table Properties sets.
struct TableProperties {
    std::string name; // Windows-1252, at most kPlanNameWidth characters
    TableShape shape = TableShape::Round;
    int seats = kDefaultSeats;
    bool keep = false;
};

class TablePlan : private GuestListObserver, private EditHistoryObserver, private StepFollower {
public:
    // Follows the list and records into the history the list has now (if any),
    // which must outlive the plan.
    explicit TablePlan(GuestList &list);
    ~TablePlan() override;
    TablePlan(const TablePlan &) = delete;
    TablePlan &operator=(const TablePlan &) = delete;

    GuestList &list() const { return list_; }

    void addObserver(TablePlanObserver *observer);
    void removeObserver(TablePlanObserver *observer);

    // Whether the plan places the table (1-99) itself.
    bool placed(int table) const;
    // Placed, or with guests: the tables the plan window draws.
    bool shown(int table) const;
    std::vector<int> shownTables() const; // ascending
    // The table as shown: the plan's own, or one of the default properties at its
    // default place (a table not shown gets the place it would take).
    PlanTable table(int table) const;
    // The seats a table offers: its own number, or the default.
    int seats(int table) const;

    const PlanWishes &wishes() const { return *wishes_; }

    // Something a plan file must keep: a placed table, a wish, or members of the
    // file read that this program does not know.
    bool hasState() const;
    // What Save writes: every shown table at its place (so the layout comes back
    // as it was left), the wishes and the unknown members.
    PlanContent content() const;

    // Changes. Each is one undo step named as the Edit menu shows it, or part of
    // the step open; false, with nothing changed, when refused.
    //
    // Refused: a table already placed, or a field out of its range (planTableValid).
    bool addTable(const PlanTable &table); // "Add Table 4"
    // Refused: a table that is not shown, or a place out of range. A shown table
    // not placed yet gets placed, with the default properties.
    bool moveTable(int table, int x, int y); // "Move Table 4"
    // Refused: a table not shown, or values out of range.
    bool setTableProperties(int table, const TableProperties &properties); // "Table 4 Properties"
    // Takes the table off the plan and unseats its guests, in one step. Refused: a
    // table not shown, or a guest the list would not unseat.
    bool removeTable(int table); // "Remove Table 4"
    // The wishes become `wishes` (kept to the rules of PlanWishes::keepOnly, names
    // neither list holds dropped); one step named `stepName`. False when nothing changes.
    bool setWishes(PlanWishes wishes, std::string stepName);

    // The whole plan at once, for New and Open; not undoable, not a change.
    void reset();
    // Takes a plan file's content for the list as it is now: names neither of its
    // lists holds are dropped from the wishes and returned (once each, in order).
    std::vector<std::string> load(PlanContent content);

    // Heap bytes the plan holds, for measuring it.
    size_t memoryBytes() const;

private:
    friend class PlanStep;
    // Puts a table or the wishes back as a step had them (undo and redo).
    void putTable(int table, const std::optional<PlanTable> &value);
    void putWishes(std::shared_ptr<const PlanWishes> wishes);
    bool changeTable(int table, std::optional<PlanTable> after, std::string stepName);
    void changeWishes(std::shared_ptr<const PlanWishes> after);
    void setWishKeys();
    bool heldByList(std::string_view name) const;
    void followWishes();
    void settlePlaces();
    PlanPoint placeOf(int table) const;
    std::vector<PlanPoint> takenPoints(int except) const;
    void notifyTable(int table);
    void markChanged();

    // GuestListObserver
    void lineAboutToBeRemoved(ListKind kind, int position) override;
    void lineInserted(ListKind kind, int position) override;
    void listAboutToBeReplaced() override;
    void operationDone() override;
    // EditHistoryObserver
    void historyChanged() override;
    // StepFollower
    void stepClosing() override;

    GuestList &list_;
    EditHistory *history_;
    std::array<std::optional<PlanTable>, 100> tables_; // by number; 0 unused
    std::shared_ptr<const PlanWishes> wishes_;
    std::vector<std::string> wishKeys_; // comparison keys of every name in the wishes, sorted
    std::string extra_;
    // Default places of shown tables nobody placed: given when first needed, kept
    // while the table is shown, so it does not wander as others come and go.
    mutable std::array<std::optional<PlanPoint>, 100> defaultPlaces_;
    mutable int gridColumns_ = 0;
    // Names a step took off a list while wishes held them, and names it brought in.
    std::vector<std::string> leaving_, arriving_;
    bool recheckWishes_ = false;
    std::vector<TablePlanObserver *> observers_;
};

} // namespace corv
