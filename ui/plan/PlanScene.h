// The room of the table plan: a TableItem for every table the plan shows, kept
// up to date with the guest list and the plan table by table as they change.
#pragma once

#include "model/GuestList.h"
#include "plan/TablePlan.h"

#include <QColor>
#include <QFont>
#include <QGraphicsScene>

#include <array>
#include <bitset>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace corv {

class GuestItem;
class TableItem;

class PlanScene : public QGraphicsScene, private GuestListObserver, private TablePlanObserver {
    Q_OBJECT
public:
    PlanScene(GuestList &list, TablePlan &plan, QObject *parent = nullptr);
    ~PlanScene() override;

    GuestList &list() { return list_; }
    TablePlan &plan() { return plan_; }
    TableItem *table(int number) const;
    // The tables shown, in number order.
    std::vector<TableItem *> tables() const;
    TableItem *tableAt(const QPointF &scenePos) const;

    // Meals at a glance: each guest coloured by meal.
    void setMealsShown(bool shown);
    bool mealsShown() const { return mealsShown_; }
    // The meals on offer and their colours, then "No Meal"; empty while meals are not shown.
    std::vector<std::pair<QString, QColor>> legend() const;

    // The selected guests' name fields, by table and row.
    std::vector<std::string> selectedGuests() const;
    void selectGuests(const std::vector<std::string> &names);
    // Drags the selected guests from `source` (a view's viewport).
    void startGuestDrag(QWidget *source);

    // The keyboard's place: a table, or a guest at it.
    void setCurrentTable(TableItem *table);
    void setCurrentGuest(GuestItem *guest);
    TableItem *currentTable() const;
    GuestItem *currentGuest() const;

    // Tables were dragged: each that stands elsewhere now is moved on the plan,
    // all of them one step.
    void tableDragged(TableItem *table);

    const QFont &nameFont() const { return nameFont_; }
    const QFont &numberFont() const { return numberFont_; }

signals:
    // Tables came or went, or the guests at some changed.
    void planChanged();
    void legendChanged();
    void currentChanged();

private:
    void lineAboutToBeRemoved(ListKind kind, int position) override;
    void lineInserted(ListKind kind, int position) override;
    void lineReplaced(ListKind kind, int position) override;
    void linesReplaced(ListKind kind, int first, int last) override;
    void listReplaced() override;
    void operationDone() override;
    void planTableChanged(int table) override;
    void planReplaced() override;
    void planWishesChanged() override;
    // The seating wishes drawn: each party's mark on its guests, a warning on the
    // tables where a wish is not met.
    void readWishes();
    int partyMarkOf(const std::string &nameField) const;
    void markWishes();
    // Notes where the wished-for guests at a table now sit, so marking the wishes
    // after a change needs no name lookups in the list.
    void placeWished(int number);

    void rebuild();
    void markGuestLine(int position);
    TableItem *ensureTable(int number);
    void syncTable(int number);
    // Takes a table off the scene that the plan no longer shows.
    void retireTable(int number);
    void fitSceneRect();
    QColor colourOfMeal(const std::string &mealField) const;
    void recolour();
    bool mealNamesChanged();

    GuestList &list_;
    std::array<TableItem *, kTableRecords + 1> tables_{};
    std::bitset<kTableRecords + 1> dirty_;
    bool mealsTouched_ = false;
    std::vector<std::string> mealNames_;
    TablePlan &plan_;
    std::map<std::string, int> partyOfKey_; // a wished-for guest's name key: its party's number from 1
    // The wishes as last read, the names they show, the table each wished-for
    // guest sits at (0: none) and the wished-for guests found at each table.
    // Each wished-for name key has a number; the wishes are kept as those numbers.
    std::unordered_map<std::string, int> wishedKey_;
    std::vector<int> tableOfWished_; // by the key's number
    std::vector<std::vector<int>> partyMembers_;
    std::vector<QStringList> partyNames_;
    std::vector<std::array<int, 2>> apartMembers_;
    std::vector<std::array<QString, 2>> apartNames_;
    std::array<std::vector<int>, kTableRecords + 1> wishedAt_;
    // Tables the plan no longer shows, hidden until the next rebuild: one of their
    // rows may be the one whose drag is running.
    std::vector<TableItem *> retired_;
    bool mealsShown_ = false;
    int currentTable_ = 0;
    std::string currentGuest_; // name field; empty: the table itself
    QFont nameFont_;
    QFont numberFont_;
};

} // namespace corv
