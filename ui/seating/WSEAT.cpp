/*
 * Plans a seating, shows it as text and carries it out on Apply. Each change of a spin box runs
 * replan(), which prepares the problem from the list and the plan, has optimise() solve it and
 * writes the result into the text and the summary. The result stays in seating_, and applyPlan()
 * hands that same object to apply_, so what is carried out is what was shown. Every path through
 * replan() also sets the Apply button.
 */
#include "ui/seating/WSEAT.h"

#include "model/Lines.h"
#include "plan/SeatingOptimiser.h"
#include "plan/WishTexts.h"
#include "platform/BusyCursor.h"
#include "platform/Cp1252.h"
#include "platform/Look.h"

#include <QElapsedTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <memory>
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
    // The buddy lets the label's Alt key move the focus to the field.
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

QString plural(int n, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromLatin1(n == 1 ? one : many));
}

QString nameOf(const std::string &line)
{
    return fromCp1252(trimmed(guestName(line)));
}

} // namespace

WSEAT::WSEAT(GuestList &list, Applier apply, QWidget *parent, const TablePlan *plan, SeatingMode mode)
    : QDialog(parent), list_(list), apply_(std::move(apply)), plan_(plan), mode_(mode)
{
    setObjectName(QStringLiteral("WSEAT"));
    // It grows, so a long plan shows more of its lines at once.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint);
    setWindowTitle(mode_ == SeatingMode::Everyone ? QStringLiteral("Re-seat Everyone")
                                                  : QStringLiteral("Seat Guests Without a Table"));
    setFont(dialogFont());
    setBackground(this, kLightGrey);
    // An empty applier is replaced here, so applyPlan() can call apply_ without a check.
    if (!apply_)
        apply_ = [this](const WishSeating &seating) { applyWishSeating(list_, seating); };
    // The controls must exist before the first replan(), which reads the spin boxes. That first
    // plan runs inside the constructor, so setQuietTime() only affects later ones.
    buildControls();
    replan();
}

void WSEAT::buildControls()
{
    seats_ = spinBox(this, "sSeats", 1, kTableCapacity, 10);
    seats_->setToolTip(QStringLiteral("The seats of a table the table plan does not place; "
                                      "a table of the plan has its own."));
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

    // Connected after the boxes have their starting values, so that building the dialog does not
    // set off a replan for each of them.
    for (QSpinBox *box : {seats_, first_, last_})
        connect(box, &QSpinBox::valueChanged, this, &WSEAT::replan);
    connect(applyButton_, &QPushButton::clicked, this, &WSEAT::applyPlan);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    seats_->setFocus();
}

// Runs the optimiser; past a moment it shows its progress with a Cancel button.
// False when it was cancelled.
bool WSEAT::optimise()
{
    // Needs seating_.problem to be filled already, which replan() does through
    // prepareWishSeating().
    BusyCursor busy;
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QProgressDialog> progress;
    SeatingOptions options;
    // The optimiser calls this as it works, and a return of false asks it to stop. It captures
    // locals by reference, so it must not be used after this method returns.
    options.progress = [&](double done) {
        // The dialog is made only once the quiet time has passed: with 300 ms, a run of 200 ms
        // shows none.
        if (!progress && clock.elapsed() >= quietMs_) {
            progress = std::make_unique<QProgressDialog>(QStringLiteral("Finding the best seating\u2026"),
                                                         QStringLiteral("&Stop"), 0, 1000, this);
            progress->setObjectName(QStringLiteral("sProgress"));
            progress->setWindowTitle(windowTitle());
            // Being modal makes setValue() below process events, which is how a press of Stop gets
            // noticed. It also blocks this window's spin boxes, so they can't start a second
            // replan in the middle of this one.
            progress->setWindowModality(Qt::WindowModal);
            // The waiting was done by the clock above; the progress dialog would otherwise add a
            // delay of its own.
            progress->setMinimumDuration(0);
        }
        if (progress) {
            // The share done is scaled to the range of 1000, so 0.25 becomes 250.
            progress->setValue(int(done * 1000));
            if (progress->wasCanceled())
                return false;
        }
        return true;
    };
    takeOutcome(seating_, optimiseSeating(seating_.problem, options));
    return !seating_.outcome.cancelled;
}

