// The seating dialog: Seat Guests Without a Table, or Re-seat Everyone. It
// takes the seats of a new table and the table range, shows the plan the
// optimiser makes by the seating wishes (who goes where, who stays without a
// table, each wish it cannot meet and why) before anything changes, and Apply
// carries it out as one step.
#pragma once

#include "model/GuestList.h"
#include "plan/WishSeating.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace corv {

class TablePlan;

class WSEAT : public QDialog {
    Q_OBJECT
public:
    // apply carries out a seating on the list; by default applyWishSeating. plan
    // gives the tables' seats and the wishes; without one there are none.
    using Applier = std::function<void(const WishSeating &)>;
    WSEAT(GuestList &list, Applier apply, QWidget *parent = nullptr, const TablePlan *plan = nullptr,
          SeatingMode mode = SeatingMode::Unseated);

    const WishSeating &seating() const { return seating_; }
    // How long a seating may take before its progress shows (300 ms); for tests.
    void setQuietTime(int ms) { quietMs_ = ms; }

private:
    void buildControls();
    void replan();
    void applyPlan();
    bool optimise();

    GuestList &list_;
    Applier apply_;
    const TablePlan *plan_;
    SeatingMode mode_;
    WishSeating seating_;
    int quietMs_ = 300;

    QSpinBox *seats_ = nullptr;
    QSpinBox *first_ = nullptr;
    QSpinBox *last_ = nullptr;
    QPlainTextEdit *planText_ = nullptr;
    QLabel *summary_ = nullptr;
    QPushButton *applyButton_ = nullptr;
    QPushButton *cancel_ = nullptr;
};

} // namespace corv
