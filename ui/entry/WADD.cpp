/*
 * Runs the modal dialog that adds, changes or moves one entry. The constructor takes the request
 * from the edit state, builds the controls and fills them. Ok, Done and Enter in the name or table
 * field then lead to confirm, which hands the fields to the rules and shows the outcome; its
 * callers settle the remaining focus and closing. An event filter on the controls supplies the
 * hints, Enter handling and the meal drop-down. The status line also acts as state: while it shows
 * the added message, focus changes between fields leave it alone.
 */
#include "ui/entry/WADD.h"

#include "model/EditState.h"
#include "model/GuestList.h"
#include "model/Lines.h"
#include "platform/Cp1252.h"
#include "platform/Look.h"
#include "platform/MessageService.h"
#include "platform/Services.h"
#include "platform/Twips.h"
#include "ui/entry/EntryPicture.h"
#include "ui/entry/EntryTexts.h"
#include "ui/entry/NameEdit.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

namespace corv {

namespace {

// The dialog's outer size in twips; the client area leaves 15 twips of border on
// each side and is tall enough for the status line and a margin below it.
constexpr int kWideWidth = 7725;
// Used for the reserve and meal lists, which have no meal and table fields.
constexpr int kNarrowWidth = 5190;
constexpr int kBorderTwips = 15;
constexpr int kClientHeight = 2175;

// Places a child label that its parent owns. A bordered label is centred vertically, which
// replaces the top alignment set first.
QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, QRect geometry, bool bordered)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (bordered) {
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        label->setLineWidth(1);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setIndent(2);
    }
    return label;
}

QPushButton *makeButton(QWidget *parent, const char *name, const QString &text, QRect geometry)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    // No default button: Enter in a field never presses one.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

