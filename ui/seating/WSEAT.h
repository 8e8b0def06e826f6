// The seating dialog: seats a table and the table range, the plan it gives shown
// before anything changes, and Apply to carry it out in one step.
#pragma once

#include "model/GuestList.h"
#include "seating/SeatingPlan.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace corv {

class WSEAT : public QDialog {
    Q_OBJECT
public:
    // apply carries out a plan on the list; by default applySeatingPlan.
    using Applier = std::function<void(const SeatingPlan &)>;
    WSEAT(GuestList &list, Applier apply, QWidget *parent = nullptr);

    const SeatingPlan &plan() const { return plan_; }

private:
    void buildControls();
    void replan();
    void applyPlan();

    GuestList &list_;
    Applier apply_;
    SeatingPlan plan_;

    QSpinBox *seats_ = nullptr;
    QSpinBox *first_ = nullptr;
    QSpinBox *last_ = nullptr;
    QPlainTextEdit *planText_ = nullptr;
    QLabel *summary_ = nullptr;
    QPushButton *applyButton_ = nullptr;
    QPushButton *cancel_ = nullptr;
};

} // namespace corv
