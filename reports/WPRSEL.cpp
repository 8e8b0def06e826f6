/*
 * Lets the user pick a report, its heading and its table range or meal, and records the choice in
 * a ReportSelection shared with the caller. The constructor creates the controls, then loads them
 * from the guest list and the current selection. A click on an option writes the kind at once,
 * while heading, table range and meal wait for ok(), which may refuse the range and keep the
 * dialog open. Cancelling replaces the kind with Cancelled. A ReportKind value doubles as button
 * id and array index, so the option tables must keep the enum's order.
 */
#include "reports/WPRSEL.h"

#include "model/Lines.h"
#include "platform/Cp1252.h"
#include "platform/Look.h"
#include "platform/MessageService.h"
#include "platform/Services.h"
#include "platform/Twips.h"
#include "reports/PrintableValidator.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace corv {

namespace {

// Limit in characters for typed headings; fillFromList() raises it when the stored heading is
// longer.
constexpr int kHeadingBoxLength = 30;

struct OptionPlace {
    const char *caption;
    // In twips; twipsRect() turns them into pixels.
    int left, top, width, height;
};

// Index = ReportKind value.
constexpr OptionPlace kOptions[] = {
    {"Guest List", 360, 840, 2655, 375},
    {"Guest not assigned to a table", 360, 1200, 2775, 375},
    {"Guest not assigned a meal", 360, 1560, 2655, 375},
    {"Reserve List", 360, 1920, 1455, 375},
    {"Table List ---", 360, 2280, 1335, 375},
    {"Meal List  ---", 360, 2640, 1455, 375},
    {"Summary", 360, 3000, 1095, 375},
    // The seating reports, in the free column beside the first four; they take
    // their tables from the From and To fields.
    {"Place Cards", 3360, 840, 1815, 375},
    {"Table Cards", 3360, 1200, 1815, 375},
    {"Kitchen Sheet", 3360, 1560, 1815, 375},
    {"Seating Wishes", 3360, 1920, 1815, 375},
};
// Must equal the size of options_ in the header: buildControls() stores one button per row, so an
// extra row here would write past that array. The list in fillFromList() needs a matching entry
// too.
constexpr int kOptionCount = int(std::size(kOptions));

// Reports that take the table range of the From and To fields.
bool usesTableRange(ReportKind kind)
{
    return kind == ReportKind::TableList || kind == ReportKind::PlaceCards || kind == ReportKind::TableCards ||
           kind == ReportKind::KitchenSheet;
}

QLabel *underlinedLabel(QWidget *parent, const char *name, const QString &text, QRect place)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont f = dialogFont();
    f.setUnderline(true);
    label->setFont(f);
    label->setGeometry(place);
    return label;
}

QLineEdit *textBox(QWidget *parent, const char *name, int maxLength, QRect place)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaxLength(maxLength);
    box->setGeometry(place);
    setBackground(box, kCyan);
    return box;
}

