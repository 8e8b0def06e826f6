// The table plan window: the room drawn with its tables and seated guests, the
// unseated pool beside it, and the plan's menus. Not modal; it follows the list
// the main window holds, whatever changes it.
#pragma once

#include "model/EditHistory.h"
#include "ui/plan/PlanMoves.h"

#include <QMainWindow>

#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QWidget;

namespace corv {

class PlanScene;
class TablePlan;
class TableItem;
class PlanView;
class PoolModel;
class PoolView;
class WFORM;

class WPLAN : public QMainWindow, private EditHistoryObserver {
    Q_OBJECT
public:
    WPLAN(WFORM &main, TablePlan &plan, QWidget *parent = nullptr);
    ~WPLAN() override;

    PlanScene *scene() const { return scene_; }
    PlanView *canvas() const { return canvas_; }
    PoolView *pool() const { return pool_; }
    PoolModel *poolModel() const { return poolModel_; }
    QLineEdit *filter() const { return filter_; }
    QWidget *legend() const { return legend_; }

    // Places the window beside the main window, as large as its content wants
    // within the screen, the whole plan in view.
    void placeBesideMain();

    // The selected guests (of the pool when it has the focus, else of the canvas)
    // to the table typed in a small dialog; firstDigit starts the number (0: none).
    void seatSelectedAt(int firstDigit = 0);
    void unseatSelected();
    // The selected guests become one party; the two selected are kept apart.
    void keepSelectedTogether();
    void keepSelectedApart();
    void setMealsShown(bool shown);

    // Plan > Add Table, Table Properties, Remove Table; the last two act on the
    // selected table, or the keyboard's.
    void addTable();
    void tableProperties();
    void removeTable();

private:
    void buildMenus();
    void buildLegend();
    void historyChanged() override;
    void updateCounts();
    bool poolHasFocus() const;
    std::vector<std::string> selectedNames() const;
    TableItem *targetTable() const;
    void showTable(int number);

    WFORM &main_;
    TablePlan &plan_;
    PlanMoves moves_;
    PlanScene *scene_ = nullptr;
    PlanView *canvas_ = nullptr;
    PoolModel *poolModel_ = nullptr;
    PoolView *pool_ = nullptr;
    QLineEdit *filter_ = nullptr;
    QLabel *poolLabel_ = nullptr;
    QWidget *legend_ = nullptr;
    QAction *undo_ = nullptr;
    QAction *redo_ = nullptr;
    QAction *meals_ = nullptr;
    bool poolFocusedLast_ = false;
};

} // namespace corv
