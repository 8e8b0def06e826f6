/*
 * Shows one plan table in a form and reads the form back as a new PlanTable. The constructor fills
 * the widgets from the table it is given and keeps a copy; table() starts from that copy and
 * overwrites what the form can edit. Nothing is stored in the plan here, so the caller has to
 * check how the dialog ended: after Cancel, table() still returns whatever was typed.
 */
#include "ui/plan/WTABLE.h"

#include "platform/Cp1252.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

namespace corv {

WTABLE::WTABLE(const PlanTable &table, bool adding, QWidget *parent) : QDialog(parent), table_(table)
{
    setObjectName(QStringLiteral("WTABLE"));
    setWindowTitle(adding ? QStringLiteral("Add Table") : QStringLiteral("Table %1 Properties").arg(table.number));
    auto *form = new QFormLayout(this);
    // Wide enough for its title on any window manager.
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + 160);

    number_ = new QSpinBox(this);
    number_->setObjectName(QStringLiteral("tNumber"));
    number_->setRange(1, 99);
    number_->setValue(table.number);
    // A disabled spin box still holds its value, so table() can read the number in both modes.
    number_->setEnabled(adding);
    form->addRow(QStringLiteral("&Number:"), number_);

    name_ = new QLineEdit(fromCp1252(table.name), this);
    name_->setObjectName(QStringLiteral("tName"));
    name_->setMaxLength(kPlanNameWidth);
    form->addRow(QStringLiteral("N&ame:"), name_);

    shape_ = new QComboBox(this);
    shape_->setObjectName(QStringLiteral("tShape"));
    shape_->addItems({QStringLiteral("Round"), QStringLiteral("Rectangle")});
    // Index 0 is Round, as table() also assumes; the order of the items above must match both
    // places.
    shape_->setCurrentIndex(table.shape == TableShape::Round ? 0 : 1);
    form->addRow(QStringLiteral("&Shape:"), shape_);

    seats_ = new QSpinBox(this);
    seats_->setObjectName(QStringLiteral("tSeats"));
    // The range is set before the value because a spin box clamps the value to its current range.
    seats_->setRange(1, kMaxSeats);
    seats_->setValue(table.seats);
    form->addRow(QStringLiteral("S&eats:"), seats_);

    keep_ = new QCheckBox(QStringLiteral("&Keep as is when re-seating"), this);
    keep_->setObjectName(QStringLiteral("tKeep"));
    keep_->setChecked(table.keep);
    form->addRow(keep_);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("tButtons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    (adding ? static_cast<QWidget *>(number_) : name_)->setFocus();
}

PlanTable WTABLE::table() const
{
    // Starting from the copy keeps the members that have no field in the form.
    PlanTable t = table_;
    t.number = number_->value();
    // A letter the code page cannot hold becomes "?", as everywhere in the list.
    t.name = toCp1252(name_->text().trimmed()).substr(0, kPlanNameWidth);
    t.shape = shape_->currentIndex() == 0 ? TableShape::Round : TableShape::Rectangle;
    t.seats = seats_->value();
    t.keep = keep_->isChecked();
    return t;
}

} // namespace corv
