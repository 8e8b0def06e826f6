/*
 * Turns clicks, change requests and drags into changes of the guest list. Adding, changing and
 * moving by dialog write the list letter and mode to the shared edit state, then open the entry
 * dialog with it; deletions, meal drops and switches change the list directly. A drag starts in
 * dragStarted(), which stores the source row. While it passes over a view, dragMoved() selects the
 * row under the pointer, and dropped() takes that selection as the target.
 */
#include "ui/main/ListEditor.h"

#include "model/EditHistory.h"
#include "model/EditState.h"
#include "model/Lines.h"
#include "model/StepNames.h"
#include "platform/BusyCursor.h"
#include "platform/Cp1252.h"
#include "platform/MessageService.h"
#include "platform/Services.h"
#include "platform/Twips.h"
#include "ui/entry/EntryTexts.h"
#include "ui/entry/WADD.h"
#include "ui/main/DragData.h"
#include "ui/main/DropButton.h"
#include "ui/main/EntryListView.h"
#include "ui/main/RowFromPointer.h"
#include "ui/main/WFORM.h"

#include <QPushButton>

namespace corv {

ListEditor::ListEditor(WFORM &window, QObject *parent)
    : QObject(parent), window_(window), list_(window.guestList()), edit_(window.editState())
{
    // The dialog is built anew for each request. exec() returns only when it closes, and callers
    // rely on that: changeEntry() selects the row again and moveByDialog() clears its flag right
    // afterwards.
    openEntryDialog_ = [this] {
        WADD dialog(list_, edit_, window_.services(), &window_);
        dialog.exec();
    };
    auto *frame = window_.contentFrame();
    // Buttons are found by object name, so these names must match those in the content frame.
    // reactsTo() and dropped() compare against gAdd and rAdd too.
    auto button = [frame](const char *name) { return frame->findChild<QPushButton *>(QString::fromLatin1(name)); };
    connect(button("gAdd"), &QPushButton::clicked, this, [this] { addEntry('g'); });
    connect(button("rAdd"), &QPushButton::clicked, this, [this] { addEntry('r'); });
    connect(button("mAdd"), &QPushButton::clicked, this, [this] { addEntry('m'); });
    connect(button("gDelete"), &QPushButton::clicked, this, &ListEditor::deleteGuest);
    connect(button("rDelete"), &QPushButton::clicked, this, &ListEditor::deleteReserve);
    connect(button("mDelete"), &QPushButton::clicked, this, &ListEditor::deleteMeal);
    // These two must really be DropButtons, as the cast does not check. The meal button gets no
    // handler because reactsTo() has no case for it.
    static_cast<DropButton *>(button("gAdd"))->setDropHandler(this);
    static_cast<DropButton *>(button("rAdd"))->setDropHandler(this);

    for (auto kind : {ListKind::Guests, ListKind::Reserves, ListKind::Meals}) {
        EntryListView *v = window_.view(kind);
        v->setDropHandler(this);
        connect(v, &EntryListView::changeRequested, this, [this, kind] { changeEntry(kind); });
        connect(v, &EntryListView::dragStarting, this, [this, v] { dragStarted(v); });
    }
}

void ListEditor::openEntry()
{
    // Calling an empty std::function would throw, so an opener set to nothing makes the request do
    // nothing.
    if (openEntryDialog_)
        openEntryDialog_();
}

void ListEditor::addEntry(char list)
{
    edit_.entryMode = 'a';
    edit_.entryList = list;
    openEntry();
}

void ListEditor::changeEntry(ListKind kind)
{
    EntryListView *v = window_.view(kind);
    const int row = v->selectedRow();
    if (row < 0)
        return;
    switch (kind) {
    case ListKind::Guests:
        edit_.selGuest = row;
        edit_.entryList = 'g';
        break;
    case ListKind::Reserves:
        edit_.selReserve = row;
        edit_.entryList = 'r';
        break;
    case ListKind::Meals:
        edit_.selMeal = row;
        edit_.entryList = 'm';
        break;
    }
    edit_.entryMode = 'c';
    openEntry();
    // Restores the row number the change began with, not the entry: if the dialog reorders the
    // list, another line may stand there.
    v->selectRow(row);
}

bool ListEditor::deleteConfirmed(std::string_view entry, const QString &warning)
{
    const QString text = QStringLiteral("Delete: ") + fromCp1252(entry) + warning;
    return window_.services().messages->show(&window_, text, QStringLiteral("Delete"), MsgButtons::YesNo,
                                             MsgIcon::Question) == MsgAnswer::Yes;
}

void ListEditor::deleteGuest()
{
    const int row = window_.guestView()->selectedRow();
    if (row < 0)
        return;
    if (!deleteConfirmed(list_.guests()[size_t(row)]))
        return;
    // The edit state is written only after a Yes, so a refused deletion leaves it as it was.
    edit_.selGuest = row;
    // The line is copied first because the row no longer holds it after removeGuest(). The handler
    // hears of it only if the removal succeeded.
    const std::string line(list_.guests()[size_t(row)]);
    if (list_.removeGuest(row) && guestLeft_)
        guestLeft_(line);
}

void ListEditor::deleteReserve()
{
    const int row = window_.reserveView()->selectedRow();
    if (row < 0)
        return;
    if (!deleteConfirmed(list_.reserves()[size_t(row)]))
        return;
    edit_.selReserve = row;
    list_.removeReserve(row);
}

void ListEditor::deleteMeal()
{
    const int row = window_.mealView()->selectedRow();
    if (row < 0)
        return;
    if (!deleteConfirmed(list_.meals()[size_t(row)],
                         QStringLiteral("\n\nWARNING Meal Will Be Deleted\nFrom guest List Also")))
        return;
    edit_.selMeal = row;
    edit_.entryMode = 'd';
    // Held in a named variable so that it lasts until the function returns and spans the whole
    // removal, which also reaches into the guest list.
    BusyCursor busy;
    list_.removeMeal(row);
}

// The drop handlers read the dragged row from the edit state and do not ask the source view again,
// so it must be stored before the drag runs.
void ListEditor::dragStarted(EntryListView *source)
{
    const int row = source->selectedRow();
    if (source == window_.guestView())
        edit_.selGuest = row;
    else if (source == window_.reserveView())
        edit_.selReserve = row;
    else
        edit_.selMeal = row;
}

// Guests take a reserve (switch or move) or a meal, reserves take a guest, and each Add button
// takes a name from the opposite list. An entry dragged over its own list is refused.
bool ListEditor::reactsTo(QWidget *target, const QString &tag) const
{
    if (target == window_.guestView())
        return tag == kReserveTag || tag == kMealTag;
    if (target == window_.reserveView())
        return tag == kGuestTag;
    if (target->objectName() == QLatin1String("gAdd"))
        return tag == kReserveTag;
    if (target->objectName() == QLatin1String("rAdd"))
        return tag == kGuestTag;
    return false;
}

bool ListEditor::dragMoved(QWidget *target, const QString &, QPoint position)
{
    auto *v = qobject_cast<EntryListView *>(target);
    if (!v)
        return true; // over an Add button
    const int count = v->model()->rowCount();
    // An empty list has no row to select, so no drop cursor is shown; dropped() has its own case
    // for an empty guest list.
    if (count == 0)
        return false;
    // Row heights are kept in twips, so the pixel position is converted before the two are
    // combined.
    const int rowTwips = v == window_.guestView() ? kGuestRowTwips : kReserveRowTwips;
    const int row = rowFromPointer(pixelsToTwips(position.y()), rowTwips, count, v->topIndex(), v->selectedRow());
    v->selectRow(row);
    return true;
}

void ListEditor::dragLeft(QWidget *target, const QString &)
{
    // dropped() reads a missing selection as "no target row", so a row marked in passing must not
    // stay selected.
    if (auto *v = qobject_cast<EntryListView *>(target))
        v->clearSelectedRow();
}

// Moves a name to the list `toList` through the entry dialog: 'g' takes the stored reserve, 'r'
// the stored guest. The stored row is checked against the list first, since it is only a number
// and the list may have shrunk since it was set.
void ListEditor::moveByDialog(char toList)
{
    if (toList == 'g') {
        if (edit_.selReserve < 0 || edit_.selReserve >= list_.reserveCount())
            return;
        edit_.moveName = column(list_.reserves()[size_t(edit_.selReserve)], 0, kNameWidth);
    } else {
        // A full reserve list takes no more names by any road: the file holds at most 100.
        if (edit_.selGuest < 0 || edit_.selGuest >= list_.guestCount() || list_.reserveCount() >= kMaxReserves)
            return;
        edit_.moveName = guestName(list_.guests()[size_t(edit_.selGuest)]);
    }
    edit_.entryMode = 'a';
    edit_.entryList = toList;
    edit_.moveFlag = true;
    // Copied before the dialog opens, because a successful move takes the guest out and the stored
    // row then points at another line or past the end.
    const std::string line = toList == 'r' ? std::string(list_.guests()[size_t(edit_.selGuest)]) : std::string();
    const int guests = list_.guestCount();
    openEntry();
    // Cleared as soon as the dialog closes, or the next ordinary add would be taken for a move.
    edit_.moveFlag = false;
    // The opener returns no result, so success is read from the count: 40 guests before and 39
    // after means the guest left, while 40 after means the move was given up.
    if (toList == 'r' && guestLeft_ && list_.guestCount() == guests - 1)
        guestLeft_(line);
}

void ListEditor::dropped(QWidget *target, const QString &tag)
{
    if (target->objectName() == QLatin1String("gAdd")) {
        moveByDialog('g');
        return;
    }
    if (target->objectName() == QLatin1String("rAdd")) {
        moveByDialog('r');
        return;
    }
    if (target == window_.guestView()) {
        const int row = window_.guestView()->selectedRow();
        if (tag == kReserveTag) {
            // With no guest row to switch with, the drop counts as one on the Add button.
            if (list_.guestCount() == 0 || row < 0) {
                moveByDialog('g');
                return;
            }
            edit_.selGuest = row;
            switchEntries();
        } else if (tag == kMealTag) {
            if (list_.guestCount() == 0 || row < 0 || edit_.selMeal < 0 || edit_.selMeal >= list_.mealsOnOffer())
                return;
            edit_.selGuest = row;
            const std::string line(list_.guests()[size_t(row)]);
            // A full meal is refused unless the guest already has it. Such a guest gives up a
            // place before taking one: at 50 of 50, the removal makes 49 and the addition 50
            // again.
            if (list_.mealFull(edit_.selMeal) && guestMeal(line) != mealName(list_.meals()[size_t(edit_.selMeal)])) {
                window_.services().messages->show(&window_, QString::fromLatin1(entrytext::kMealFull),
                                                  QString::fromLatin1(entrytext::kErrorTitle), MsgButtons::Ok,
                                                  MsgIcon::None);
                return;
            }
            // Name, table and meal are copied out first, since the guest is removed and added
            // again and the list lines change in between.
            const std::string name = guestName(line);
            const int table = guestTable(line);
            const std::string meal = mealName(list_.meals()[size_t(edit_.selMeal)]);
            // Groups the removal and the addition into one history step. The meal's position must
            // be looked up after removeGuest(), and the order of the || operands ensures that.
            StepGuard step(list_.history(), stepname::giveMeal(meal, name));
            // Lowering the old meal's count can reorder meals whose names differ only in case.
            if (!list_.removeGuest(row) || !list_.addGuest(name, exactMeal(meal), table))
                step.abandon();
        }
        return;
    }
    if (target == window_.reserveView() && tag == kGuestTag) {
        const int row = window_.reserveView()->selectedRow();
        // No reserve row under the drop means a plain move; otherwise the two entries change
        // places.
        if (row < 0) {
            moveByDialog('r');
            return;
        }
        edit_.selReserve = row;
        switchEntries();
    }
}

int ListEditor::exactMeal(const std::string &mealField) const
{
    // The meal line of exactly this name; by comparison key only when none is exact
    // (names that differ only in case or punctuation may both come from a file).
    const auto &meals = list_.meals();
    // The searched text is fitted to the meal width so that both sides have the same form. With
    // "Fish" at 0 and "fish" at 1, asking for "fish" gives 1, although both have the same
    // comparison key.
    for (size_t m = 0; m < meals.size(); ++m) {
        if (mealName(meals[m]) == fitText(mealField, kMealWidth))
            return int(m);
    }
    return list_.findMeal(mealField);
}

void ListEditor::switchEntries()
{
    if (edit_.selGuest < 0 || edit_.selGuest >= list_.guestCount() || edit_.selReserve < 0 ||
        edit_.selReserve >= list_.reserveCount())
        return;
    // Both lines are copied because they are still needed after their rows have been removed.
    const std::string g(list_.guests()[size_t(edit_.selGuest)]);
    const std::string r(list_.reserves()[size_t(edit_.selReserve)]);
    const QString text = QStringLiteral("SWITCH\nguest List:     ") + fromCp1252(guestName(g)) +
                         QStringLiteral("\n\nWITH\nReserve List:  ") + fromCp1252(column(r, 0, kNameWidth));
    if (window_.services().messages->show(&window_, text, QStringLiteral("SWITCH"), MsgButtons::YesNo,
                                          MsgIcon::Question) != MsgAnswer::Yes)
        return;
    BusyCursor busy;
    StepGuard step(list_.history(), stepname::switchEntries(guestName(g), r));
    // A part refused takes the whole switch back: nobody is lost between the lists.
    if (!list_.removeReserve(edit_.selReserve) || !list_.removeGuest(edit_.selGuest) ||
        !list_.addReserve(guestName(g))) {
        step.abandon();
        return;
    }
    // The reserve inherits the guest's meal and table. A blank meal is passed on as -1 without a
    // search, and the position is looked up only now because removeGuest() can reorder the meals.
    const std::string meal = guestMeal(g);
    const int mealPosition = isBlank(meal) ? -1 : exactMeal(meal);
    if (!list_.addGuest(column(r, 0, kNameWidth), mealPosition, guestTable(g)))
        step.abandon();
}

} // namespace corv
