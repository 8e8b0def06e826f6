/*
 * Lets the user pick one or several guests to go with a given guest. The constructor fills the
 * list widget and names_ side by side, so a row number is valid in both. Filtering hides rows
 * instead of removing them, which keeps that pairing intact, and chosen() uses it to turn selected
 * rows back into the names the guest list holds.
 */
#include "ui/seating/WPICK.h"

#include "model/GuestList.h"
#include "model/Lines.h"
#include "platform/Cp1252.h"
#include "platform/Look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace corv {

WPICK::WPICK(const GuestList &list, const std::string &guest, Kind kind, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("WPICK"));
    const bool together = kind == Kind::Together;
    setWindowTitle(together ? QStringLiteral("Keep Together") : QStringLiteral("Keep Apart"));
    setFont(dialogFont());
    setBackground(this, kLightGrey);
    const QString name = fromCp1252(trimmed(guest));

    auto *question = new QLabel(together ? QStringLiteral("The guests to seat at one table with %1:").arg(name)
                                         : QStringLiteral("The guest to keep away from %1's table:").arg(name),
                                this);
    question->setObjectName(QStringLiteral("pQuestion"));
    filter_ = new QLineEdit(this);
    filter_->setObjectName(QStringLiteral("pFilter"));
    filter_->setPlaceholderText(QStringLiteral("Type part of a name"));
    auto *filterLabel = new QLabel(QStringLiteral("F&ind"), this);
    filterLabel->setBuddy(filter_);

    guests_ = new QListWidget(this);
    guests_->setObjectName(QStringLiteral("pGuests"));
    guests_->setAccessibleName(QStringLiteral("Guests"));
    guests_->setFont(fixedFont(QStringLiteral("Courier New"), 9));
    guests_->setSelectionMode(together ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    setBackground(guests_, kCyan);
    for (std::string_view line : list.guests()) {
        const std::string other = trimmed(guestName(line));
        // The names are compared by key, not byte by byte, so any other entry with the same key as
        // the guest is left out as well.
        if (comparisonKey(other) == comparisonKey(guest))
            continue;
        // Must stay in step with addItem below. The Windows-1252 name is kept so that chosen()
        // need not convert the displayed text back.
        names_.push_back(other);
        guests_->addItem(fromCp1252(other));
    }
    guests_->setMinimumSize(QFontMetrics(guests_->font()).horizontalAdvance(QString(34, 'M')), 240);

    ok_ = new QPushButton(QStringLiteral("&OK"), this);
    ok_->setObjectName(QStringLiteral("pOk"));
    ok_->setDefault(true);
    // OK stays disabled until something is selected; the selection handler below switches it both
    // ways.
    ok_->setEnabled(false);
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("pCancel"));
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(guests_, &QListWidget::itemSelectionChanged, this,
            [this] { ok_->setEnabled(!guests_->selectedItems().isEmpty()); });
    // Going through the button means a double click does nothing while OK is disabled.
    connect(guests_, &QListWidget::itemDoubleClicked, ok_, &QPushButton::click);
    connect(filter_, &QLineEdit::textChanged, this, &WPICK::filter);
    // Enter in the field takes the first guest it finds when none is picked yet;
    // the dialog's default button then closes it.
    connect(filter_, &QLineEdit::returnPressed, this, [this] {
        // The field sends this signal before the dialog handles the key. Selecting a row here
        // enables OK in time for the same Enter to press it; if the filter hides every row, OK
        // stays disabled and the dialog stays open.
        if (!guests_->selectedItems().isEmpty())
            return;
        for (int row = 0; row < guests_->count(); ++row) {
            if (!guests_->item(row)->isHidden()) {
                guests_->setCurrentRow(row);
                guests_->item(row)->setSelected(true);
                return;
            }
        }
    });

    auto *find = new QHBoxLayout;
    find->addWidget(filterLabel);
    find->addWidget(filter_, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(question);
    layout->addLayout(find);
    layout->addWidget(guests_, 1);
    layout->addLayout(buttons);
    filter_->setFocus();
}

void WPICK::filter(const QString &text)
{
    for (int row = 0; row < guests_->count(); ++row) {
        QListWidgetItem *item = guests_->item(row);
        // Blanks around the text are ignored and so is case: " ann" finds "Joanna". An empty text
        // matches every row, so clearing the field shows the whole list again.
        const bool shown = item->text().contains(text.trimmed(), Qt::CaseInsensitive);
        item->setHidden(!shown);
        // A hidden row must not stay selected, or chosen() would return a guest the user can't
        // see. An earlier pick is therefore dropped once a new text hides it.
        if (!shown)
            item->setSelected(false);
    }
}

std::vector<std::string> WPICK::chosen() const
{
    std::vector<std::string> out;
    for (int row = 0; row < guests_->count(); ++row)
        if (guests_->item(row)->isSelected())
            out.push_back(names_[size_t(row)]);
    return out;
}

} // namespace corv
