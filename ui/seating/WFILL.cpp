/*
 * Builds the modal question from a finished text and a list of names, and keeps only the row
 * picked. Yes stores the list's current row and then accepts; No rejects and leaves the row at -1.
 * The caller runs the dialog, then reads the row and maps it back to its own data.
 */
#include "ui/seating/WFILL.h"

#include "platform/Look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace corv {

WFILL::WFILL(const QString &question, const QStringList &names, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("WFILL"));
    makeFixedDialog(this);
    setWindowTitle(QStringLiteral("Free Seat"));
    setFont(dialogFont());
    setBackground(this, kLightGrey);

    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    auto *text = new QLabel(question, this);
    text->setObjectName(QStringLiteral("fQuestion"));

    names_ = new QListWidget(this);
    names_->setObjectName(QStringLiteral("fReserve"));
    names_->setFont(fixedFont(QStringLiteral("Terminal"), 9));
    names_->setAccessibleName(QStringLiteral("Reserve Names"));
    setBackground(names_, kCyan);
    names_->addItems(names);
    // Preselects the first name, so pressing Yes at once picks row 0.
    names_->setCurrentRow(0);
    names_->setMinimumWidth(QFontMetrics(names_->font()).horizontalAdvance(QString(32, 'M')));
    // Tall enough for a few names; a longer reserve list scrolls.
    const int rows = std::clamp(int(names.size()), 3, 10);
    // The row height is measured from row 0, so the names must be added and the font set before
    // this. Two names still get 3 rows of height and 25 get 10, plus the frame at top and bottom.
    names_->setFixedHeight(rows * names_->sizeHintForRow(0) + 2 * names_->frameWidth());

    auto *yes = new QPushButton(QStringLiteral("&Yes"), this);
    yes->setObjectName(QStringLiteral("fYes"));
    yes->setDefault(true);
    auto *no = new QPushButton(QStringLiteral("&No"), this);
    no->setObjectName(QStringLiteral("fNo"));
    connect(yes, &QPushButton::clicked, this, [this] {
        // Stored before accept, so the row is ready when exec returns.
        chosen_ = names_->currentRow();
        accept();
    });
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
    // A double click goes through the Yes button, so both ways of choosing share one handler.
    connect(names_, &QListWidget::itemDoubleClicked, yes, &QPushButton::click);

    auto *top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(text, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(yes);
    buttons->addWidget(no);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(names_);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    yes->setFocus();
}

} // namespace corv
