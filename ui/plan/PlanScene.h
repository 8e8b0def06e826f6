// The room of the table plan: a TableItem for every table the plan shows, kept
// up to date with the guest list table by table as the list changes.
#pragma once

#include "model/GuestList.h"
#include "ui/plan/TableLook.h"

#include <QColor>
#include <QFont>
#include <QGraphicsScene>

#include <array>
#include <bitset>
#include <map>
#include <string>
#include <vector>

namespace corv {

class GuestItem;
class TableItem;

class PlanScene : public QGraphicsScene, private GuestListObserver {
    Q_OBJECT
public:
    explicit PlanScene(GuestList &list, QObject *parent = nullptr);
    ~PlanScene() override;

    GuestList &list() { return list_; }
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

    // A table was dragged from `from` to where it stands now.
    void tableDragged(TableItem *table, QPointF from);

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

    void rebuild();
    void markGuestLine(int position);
    TableItem *ensureTable(int number);
    void syncTable(int number);
    TableLook lookFor(int number);
    QColor colourOfMeal(const std::string &mealField) const;
    void recolour();
    bool mealNamesChanged();

    GuestList &list_;
    std::array<TableItem *, kTableRecords + 1> tables_{};
    std::bitset<kTableRecords + 1> dirty_;
    bool mealsTouched_ = false;
    std::vector<std::string> mealNames_;
    std::map<int, TableLook> looks_;
    bool mealsShown_ = false;
    int currentTable_ = 0;
    std::string currentGuest_; // name field; empty: the table itself
    QFont nameFont_;
    QFont numberFont_;
};

} // namespace corv