bool isEnter(QEvent *event)
{
    // The type is tested first because the cast below is valid only for a key event. Key_Return is
    // the main key, Key_Enter the one on the keypad.
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

WPRSEL::WPRSEL(GuestList &list, ReportSelection &selection, Services &services, QWidget *parent)
    : QDialog(parent), list_(list), selection_(selection), services_(services)
{
    setObjectName(QStringLiteral("WPRSEL"));
    makeFixedDialog(this);
    setWindowTitle(QStringLiteral("Report Format"));
    setFont(dialogFont());
    setBackground(this, kLightGrey);
    setFixedSize(twipsRect(0, 0, 6960, 3600).size());
    move(twipsRect(1725, 2310, 0, 0).topLeft());

    // The controls must exist before fillFromList() runs, since it uses their pointers unchecked.
    buildControls();
    fillFromList();
}

void WPRSEL::buildControls()
{
    auto *label1 = new QLabel(QStringLiteral("Heading"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setGeometry(twipsRect(360, 240, 855, 255));
    phdr_ = textBox(this, "phdr", kHeadingBoxLength, twipsRect(1320, 240, 5210, 285));
    phdr_->setValidator(new PrintableValidator(phdr_));
    // Sends the box's events through eventFilter(), which gives Enter its own meaning there.
    phdr_->installEventFilter(this);

    prformat_ = new QButtonGroup(this);
    prformat_->setExclusive(true);
    for (int i = 0; i < kOptionCount; ++i) {
        const OptionPlace &o = kOptions[i];
        auto *option = new QRadioButton(QString::fromLatin1(o.caption), this);
        option->setObjectName(QStringLiteral("prformat%1").arg(i));
        // The substitute font may run a caption a pixel or two past its design width.
        QRect place = twipsRect(o.left, o.top, o.width, o.height);
        // Takes the wider of the design width and what the caption needs, so a long caption is not
        // clipped.
        place.setWidth(std::max(place.width(), option->sizeHint().width()));
        option->setGeometry(place);
        // The id given here is what idClicked later hands to optionClicked(), which casts it
        // straight to ReportKind.
        prformat_->addButton(option, i);
        options_[i] = option;
    }
    // Selected when the dialog is created; the kind is not touched by this.
    options_[int(ReportKind::Summary)]->setChecked(true);
    // idClicked answers to clicks only, so the setChecked() calls here and in fillFromList() mark
    // a button without changing the selection.
    connect(prformat_, &QButtonGroup::idClicked, this, &WPRSEL::optionClicked);

    underlinedLabel(this, "Label2", QStringLiteral("From"), twipsRect(1800, 2355, 495, 255));
    ftable_ = textBox(this, "ftable", 2, twipsRect(2280, 2355, 495, 285));
    underlinedLabel(this, "Label3", QStringLiteral("To"), twipsRect(3240, 2355, 375, 255));
    ttable_ = textBox(this, "ttable", 2, twipsRect(3720, 2355, 495, 285));

    underlinedLabel(this, "Label4", QStringLiteral("Meal"), twipsRect(1800, 2760, 495, 255));
    selmeal_ = new QComboBox(this);
    selmeal_->setObjectName(QStringLiteral("selmeal"));
    selmeal_->setEditable(false);
    selmeal_->setGeometry(twipsRect(2280, 2730, 1935, 300));
    setBackground(selmeal_, kCyan);

    pOk_ = new QPushButton(QStringLiteral("&Ok"), this);
    pOk_->setObjectName(QStringLiteral("pOk"));
    pOk_->setGeometry(twipsRect(5280, 2640, 1215, 615));
    pCancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    pCancel_->setObjectName(QStringLiteral("pCancel"));
    pCancel_->setGeometry(twipsRect(5280, 1920, 1215, 615));
    connect(pOk_, &QPushButton::clicked, this, &WPRSEL::ok);
    connect(pCancel_, &QPushButton::clicked, this, &WPRSEL::reject);

    // Tab order differs from the order of creation: the From and To boxes follow Table List (4)
    // and the meal box follows Meal List (5), each directly after the option it belongs to.
    QWidget *order[] = {phdr_,       options_[0], options_[1],  options_[2], options_[3], options_[4],
                        ftable_,     ttable_,     options_[5],  selmeal_,    options_[6], options_[7],
                        options_[8], options_[9], options_[10], pOk_,        pCancel_};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    phdr_->setFocus();
}

void WPRSEL::fillFromList()
{
    // Reports that would be empty cannot be chosen.
    const bool available[kOptionCount] = {
        list_.guestCount() != 0,
        list_.guestsWithoutTable() != 0,
        list_.guestsWithoutMeal() != 0,
        list_.reserveCount() != 0,
        list_.tablesInUse() != 0,
        list_.guestsWithMeal() != 0,
        true,
        list_.tablesInUse() != 0,
        list_.tablesInUse() != 0,
        list_.tablesInUse() != 0,
        false, // until told the plan has wishes
    };
    // Same index as kOptions. Disabling a button does not uncheck it.
    for (int i = 0; i < kOptionCount; ++i)
        options_[i]->setEnabled(available[i]);

    // "All" takes index 0, so mealChoice 0 means all meals and 1 the first meal listed. Meals
    // nobody has are skipped, so the index counts entries of this box, not of list_.meals(). With
    // no meals given out the box stays empty.
    if (list_.guestsWithMeal() != 0) {
        selmeal_->addItem(QStringLiteral("All"));
        for (std::string_view meal : list_.meals())
            if (mealCount(meal) > 0)
                selmeal_->addItem(fromCp1252(meal));
    }

    // A heading read from a list file may be longer than the box's own limit;
    // show it whole rather than cut it.
    const QString heading = fromCp1252(list_.listHeading());
    // The limit has to be raised before setText(), which cuts text to the current limit. A heading
    // of 40 characters gives a limit of 40, one of 12 leaves it at 30.
    phdr_->setMaxLength(std::max<int>(kHeadingBoxLength, int(heading.size())));
    phdr_->setText(heading);

    const int kind = int(selection_.kind);
    // A kind outside the option table leaves Summary checked, as buildControls() set it.
    if (kind >= 0 && kind < kOptionCount)
        options_[kind]->setChecked(true);
    // Comes after the meals are added, because it picks the current meal by comparing the stored
    // choice with the number of entries.
    applyFieldEnabling();
}

void WPRSEL::setWishesToReport(bool any)
{
    // The option starts disabled, so the caller has to make this call after construction and
    // before running the dialog.
    options_[int(ReportKind::SeatingWishes)]->setEnabled(any);
}

void WPRSEL::applyFieldEnabling()
{
    // Everything is switched off first, so only the fields of the current kind end up enabled.
    ftable_->setEnabled(false);
    ttable_->setEnabled(false);
    selmeal_->setEnabled(false);
    if (usesTableRange(selection_.kind)) {
        ftable_->setEnabled(true);
        ttable_->setEnabled(true);
        // The boxes are refilled from the stored range, which changes only in ok(). Numbers typed
        // under Table List are therefore replaced when Place Cards is clicked.
        ftable_->setText(QString::number(selection_.firstTable));
        ttable_->setText(QString::number(selection_.lastTable));
    } else if (selection_.kind == ReportKind::MealList) {
        selmeal_->setEnabled(true);
        // The meals on offer may have changed since the choice was made.
        const int count = selmeal_->count();
        // With 3 entries a stored choice of 2 is kept and 4 falls back to 0, "All"; an empty box
        // gets -1, no current entry.
        selmeal_->setCurrentIndex(selection_.mealChoice >= 0 && selection_.mealChoice < count ? selection_.mealChoice
                                  : count > 0                                                 ? 0
                                                                                              : -1);
    }
}

void WPRSEL::optionClicked(int index)
{
    // Takes effect before OK; a caller that wants the former kind back after a Cancel must have
    // kept a copy, as WPRT::format() does.
    selection_.kind = ReportKind(index);
    applyFieldEnabling();
}

bool WPRSEL::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the heading moves on to the next control. Returning true ends the event here, so it
    // cannot reach the dialog and press its default button.
    if (watched == phdr_ && isEnter(event)) {
        focusNextChild();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void WPRSEL::refuseRange(const QString &text)
{
    // The text is selected so that the next typing replaces the refused number.
    ftable_->setFocus();
    ftable_->selectAll();
    services_.messages->show(this, text, QStringLiteral("Table Range"), MsgButtons::Ok, MsgIcon::None);
}

void WPRSEL::ok()
{
    // The heading is taken first and stays taken even if the range is refused.
    const std::string typed = trimmed(toCp1252(phdr_->text()));
    // Both sides are compared trimmed, so a difference in outer blanks alone does not write to the
    // list.
    if (typed != trimmed(list_.listHeading()))
        list_.setListHeading(typed);

    // Tests the recorded kind, not the checked button. If no option was ever clicked, the kind
    // stays as the caller set it although Summary looks chosen.
    if (usesTableRange(selection_.kind)) {
        const long first = leadingNumber(toCp1252(ftable_->text()));
        const long last = leadingNumber(toCp1252(ttable_->text()));
        // Requires 1 <= first <= last <= kMaxTable. Equal numbers select a single table; 5 to 3 is
        // refused. The bounds also keep the loop below short and the casts to int lossless.
        if (first < 1 || last < first || last > kMaxTable) {
            refuseRange(QStringLiteral("Invalid Table Range"));
            return;
        }
        // One occupied table is enough: 3 to 5 passes when only table 4 has guests. The loop stops
        // at the first one found.
        bool seated = false;
        for (long t = first; t <= last && !seated; ++t)
            seated = list_.guestsAtTable(int(t)) > 0;
        if (!seated) {
            refuseRange(QStringLiteral("No Tables Assigned in Range"));
            return;
        }
        // Stored only after both checks, so a refused range leaves the previous one in place.
        selection_.firstTable = int(first);
        selection_.lastTable = int(last);
    }
    // An empty meal box reports index -1, which is stored as 0.
    if (selection_.kind == ReportKind::MealList)
        selection_.mealChoice = std::max(0, selmeal_->currentIndex());
    QDialog::accept();
}

void WPRSEL::reject()
{
    // Overwrites whatever kind a click had recorded; the stored table range and meal stay as they
    // were.
    selection_.kind = ReportKind::Cancelled;
    QDialog::reject();
}

} // namespace corv