bool isEnter(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

// Fixes the request for the dialog's lifetime: at most one of change_ and move_ is true, and
// neither means an add. The rules read the edit state again at each confirmation, so its list and
// mode must stay as they are while the dialog is open. The controls must exist before applyRequest
// fills them.
WADD::WADD(GuestList &list, EditState &state, Services &services, QWidget *parent)
    : QDialog(parent), list_(list), state_(state), rules_(list, state), entryList_(state.entryList),
      change_(!state.moveFlag && state.entryMode == 'c'), move_(state.moveFlag && state.entryMode != 'c'),
      services_(services)
{
    setObjectName(QStringLiteral("WADD"));
    makeFixedDialog(this);
    setModal(true);
    setFont(dialogFont());
    setBackground(this, kLightGrey);
    createControls();
    applyRequest();
}

WADD::~WADD() = default;

// Each name comes out 12 characters long: "Meal List" gains three spaces, "Guest List" two, and
// "Reserve List" fits exactly.
QString WADD::listName(char entryList)
{
    if (entryList == 'm')
        return QStringLiteral("Meal List").leftJustified(12);
    if (entryList == 'r')
        return QStringLiteral("Reserve List");
    return QStringLiteral("Guest List   ").left(12);
}

void WADD::createControls()
{
    label1_ = makeLabel(this, "Label1", QStringLiteral("Name"), twipsRect(240, 120, 1335, 255), false);
    // Lies where the name field does; a move shows this label instead of the field.
    acname_ = makeLabel(this, "acname", QString(), twipsRect(240, 360, 4575, 255), true);

    aname_ = new NameEdit(entryList_, this);
    aname_->setObjectName(QStringLiteral("aname"));
    aname_->setGeometry(twipsRect(240, 360, 4575, 285));
    aname_->setMaxLength(kNameWidth);
    aname_->setAccessibleName(QStringLiteral("Name"));
    setBackground(aname_, kCyan);

    alblmeal_ = makeLabel(this, "alblmeal", QStringLiteral("Meal"), twipsRect(4800, 120, 495, 255), false);
    ameal_ = new QComboBox(this);
    ameal_->setObjectName(QStringLiteral("ameal"));
    ameal_->setGeometry(twipsRect(4800, 360, 2175, 300));
    // With no free text, the current row is the whole answer, and confirm reads nothing else from
    // the box.
    ameal_->setEditable(false);
    ameal_->setMaxVisibleItems(11);
    ameal_->setAccessibleName(QStringLiteral("Meal"));
    setBackground(ameal_, kCyan);

    albltable_ = makeLabel(this, "albltable", QStringLiteral("Table"), twipsRect(6960, 120, 495, 255), false);
    atable_ = new QLineEdit(this);
    atable_->setObjectName(QStringLiteral("atable"));
    atable_->setGeometry(twipsRect(6960, 360, 495, 285));
    atable_->setMaxLength(2);
    atable_->setAccessibleName(QStringLiteral("Table"));
    setBackground(atable_, kCyan);

    // The frame first, so the buttons lie on top of it.
    label2_ = makeLabel(this, "Label2", QString(), twipsRect(240, 840, 4575, 855), true);
    aOk_ = makeButton(this, "aOk", QStringLiteral("&Ok"), twipsRect(360, 960, 1455, 615));
    aDone_ = makeButton(this, "aDone", QStringLiteral("&Done"), twipsRect(1800, 960, 1455, 615));
    aCancel_ = makeButton(this, "aCancel", QStringLiteral("C&ancel"), twipsRect(3240, 960, 1455, 615));

    astatus_ = makeLabel(this, "astatus", QString(), twipsRect(240, 1800, 4575, 255), true);
    astatus_->setAccessibleName(QStringLiteral("Status"));

    image1_ = new QLabel(this);
    image1_->setObjectName(QStringLiteral("Image1"));
    const QRect imageRect = twipsRect(5040, 840, 2415, 1215);
    image1_->setGeometry(imageRect);
    // Stretched like a bitmap: pixels grow, no smoothing.
    image1_->setPixmap(
        QPixmap::fromImage(entryPicture().scaled(imageRect.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    image1_->setAccessibleName(QStringLiteral("Place setting"));

    setTabOrder(aname_, ameal_);
    setTabOrder(ameal_, atable_);
    setTabOrder(atable_, aOk_);
    setTabOrder(aOk_, aDone_);
    setTabOrder(aDone_, aCancel_);

    connect(aOk_, &QPushButton::clicked, this, &WADD::okClicked);
    connect(aDone_, &QPushButton::clicked, this, &WADD::doneClicked);
    connect(aCancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Runs before the key changes the text, and affects the status line only while it shows the
    // added message.
    connect(aname_, &NameEdit::keyTyped, this, [this] { replaceAdded(aname_); });
    connect(aname_, &NameEdit::enterPressed, this, &WADD::nameEnter);

    // An open drop-down receives keys in its view and mouse presses in the view's viewport, so
    // watching the combo box alone would miss both.
    for (QObject *watched : std::initializer_list<QObject *>{aname_, ameal_, atable_, aOk_, aDone_, aCancel_,
                                                             ameal_->view(), ameal_->view()->viewport()})
        watched->installEventFilter(this);
}

// Shapes the dialog to the list and the mode, then fills it. The guest list gets the full width;
// the other two hide the meal and table fields and shrink the window.
void WADD::applyRequest()
{
    int width = kWideWidth;
    if (entryList_ == 'm' || entryList_ == 'r') {
        albltable_->hide();
        alblmeal_->hide();
        atable_->hide();
        ameal_->hide();
        width = kNarrowWidth;
        if (entryList_ == 'm') {
            aname_->setGeometry(twipsRect(240, 360, 3015, 285));
            aname_->setMaxLength(kMealWidth);
        }
    }
    setFixedSize(twipsToPixels(width - 2 * kBorderTwips), twipsToPixels(kClientHeight));
    move(twipsToPixels(1485), twipsToPixels(3000));

    // The blank first row stands for no meal, so a meal's row is its position plus 1.
    // prefillChange and confirm both rely on this offset.
    ameal_->addItem(QString(kMealWidth, QLatin1Char(' ')));
    for (std::string_view line : list_.meals())
        ameal_->addItem(fromCp1252(mealName(line)));
    ameal_->setCurrentIndex(0);
    atable_->clear();

    acname_->hide();
    if (move_) {
        setWindowTitle(QStringLiteral("Move To ") + listName(entryList_));
        const QString name = fromCp1252(state_.moveName);
        // The hidden field still gets the name, because confirm reads it from there even in a
        // move.
        aname_->setText(name);
        acname_->setText(name);
        aname_->hide();
        acname_->show();
    } else if (!change_) {
        setWindowTitle(QStringLiteral("ADD To ") + listName(entryList_));
    } else {
        setWindowTitle(QStringLiteral("CHANGE ") + listName(entryList_));
        prefillChange();
    }
    done_ = false;
}

// Loads the stored entry into the fields. If the selected position no longer exists, the fields
// stay blank, and confirming makes the rules close the dialog without a change.
void WADD::prefillChange()
{
    std::string name;
    if (entryList_ == 'g') {
        if (state_.selGuest < 0 || state_.selGuest >= list_.guestCount())
            return;
        const std::string_view line = list_.guests()[size_t(state_.selGuest)];
        name = guestName(line);
        // No meal is -1 and selects the blank row 0; position 2 selects row 3.
        ameal_->setCurrentIndex(rules_.mealPositionOf(guestMeal(line)) + 1);
        // Table 0 means none and leaves the field blank.
        if (int table = guestTable(line); table > 0)
            atable_->setText(QString::number(table));
    } else if (entryList_ == 'r') {
        if (state_.selReserve < 0 || state_.selReserve >= list_.reserveCount())
            return;
        name = column(list_.reserves()[size_t(state_.selReserve)], 0, kNameWidth);
    } else {
        if (state_.selMeal < 0 || state_.selMeal >= list_.mealsOnOffer())
            return;
        name = mealName(list_.meals()[size_t(state_.selMeal)]);
    }
    // setText does not pass the key filter, so a stored name appears whatever characters it holds.
    aname_->setText(fromCp1252(trimmed(name)));
}

// Collects the fields, lets the rules commit them and shows the result. It closes the dialog only
// when the outcome says so; a NothingToDo outcome may leave it open, and the caller decides what
// follows.
EntryOutcome WADD::confirm()
{
    EntryInput input;
    input.name = toCp1252(aname_->text());
    input.doneFlag = done_;
    // For the other lists the input keeps its defaults, no meal and a blank table.
    if (entryList_ == 'g') {
        input.mealPosition = ameal_->currentIndex() - 1;
        input.tableText = toCp1252(atable_->text());
    }
    const EntryOutcome outcome = rules_.validateAndCommit(input);
    accepted_ = outcome.acceptedFlag();
    // Cleared before the branches below, which may write a hint or the added message.
    if (outcome.statusCleared)
        astatus_->clear();
    // Must precede selectField, since setting the text would undo its selection.
    if (outcome.nameText)
        aname_->setText(fromCp1252(*outcome.nameText));

    if (outcome.refused()) {
        services_.messages->show(this, QString::fromLatin1(outcome.message),
                                 QString::fromLatin1(entrytext::kErrorTitle), MsgButtons::Ok, MsgIcon::None);
        selectField(outcome.field);
    } else if (outcome.closes) {
        accept();
    } else if (outcome.kind == EntryOutcome::Kind::Added) {
        astatus_->setText(QString::fromLatin1(entrytext::kAdded));
        // Clearing the fields in code emits no keyTyped, so the added message stays until the
        // user's next input.
        aname_->clear();
        atable_->clear();
        ameal_->setCurrentIndex(0);
        // The callers skip the focus for meals, so it is set here; for names they do it
        // themselves.
        if (entryList_ == 'm')
            focusName();
    }
    return outcome;
}

// A change or move handles one entry, so Ok acts as Done. In an add, Ok keeps the dialog open and
// returns to the name for the next entry.
void WADD::okClicked()
{
    if (change_ || move_) {
        doneClicked();
        return;
    }
    const EntryOutcome outcome = confirm();
    // The flag 'n' means neither refused nor closed. After a refusal the focus must stay on the
    // field that selectField chose.
    if (entryList_ != 'm' && outcome.acceptedFlag() == 'n')
        focusName();
}

void WADD::doneClicked()
{
    // Set before confirm, because the rules accept a blank add only with this flag. It stays set
    // after a refusal.
    done_ = true;
    const EntryOutcome outcome = confirm();
    // Reached with nothing to do or an entry added without closing. If the outcome closed the
    // dialog, confirm has already called accept.
    if (!outcome.refused() && !outcome.closes)
        accept();
}

void WADD::nameEnter(NameKey action)
{
    if (action == NameKey::NextField) {
        // The Tab reason counts as entering the field, so the meal list drops down.
        ameal_->setFocus(Qt::TabFocusReason);
        return;
    }
    const EntryOutcome outcome = confirm();
    // Meals had their focus set in confirm, and 'y' means a refusal chose the field or the dialog
    // has closed.
    if (entryList_ == 'm' || outcome.acceptedFlag() == 'y')
        return;
    // An unchanged reserve name confirmed by Enter ends the change, as Ok would.
    if (change_)
        accept();
    else
        focusName();
}

// Enter in the table field is the last step of a guest entry and confirms it. An unchanged guest
// sends the focus back to the meal, and a plain add returns to the name.
void WADD::tableEnter()
{
    const EntryOutcome outcome = confirm();
    if (outcome.acceptedFlag() == 'y')
        return;
    if (change_)
        ameal_->setFocus(Qt::TabFocusReason);
    else if (move_)
        accept(); // a move closes whatever the confirmation
    else
        focusName();
}

void WADD::focusName()
{
    aname_->setFocus(Qt::OtherFocusReason);
}

void WADD::selectField(EntryField field)
{
    if (field == EntryField::Meal) {
        ameal_->setFocus(Qt::OtherFocusReason);
        // Called directly because a field that already has the focus gets no FocusIn event to show
        // its hint.
        showHint(ameal_);
        return;
    }
    QLineEdit *edit = field == EntryField::Table ? atable_ : static_cast<QLineEdit *>(aname_);
    edit->setFocus(Qt::OtherFocusReason);
    // Selects the refused text so that typing replaces it.
    edit->selectAll();
    showHint(edit);
}

QString WADD::hintFor(QWidget *field) const
{
    if (field == aname_)
        return QString::fromLatin1(entryList_ == 'm' ? entrytext::kMealNameHint : entrytext::kNameHint);
    if (field == ameal_)
        return QString::fromLatin1(entrytext::kMealFieldHint);
    return QString::fromLatin1(entrytext::kTableHint);
}

// Counterpart of replaceAdded. After an add the focus jumps back to the name field, and the hint
// for that must not wipe out the added message.
void WADD::showHint(QWidget *field)
{
    if (astatus_->text() != QLatin1String(entrytext::kAdded))
        astatus_->setText(hintFor(field));
}

// Swaps the added message for the field's hint at the next input and leaves any other status text
// as it is.
void WADD::replaceAdded(QWidget *field)
{
    if (astatus_->text() == QLatin1String(entrytext::kAdded))
        astatus_->setText(hintFor(field));
}

void WADD::mealFocusIn(Qt::FocusReason reason)
{
    showHint(ameal_);
    // The list drops down when the field is entered; a click opens it itself, and
    // coming back from the list or from another window is not entering.
    const bool returning = reason == Qt::PopupFocusReason || reason == Qt::MouseFocusReason ||
                           (reason == Qt::ActiveWindowFocusReason && mealLostFocusToOtherWindow_);
    // The mark serves one return only; the next loss of focus sets it afresh.
    mealLostFocusToOtherWindow_ = false;
    if (returning)
        return;
    // Waits for the event loop so the focus change can finish, then checks again, since the focus
    // may have moved on or the list may already be open.
    QTimer::singleShot(0, ameal_, [this] {
        if (focusWidget() == ameal_ && ameal_->isVisible() && !ameal_->view()->isVisible())
            ameal_->showPopup();
    });
}

// Returning true consumes an event; all others reach the base class, and the control still handles
// them. Key handling depends on whether the meal list is open, because the view gets the keys then
// and the combo box otherwise.
bool WADD::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (watched == aname_ || watched == atable_)
            showHint(static_cast<QWidget *>(watched));
        else if (watched == ameal_)
            mealFocusIn(reason);
        else if (watched == aOk_ || watched == aDone_)
            astatus_->clear();
    } else if (type == QEvent::FocusOut && watched == ameal_) {
        // Records whether focus went to another window, so that coming back does not drop the list
        // down. Other reasons reset the mark.
        mealLostFocusToOtherWindow_ = static_cast<QFocusEvent *>(event)->reason() == Qt::ActiveWindowFocusReason;
    } else if (type == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == ameal_ || watched == ameal_->view()) {
            replaceAdded(ameal_);
            if (watched == ameal_->view() && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
                // Tab leaves an open list as it leaves a closed one, keeping the highlighted meal.
                const QModelIndex highlighted = ameal_->view()->currentIndex();
                // Taken over explicitly because closing the list does not by itself choose the
                // highlighted row.
                if (highlighted.isValid())
                    ameal_->setCurrentIndex(highlighted.row());
                ameal_->hidePopup();
                if (key->key() == Qt::Key_Tab)
                    atable_->setFocus(Qt::TabFocusReason);
                else
                    aname_->setFocus(Qt::BacktabFocusReason);
                // Consumed, so the key does not move the focus a second time.
                return true;
            }
            if (isEnter(key)) {
                if (watched == ameal_) {
                    atable_->setFocus(Qt::TabFocusReason);
                    return true;
                }
                // The open list takes the choice and closes; then on to the table.
                QTimer::singleShot(0, this, [this] {
                    // Only the guest list shows a table field. The event is passed on below, and
                    // this runs after the list has handled Enter.
                    if (entryList_ == 'g')
                        atable_->setFocus(Qt::TabFocusReason);
                });
            }
        } else if (watched == atable_) {
            // Keys without text, such as the arrows, leave the added message standing.
            if (!key->text().isEmpty())
                replaceAdded(atable_);
            if (isEnter(key)) {
                tableEnter();
                return true;
            }
        } else if (isEnter(key) && (watched == aOk_ || watched == aDone_ || watched == aCancel_)) {
            // A focused button answers Enter, as on any desktop.
            static_cast<QPushButton *>(watched)->click();
            // Consumed after the click, so the dialog does not process the same Enter again.
            return true;
        }
    } else if (type == QEvent::MouseButtonPress && (watched == ameal_ || watched == ameal_->view()->viewport())) {
        // Covers a press on the closed box as well as on a row of the open list.
        replaceAdded(ameal_);
    }
    return QDialog::eventFilter(watched, event);
}

void WADD::keyPressEvent(QKeyEvent *event)
{
    // Esc does not close the dialog; only Cancel does.
    if (event->key() == Qt::Key_Escape) {
        // Passed on, the key would make QDialog reject the dialog.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace corv
