#include "ui/seating/WSEAT.h"

#include "model/Lines.h"
#include "platform/BusyCursor.h"
#include "platform/Cp1252.h"
#include "platform/Look.h"
#include "seating/SeatingMoves.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <set>

namespace corv {

namespace {

QSpinBox *spinBox(QWidget *parent, const char *name, int low, int high, int value)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(low, high);
    box->setValue(value);
    setBackground(box, kCyan);
    return box;
}

QLabel *labelFor(QWidget *parent, const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

QString plural(int n, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromLatin1(n == 1 ? one : many));
}

} // namespace

WSEAT::WSEAT(GuestList &list, Applier apply, QWidget *parent) : QDialog(parent), list_(list), apply_(std::move(apply))
{
    setObjectName(QStringLiteral("WSEAT"));
    // It grows, so a long plan shows more of its lines at once.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint);
    setWindowTitle(QStringLiteral("Seat Guests Without a Table"));
    setFont(dialogFont());
    setBackground(this, kLightGrey);
    if (!apply_)
        apply_ = [this](const SeatingPlan &plan) { applySeatingPlan(list_, plan); };
    buildControls();
    replan();
}

void WSEAT::buildControls()
{
    seats_ = spinBox(this, "sSeats", 1, kTableCapacity, 10);
    first_ = spinBox(this, "sFirst", 1, kMaxTable, 1);
    last_ = spinBox(this, "sLast", 1, kMaxTable, kMaxTable);

    auto *fields = new QGridLayout;
    fields->addWidget(labelFor(this, QStringLiteral("&Seats a table"), seats_), 0, 0);
    fields->addWidget(seats_, 0, 1);
    fields->addWidget(labelFor(this, QStringLiteral("&From table"), first_), 1, 0);
    fields->addWidget(first_, 1, 1);
    fields->addWidget(labelFor(this, QStringLiteral("&To table"), last_), 1, 2);
    fields->addWidget(last_, 1, 3);
    fields->setColumnStretch(4, 1);

    planText_ = new QPlainTextEdit(this);
    planText_->setObjectName(QStringLiteral("sPlan"));
    planText_->setReadOnly(true);
    planText_->setFont(fixedFont(QStringLiteral("Courier New"), 9));
    planText_->setLineWrapMode(QPlainTextEdit::NoWrap);
    planText_->setAccessibleName(QStringLiteral("Seating plan"));
    // Room for a name and its table side by side.
    planText_->setMinimumSize(QFontMetrics(planText_->font()).horizontalAdvance(QString(48, 'M')), 260);

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("sSummary"));
    summary_->setWordWrap(true);

    applyButton_ = new QPushButton(QStringLiteral("&Apply"), this);
    applyButton_->setObjectName(QStringLiteral("sApply"));
    cancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel_->setObjectName(QStringLiteral("sCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(applyButton_);
    buttons->addWidget(cancel_);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(new QLabel(QStringLiteral("What will be done:"), this));
    layout->addWidget(planText_, 1);
    layout->addWidget(summary_);
    layout->addLayout(buttons);

    for (QSpinBox *box : {seats_, first_, last_})
        connect(box, &QSpinBox::valueChanged, this, &WSEAT::replan);
    connect(applyButton_, &QPushButton::clicked, this, &WSEAT::applyPlan);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    seats_->setFocus();
}

void WSEAT::replan()
{
    const int first = first_->value();
    const int last = last_->value();
    if (first > last) {
        plan_ = {};
        planText_->clear();
        summary_->setText(QStringLiteral("The first table must not be higher than the last."));
        applyButton_->setEnabled(false);
        return;
    }
    plan_ = planSeating(list_.state(), SeatingRequest{seats_->value(), first, last});

    QStringList lines;
    std::set<int> tables;
    for (const SeatingPlacement &p : plan_.placements) {
        lines << QStringLiteral("Table %1  %2").arg(p.table, 2).arg(fromCp1252(trimmed(guestName(p.line))));
        tables.insert(p.table);
    }
    if (!plan_.unseated.empty()) {
        if (!lines.isEmpty())
            lines << QString();
        lines << QStringLiteral("Left without a table:");
        for (int position : plan_.unseated)
            lines << QStringLiteral("          ") + fromCp1252(trimmed(guestName(list_.guests()[size_t(position)])));
    }
    planText_->setPlainText(lines.join(QLatin1Char('\n')));

    const int seated = int(plan_.placements.size());
    const int left = int(plan_.unseated.size());
    QString summary;
    if (seated == 0 && left == 0)
        summary = QStringLiteral("Every guest already has a table.");
    else if (seated == 0)
        summary = QStringLiteral("No table in the range has a free seat: %1 stay without a table.")
                      .arg(plural(left, "guest", "guests"));
    else
        summary = QStringLiteral("%1 go to %2.")
                      .arg(plural(seated, "guest", "guests"), plural(int(tables.size()), "table", "tables"));
    if (seated > 0 && left > 0)
        summary += QStringLiteral(" %1 without a table.").arg(plural(left, "guest stays", "guests stay"));
    summary_->setText(summary);
    applyButton_->setEnabled(seated > 0);
}

void WSEAT::applyPlan()
{
    if (plan_.placements.empty())
        return;
    {
        BusyCursor busy;
        apply_(plan_);
    }
    accept();
}

} // namespace corv
