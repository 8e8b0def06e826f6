// The table dialog of the plan: a new table's number, or a table's properties —
// its name, shape, seats and whether re-seating keeps it as it is.
#pragma once

#include "plan/PlanTable.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace corv {

class WTABLE : public QDialog {
    Q_OBJECT
public:
    // adding: the number can be chosen; otherwise it is the table's own.
    WTABLE(const PlanTable &table, bool adding, QWidget *parent = nullptr);

    // The table as the fields hold it (the place as given).
    PlanTable table() const;

private:
    PlanTable table_;
    QSpinBox *number_ = nullptr;
    QLineEdit *name_ = nullptr;
    QComboBox *shape_ = nullptr;
    QSpinBox *seats_ = nullptr;
    QCheckBox *keep_ = nullptr;
};

} // namespace corv