void WSEAT::replan()
{
    const int first = first_->value();
    const int last = last_->value();
    // The old result goes first, so a range that is refused below leaves no earlier seating behind
    // for Apply.
    seating_ = {};
    if (first > last) {
        planText_->clear();
        summary_->setText(QStringLiteral("The first table must not be higher than the last."));
        applyButton_->setEnabled(false);
        return;
    }
    seating_ = prepareWishSeating(list_, plan_, WishSeatingRequest{mode_, seats_->value(), first, last});
    // After a stop the button is disabled, so an unfinished seating can't be applied.
    if (!optimise()) {
        planText_->clear();
        summary_->setText(QStringLiteral("The seating was stopped before it was done; nothing will change."));
        applyButton_->setEnabled(false);
        return;
    }

    QStringList lines;
    std::set<int> tables;
    int seated = 0;
    for (const SeatingMove &move : seating_.moves) {
        // A move to table 0 takes a guest away from a table. It gets no line here and does not
        // count as seated, but it is still one of the moves counted below.
        if (move.to == 0)
            continue;
        // The number is padded to two places so that the names line up: "Table  3" and "Table 12".
        QString line = QStringLiteral("Table %1  %2").arg(move.to, 2).arg(nameOf(move.line));
        if (move.from != 0)
            line += QStringLiteral("  (from table %1)").arg(move.from);
        lines << line;
        // A set, because several guests can go to one table: moves to tables 4, 4 and 7 are three
        // guests but two tables.
        tables.insert(move.to);
        ++seated;
    }
    if (!seating_.unseated.empty()) {
        if (!lines.isEmpty())
            lines << QString();
        lines << QStringLiteral("Left without a table:");
        for (int position : seating_.unseated) {
            // The positions index the lines held in seating_, not the guest list itself.
            const std::string &line = seating_.lines[size_t(position)];
            // Ten blanks are the width of "Table 12" and the two blanks after it, so these names
            // start in the same column as those above.
            QString text = QStringLiteral("          ") + nameOf(line);
            if (guestTable(line) != 0)
                text += QStringLiteral("  (from table %1)").arg(guestTable(line));
            lines << text;
        }
    }
    if (!seating_.outcome.broken.empty()) {
        if (!lines.isEmpty())
            lines << QString();
        lines << QStringLiteral("Wishes not met:");
        for (const BrokenWish &wish : seating_.outcome.broken)
            lines << fromCp1252(brokenWishText(seating_.wishes, wish, seating_.numbers));
    }
    planText_->setPlainText(lines.join(QLatin1Char('\n')));

    const int left = int(seating_.unseated.size());
    const int moving = int(seating_.moves.size());
    const int broken = int(seating_.outcome.broken.size());
    QString summary;
    // The first case that fits gives the opening sentence. With five guests seated at two tables
    // and one left over, the summary reads "5 guests go to 2 tables. 1 guest stays without a
    // table."
    if (mode_ == SeatingMode::Unseated && seated == 0 && left == 0)
        summary = QStringLiteral("Every guest already has a table.");
    else if (mode_ == SeatingMode::Everyone && moving == 0)
        summary = QStringLiteral("Nobody needs to move.");
    else if (seated == 0 && left > 0 && mode_ == SeatingMode::Unseated)
        summary = QStringLiteral("No table in the range has a free seat: %1 stay without a table.")
                      .arg(plural(left, "guest", "guests"));
    else if (seated > 0)
        summary = QStringLiteral("%1 to %2.")
                      .arg(plural(seated, "guest goes", "guests go"), plural(int(tables.size()), "table", "tables"));
    // Skipped where the opening sentence has already given the number of guests left.
    if (left > 0 && !(seated == 0 && mode_ == SeatingMode::Unseated))
        summary += QStringLiteral(" %1 without a table.").arg(plural(left, "guest stays", "guests stay"));
    if (broken > 0)
        summary += QStringLiteral(" %1 cannot be met.").arg(plural(broken, "wish", "wishes"));
    // When re-seating everyone only takes guests away from tables, no opening sentence is set and
    // the text begins with a blank, which is trimmed here.
    summary_->setText(summary.trimmed());
    // All moves count, so a plan that only takes guests away from their tables can be applied too.
    applyButton_->setEnabled(moving > 0);
}

void WSEAT::applyPlan()
{
    if (seating_.moves.empty())
        return;
    {
        // The block ends the busy cursor before the dialog closes.
        BusyCursor busy;
        apply_(seating_);
    }
    accept();
}

} // namespace corv
