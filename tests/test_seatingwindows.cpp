// The seating dialog, the Seating menu and the offer to fill a freed seat from
// the reserve list, driven through the real windows.
#include "app/Program.h"
#include "model/EditHistory.h"
#include "model/Lines.h"
#include "seating/SeatingMoves.h"
#include "support/ModalAnswer.h"
#include "support/ScriptedMessages.h"
#include "ui/entry/WADD.h"
#include "ui/main/DragData.h"
#include "ui/main/EntryListView.h"
#include "ui/main/ListEditor.h"
#include "ui/main/WFORM.h"
#include "ui/seating/ReserveOffer.h"
#include "ui/seating/WFILL.h"
#include "ui/seating/WSEAT.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace corv;
using corv::test::ScriptedMessages;
using corv::test::whenModal;

namespace {

// The length comes from the view itself, so the bytes need no terminating zero. Decoding to
// QString lets a failed QCOMPARE print readable text.
QString q(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Copies the guest lines in list order into strings of their own, so a snapshot taken before a
// change can still be compared afterwards. A guest who moved within the list counts as a
// difference too.
QStringList guestLines(const GuestList &list)
{
    QStringList out;
    for (std::string_view g : list.guests())
        out << q(g);
    return out;
}

// The order of the members matters: list and edit are built before the window that works on them,
// and the offer comes after the window. Destruction runs the other way round, so the offer goes
// before its window and the window before its list.
struct Fixture {
    explicit Fixture(Services &s) : services(s), messages(s), window(list, edit, s), offer(window)
    {
        list.addMeal("Fish", 0);
        window.show();
    }
    // An empty meal name becomes position -1, a guest without a meal. Table 0 stands for a guest
    // without a table.
    void addGuest(const char *name, const char *meal, int table)
    {
        list.addGuest(name, *meal ? mealPositionOf(list, meal) : -1, table);
    }
    // Adds this many guests and does not top the table up to that number. The names sort behind
    // the named guests of the tests, so those keep their row numbers. A second call for the same
    // table repeats the names, which does no harm as only the count is checked.
    void fillTable(int table, int guests)
    {
        for (int i = 0; i < guests; ++i)
            list.addGuest(QStringLiteral("Zz%1 Seated%2").arg(table).arg(i).toStdString(), -1, table);
    }
    // Deletes through the window, not through the list, so that the offer gets its chance to
    // react. The row has to be selected and the Yes scripted before the click, because the
    // question is asked and answered inside the click. Where an offer is expected, an OfferWatch
    // must already be alive to answer it.
    void deleteGuest(const char *name)
    {
        window.guestView()->selectRow(list.findGuest(name));
        messages.script({MsgAnswer::Yes});
        QTest::mouseClick(window.findChild<QPushButton *>("gDelete"), Qt::LeftButton);
    }
    QPushButton *button(const char *name) { return window.findChild<QPushButton *>(QString::fromLatin1(name)); }

    Services &services;
    ScriptedMessages messages;
    GuestList list;
    EditState edit;
    WFORM window;
    ReserveOffer offer;
};

// Sees every free-seat question while it lives: records it and answers from
// its script (-1 for No, else the row to pick before Yes).
class OfferWatch {
public:
    // The answer is fixed for the life of the watch, so each question it sees gets the same one.
    // Create the watch before the action that may raise the offer: that action does not return
    // until the dialog is closed.
    explicit OfferWatch(int answer = -1) : answer_(answer)
    {
        // The dialog is found by polling. The timer keeps firing inside the dialog's own event
        // loop while the calling test is held up.
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto *d = qobject_cast<WFILL *>(QApplication::activeModalWidget());
            // Other modal dialogs are left alone, and so is a dialog already answered that is
            // still closing on a later tick. The handled dialog is held in a QPointer, which turns
            // null when it is destroyed, so a new dialog at the same address is not taken for the
            // old one.
            if (!d || d == handled_)
                return;
            handled_ = d;
            ++asked;
            question = d->findChild<QLabel *>("fQuestion")->text();
            QListWidget *names = d->names();
            // Only the names of the latest question are kept, while the count goes on over all of
            // them.
            offered.clear();
            for (int i = 0; i < names->count(); ++i)
                offered << names->item(i)->text();
            // Must be read before setCurrentRow() below, or it would show the script's choice and
            // not the dialog's own.
            preselected = names->currentRow();
            if (answer_ < 0) {
                QTest::mouseClick(d->findChild<QPushButton *>("fNo"), Qt::LeftButton);
            } else {
                names->setCurrentRow(answer_);
                QTest::mouseClick(d->findChild<QPushButton *>("fYes"), Qt::LeftButton);
            }
        });
        timer_.start();
    }

    int asked = 0;
    QString question;
    QStringList offered;
    // A list widget reports -1 when it has no current row, so -2 tells "never asked" apart from
    // "asked with nothing selected".
    int preselected = -2;

private:
    int answer_;
    QTimer timer_;
    QPointer<WFILL> handled_;
};

} // namespace

// Qt Test runs the private slots in order, and each slot with a partner ending in _data once per
// row of that partner. Lists and windows are built anew in every run; services_ is what the runs
// share.
class TestSeatingWindows : public QObject {
    Q_OBJECT
    corv::Services services_;
private slots:
    void cleanup();
    void seatingMenuSitsBeforeHelp();
    void dialogShowsThePlanBeforeAnythingChanges();
    void twoHundredGuestsInOneApply_data();
    void twoHundredGuestsInOneApply();
    void offerAfterDeletingASeatedGuest_data();
    void offerAfterDeletingASeatedGuest();
    void noOffer_data();
    void noOffer();
    void offerAfterAMoveToTheReserveList();
    void contextMenuCommand_data();
    void contextMenuCommand();
    void oneUndoTakesBackTheSeating();
    void oneUndoTakesBackTheFilledSeat();
    void theProgramWiresTheCommands_data();
    void theProgramWiresTheCommands();
};

// Runs after each row. By then the windows local to the test are destroyed, and the wait gives
// deferred deletions time to finish. A window left over could be picked up by the next row when it
// looks for the active dialog or popup.
void TestSeatingWindows::cleanup()
{
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestSeatingWindows::seatingMenuSitsBeforeHelp()
{
    Fixture f(services_);
    QStringList titles;
    for (QAction *a : f.window.menuBar()->actions())
        titles << a->text();
    QCOMPARE(titles.first(), QStringLiteral("&File"));
    // Only the last two titles are compared, so menus between File and Seating may come and go
    // without touching this test.
    QCOMPARE(titles.mid(titles.size() - 2), (QStringList{"&Seating", "&Help"}));
    auto *seating = f.window.findChild<QMenu *>("mnuSeating");
    QVERIFY(seating);
    QCOMPARE(seating->actions().first()->text(), QStringLiteral("&Seat Guests Without a Table\u2026"));

    // Alt + a letter reaches one thing only: no menu shares its letter with
    // another menu or with a button of the window.
    QStringList letters;
    // Gives the letter after the first ampersand in upper case, "S" for "&Seating", or an empty
    // string where there is none.
    auto letterOf = [](const QString &text) {
        const int amp = text.indexOf(QLatin1Char('&'));
        return amp < 0 ? QString() : text.mid(amp + 1, 1).toUpper();
    };
    for (const QString &t : titles)
        letters << letterOf(t);
    // Buttons are held against the menus, not against each other. A button without a letter is
    // skipped, as its empty string could match a menu that has none either.
    for (QPushButton *b : f.window.findChildren<QPushButton *>())
        if (!letterOf(b->text()).isEmpty() && letters.contains(letterOf(b->text())))
            QFAIL(qPrintable(b->text()));
    // A set drops repeats, so it comes out smaller than the list when two menus share a letter.
    // Two menus without a letter would fail here as well.
    QCOMPARE(QSet<QString>(letters.begin(), letters.end()).size(), letters.size());
}

// Walks one open dialog through several settings and reads the plan after each, without pressing
// Apply. The steps build on each other: every value set stays in force for those that follow.
void TestSeatingWindows::dialogShowsThePlanBeforeAnythingChanges()
{
    GuestList list;
    list.addGuest("Adams Al", -1, 0);
    list.addGuest("Brown Bo", -1, 0);
    list.addGuest("Brown Cy", -1, 0);
    // Dodd Di already has a seat, so she takes up room at table 1 but does not appear in the plan.
    list.addGuest("Dodd Di", -1, 1);
    // Adding guests counts as a change. The flag is cleared so that the check at the end speaks
    // for the dialog alone.
    list.setDataChanged(false);
    const QStringList before = guestLines(list);

    WSEAT dialog(list, {});
    dialog.show();
    auto *seats = dialog.findChild<QSpinBox *>("sSeats");
    auto *first = dialog.findChild<QSpinBox *>("sFirst");
    auto *last = dialog.findChild<QSpinBox *>("sLast");
    auto *plan = dialog.findChild<QPlainTextEdit *>("sPlan");
    auto *summary = dialog.findChild<QLabel *>("sSummary");
    auto *apply = dialog.findChild<QPushButton *>("sApply");
    QCOMPARE(seats->value(), 10);
    QCOMPARE(first->value(), 1);
    QCOMPARE(last->value(), 99);
    QCOMPARE(seats->minimum(), 1);
    QCOMPARE(seats->maximum(), 50);
    // With ten seats and one taken, table 1 has nine left, enough for all three guests.
    QCOMPARE(plan->toPlainText(), QStringLiteral("Table  1  Adams Al\n"
                                                 "Table  1  Brown Bo\n"
                                                 "Table  1  Brown Cy"));
    QCOMPARE(summary->text(), QStringLiteral("3 guests go to 1 table."));

    // Two a table: table 1 has one seat left, which the family cannot share.
    seats->setValue(2);
    QCOMPARE(plan->toPlainText(), QStringLiteral("Table  1  Adams Al\n"
                                                 "Table  2  Brown Bo\n"
                                                 "Table  2  Brown Cy"));
    QCOMPARE(summary->text(), QStringLiteral("3 guests go to 2 tables."));

    // The range shrinks to table 5 alone, still with two seats, so one of the three guests must be
    // left over.
    first->setValue(5);
    last->setValue(5);
    // Adams Al comes first in the list and takes a seat; the family then fits
    // no table whole and is seated one by one while seats last.
    QCOMPARE(plan->toPlainText(), QStringLiteral("Table  5  Adams Al\n"
                                                 "Table  5  Brown Bo\n"
                                                 "\nLeft without a table:\n"
                                                 "          Brown Cy"));
    QCOMPARE(summary->text(), QStringLiteral("2 guests go to 1 table. 1 guest stays without a table."));
    QVERIFY(apply->isEnabled());

    // The first table is still 5, so the range now runs backwards. The summary gives the reason
    // and Apply is switched off, so such a range cannot be applied.
    last->setValue(4);
    QCOMPARE(summary->text(), QStringLiteral("The first table must not be higher than the last."));
    QVERIFY(!apply->isEnabled());

    // Five different settings have been shown by now, and neither the guest lines nor the changed
    // flag may have moved.
    QCOMPARE(guestLines(list), before);
    QVERIFY(!list.dataChanged());
}

void TestSeatingWindows::twoHundredGuestsInOneApply_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("applied");
    QTest::newRow("Apply") << "sApply" << true;
    QTest::newRow("Cancel") << "sCancel" << false;
    // The empty button name tells the test to press the Escape key instead of clicking.
    QTest::newRow("Escape") << "" << false;
}

void TestSeatingWindows::twoHundredGuestsInOneApply()
{
    QFETCH(QString, button);
    QFETCH(bool, applied);
    GuestList list;
    // The number is padded to three digits, so sorting by name keeps the counting order. Without
    // the padding, Guest10 would sort before Guest2 and the table expected for the last guest
    // would be wrong.
    for (int i = 0; i < 200; ++i)
        list.addGuest(QStringLiteral("Guest%1 Name").arg(i, 3, 10, QLatin1Char('0')).toStdString(), -1, 0);
    list.setDataChanged(false);
    const QStringList before = guestLines(list);

    int applies = 0;
    // The dialog hands its plan to this callback, which seats the guests and counts its calls.
    // Cancel and Escape must not reach it.
    WSEAT dialog(list, [&](const WishSeating &seating) {
        ++applies;
        applyWishSeating(list, seating);
    });
    // Has to be set up before exec(), which does not return until the dialog is closed.
    whenModal<WSEAT>([&](WSEAT *d) {
        QCOMPARE(d->findChild<QLabel *>("sSummary")->text(), QStringLiteral("200 guests go to 20 tables."));
        if (button.isEmpty())
            QTest::keyClick(d, Qt::Key_Escape);
        else
            QTest::mouseClick(d->findChild<QPushButton *>(button), Qt::LeftButton);
    });
    const int result = dialog.exec();

    QCOMPARE(result == QDialog::Accepted, applied);
    QCOMPARE(applies, applied ? 1 : 0);
    if (!applied) {
        QCOMPARE(guestLines(list), before);
        QVERIFY(!list.dataChanged());
        return;
    }
    QCOMPARE(list.guestsWithoutTable(), 0);
    QCOMPARE(list.tablesInUse(), 20);
    // 200 guests at 10 seats fill 20 tables exactly, with no table partly used.
    for (int t = 1; t <= 20; ++t)
        QCOMPARE(list.guestsAtTable(t), 10);
    // Guest199 is the last in the list. The guests at index 190 to 199 make up the twentieth group
    // of ten, hence table 20.
    QCOMPARE(q(list.guests()[199]), q(makeGuestLine("Guest199 Name", "", 20)));
    QVERIFY(list.dataChanged());
}

void TestSeatingWindows::offerAfterDeletingASeatedGuest_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("reserveAfter");
    QTest::addColumn<QString>("seated");
    // The answer is a row of the offered names, which are shown sorted: row 0 is Adams Ann and row
    // 1 Baker Bo. A value of -1 presses No.
    QTest::newRow("Yes: the first reserve name") << 0 << QStringList{"Baker Bo"} << "Adams Ann";
    QTest::newRow("Yes: a name picked in the list") << 1 << QStringList{"Adams Ann"} << "Baker Bo";
    QTest::newRow("No: everything as without the offer") << -1 << QStringList{"Adams Ann", "Baker Bo"} << "";
}

void TestSeatingWindows::offerAfterDeletingASeatedGuest()
{
    QFETCH(int, answer);
    QFETCH(QStringList, reserveAfter);
    QFETCH(QString, seated);
    Fixture f(services_);
    f.addGuest("Smith John", "Fish", 7);
    f.addGuest("Taylor Tim", "", 7);
    // Added against the alphabet on purpose for the check below: the first name offered is Adams
    // Ann, although Baker Bo was added first.
    f.list.addReserve("Baker Bo");
    f.list.addReserve("Adams Ann");

    OfferWatch watch(answer);
    f.deleteGuest("Smith John");

    QCOMPARE(f.messages.asked().size(), 1); // the delete question, then the offer
    QCOMPARE(watch.asked, 1);
    QCOMPARE(watch.question, QStringLiteral("Table 7 has a free seat: Smith John has left.\n"
                                            "Seat a name from the reserve list there, with the meal Fish?"));
    QCOMPARE(watch.offered, (QStringList{"Adams Ann", "Baker Bo"}));
    QCOMPARE(watch.preselected, 0);

    QStringList reserve;
    // The lines are trimmed so that only the names are compared, whatever spaces a line is filled
    // up with.
    for (std::string_view r : f.list.reserves())
        reserve << q(trimmed(r));
    QCOMPARE(reserve, reserveAfter);
    QCOMPARE(f.list.findGuest("Smith John"), -1);
    // After No, the deletion stands by itself: Taylor Tim is left, and since Smith John was the
    // only one eating Fish, that count is 0.
    if (seated.isEmpty()) {
        QCOMPARE(guestLines(f.list), QStringList{q(makeGuestLine("Taylor Tim", "", 7))});
        QCOMPARE(f.list.guestsWithMeal(), 0);
        return;
    }
    // The newcomer takes over both the table and the meal of the guest who left, and is sorted in
    // by name, ahead of Taylor Tim.
    QCOMPARE(guestLines(f.list),
             (QStringList{q(makeGuestLine(seated.toStdString(), "Fish", 7)), q(makeGuestLine("Taylor Tim", "", 7))}));
    QCOMPARE(f.list.guestsAtTable(7), 2);
    QCOMPARE(f.list.guestsWithMeal(), 1);
    QCOMPARE(q(f.list.meals()[0]), QStringLiteral("Fish                    1"));
    QCOMPARE(f.window.findChild<QLabel *>("totres")->text(), QStringLiteral("   1"));
    QCOMPARE(f.window.guestView()->selectedRow(), 0); // the new guest is shown
}

void TestSeatingWindows::noOffer_data()
{
    QTest::addColumn<QString>("leaving");
    QTest::addColumn<int>("othersAtTable");
    QTest::addColumn<QStringList>("reserve");
    QTest::newRow("empty reserve list") << "Smith John" << 3 << QStringList{};
    // The reserve list has a name here, but a guest at table 0 leaves no seat behind, so there is
    // nothing to offer.
    QTest::newRow("the guest had no table") << "Loner Lou" << 3 << QStringList{"Adams Ann"};
}

void TestSeatingWindows::noOffer()
{
    QFETCH(QString, leaving);
    QFETCH(int, othersAtTable);
    QFETCH(QStringList, reserve);
    Fixture f(services_);
    f.addGuest("Smith John", "Fish", 7);
    f.addGuest("Loner Lou", "Fish", 0);
    f.fillTable(7, othersAtTable);
    for (const QString &r : reserve)
        f.list.addReserve(r.toStdString());

    // The watch would say Yes, so an offer that should not come would show in the reserve count as
    // well as in the number of questions.
    OfferWatch watch(0);
    // The temporary byte array lives until the end of this statement, so the pointer into it stays
    // valid for the whole call.
    f.deleteGuest(leaving.toLatin1().constData());
    QCOMPARE(f.list.findGuest(leaving.toStdString()), -1);
    QCOMPARE(watch.asked, 0);
    QCOMPARE(f.list.reserveCount(), int(reserve.size()));

    // A table with no free seat is offered to nobody, even when asked for directly.
    f.fillTable(7, 50 - f.list.guestsAtTable(7));
    // Now there is a name to offer, so only the full table can hold the question back.
    f.list.addReserve("Zeta Zoe");
    f.offer.offerSeat(7);
    QCOMPARE(watch.asked, 0);
    QCOMPARE(f.list.guestsAtTable(7), 50);
}

// The guests here have no meal, so the question must leave out its part about the meal.
void TestSeatingWindows::offerAfterAMoveToTheReserveList()
{
    ScriptedMessages messages(services_);
    GuestList list;
    EditState edit;
    WFORM window(list, edit, services_);
    ReserveOffer offer(window);
    window.show();
    list.addGuest("Smith John", -1, 4);
    list.addGuest("Taylor Tim", -1, 4);

    // Plays a drag from the guest list to the reserve list's Add button by sending the events
    // directly, since a real drag would need the mouse and a loop of its own. The answer to the
    // WADD dialog is arranged first because the drop opens it.
    auto moveToReserve = [&](const char *name) {
        whenModal<WADD>([](WADD *d) { QTest::mouseClick(d->findChild<QPushButton *>("aOk"), Qt::LeftButton); });
        window.guestView()->selectRow(list.findGuest(name));
        window.editor()->dragStarted(window.guestView());
        // The events only borrow the data, so it stays owned here until both have been delivered.
        std::unique_ptr<QMimeData> mime(makeListMime(kGuestTag));
        QWidget *target = window.findChild<QPushButton *>("rAdd");
        // A drop target gets an enter event before the drop, so that it can accept the drag.
        QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        drop.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(target, &drop);
    };

    // Only the guest who left is on the reserve list: nobody to offer the seat to.
    OfferWatch watch(0);
    moveToReserve("Smith John");
    QCOMPARE(list.findReserve("Smith John"), 0);
    QCOMPARE(watch.asked, 0);

    // Now another guest of the table moves: Smith John may take the seat, the
    // leaver is not offered it back.
    moveToReserve("Taylor Tim");
    // Both names are on the reserve list at this point, yet only Smith John is offered, and the
    // watch seats him from row 0.
    QCOMPARE(watch.asked, 1);
    QCOMPARE(watch.offered, QStringList{"Smith John"});
    QCOMPARE(watch.question, QStringLiteral("Table 4 has a free seat: Taylor Tim has left.\n"
                                            "Seat a name from the reserve list there?"));
    // The two have changed places: Smith John is back at table 4, and Taylor Tim is the one name
    // left in reserve.
    QCOMPARE(guestLines(list), QStringList{q(makeGuestLine("Smith John", "", 4))});
    QCOMPARE(list.reserveCount(), 1);
    QCOMPARE(list.findReserve("Taylor Tim"), 0);
}

void TestSeatingWindows::contextMenuCommand_data()
{
    QTest::addColumn<int>("table");
    // This number includes the guest who is clicked on, so the test adds one filler fewer.
    QTest::addColumn<int>("seatedThere");
    QTest::addColumn<bool>("withReserve");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("a table with a free seat") << 7 << 10 << true << "Seat a &Reserve Name at Table 7\u2026" << true;
    QTest::newRow("a full table") << 7 << 50 << true << "Seat a &Reserve Name at Table 7\u2026" << false;
    QTest::newRow("an empty reserve list") << 7 << 10 << false << "Seat a &Reserve Name at Table 7\u2026" << false;
    QTest::newRow("a guest without a table") << 0 << 1 << true << "Seat a &Reserve Name at This Table\u2026" << false;
}

void TestSeatingWindows::contextMenuCommand()
{
    QFETCH(int, table);
    QFETCH(int, seatedThere);
    QFETCH(bool, withReserve);
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    Fixture f(services_);
    f.addGuest("Aaron Al", "", table);
    // For the guest without a table the count is 1 - 1 = 0, so nobody is added and table 9 stays
    // empty. For 10 or 50 the fillers and Aaron Al together make up the number.
    f.fillTable(table == 0 ? 9 : table, seatedThere - 1);
    if (withReserve)
        f.list.addReserve("Young Ann");

    QString shown;
    bool shownEnabled = false;
    OfferWatch watch(0);
    // Queued before the event is sent, because the menu may hold up the sender until it is closed.
    // It then waits for the popup to appear.
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QAction *fill = menu->findChild<QAction *>("mnuFillSeat");
        shown = fill->text();
        shownEnabled = fill->isEnabled();
        // The menu must go away in both cases. Return on an enabled command triggers it and closes
        // the menu; a disabled command cannot be triggered, so the menu is closed directly.
        if (shownEnabled) {
            menu->setActiveAction(fill);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            menu->close();
        }
    });
    EntryListView *glist = f.window.guestView();
    // Row 0 is Aaron Al, whose name sorts before the fillers. The event needs the point twice:
    // within the viewport to find the row, and on the screen to place the menu.
    const QPoint at = glist->visualRect(glist->model()->index(0, 0)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, glist->viewport()->mapToGlobal(at));
    QApplication::sendEvent(glist->viewport(), &event);
    QTRY_VERIFY(!QApplication::activePopupWidget());

    QCOMPARE(shown, text);
    QCOMPARE(shownEnabled, enabled);
    QCOMPARE(watch.asked, enabled ? 1 : 0);
    if (enabled) {
        // Nobody has just left, so the question names no guest and no meal.
        QCOMPARE(watch.question, QStringLiteral("Table 7 has a free seat.\nSeat a name from the reserve list there?"));
        // The newcomer is looked up by name, as the row depends on how she sorts among the
        // fillers.
        QCOMPARE(q(f.list.guests()[size_t(f.list.findGuest("Young Ann"))]), q(makeGuestLine("Young Ann", "", 7)));
        QCOMPARE(f.list.reserveCount(), 0);
    }
}

void TestSeatingWindows::oneUndoTakesBackTheSeating()
{
    GuestList list;
    // The history exists before the guests are added, so their steps may already be in it. The
    // test therefore compares with the index taken just before the dialog.
    EditHistory history(list);
    list.addMeal("Fish", 0);
    // Odd numbers get meal 0, the Fish, and even numbers none, which makes 100 Fish among 200
    // guests.
    for (int i = 0; i < 200; ++i)
        list.addGuest(QStringLiteral("Guest%1 Name").arg(i, 3, 10, QLatin1Char('0')).toStdString(), i % 2 ? 0 : -1, 0);
    const QStringList before = guestLines(list);
    const size_t steps = history.index();

    // No callback is passed, and Apply still seats the guests in the list itself, as the checks
    // after exec() show.
    WSEAT dialog(list, {});
    whenModal<WSEAT>([](WSEAT *d) { QTest::mouseClick(d->findChild<QPushButton *>("sApply"), Qt::LeftButton); });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(list.guestsWithoutTable(), 0);
    // However many guests are seated, the history grows by a single step, named after their
    // number.
    QCOMPARE(history.index(), steps + 1);
    QCOMPARE(QString::fromStdString(history.undoName()), QStringLiteral("Seat 200 Guests"));

    history.undo();
    QCOMPARE(guestLines(list), before);
    QCOMPARE(list.guestsWithoutTable(), 200);
    QCOMPARE(list.tablesInUse(), 0);
    // Taking back the tables must leave the meals alone, so the count is still 100.
    QCOMPARE(q(list.meals()[0]), QStringLiteral("Fish                  100"));
    QVERIFY(derivedDataConsistent(list.state()));
    history.redo();
    QCOMPARE(list.tablesInUse(), 20);
}

void TestSeatingWindows::oneUndoTakesBackTheFilledSeat()
{
    Fixture f(services_);
    // Created after the fixture has added the meal, so Fish is not a step that could be undone
    // here.
    EditHistory history(f.list);
    f.addGuest("Smith John", "Fish", 7);
    f.list.addReserve("Adams Ann");
    const QStringList guests = guestLines(f.list);

    OfferWatch watch(0);
    f.deleteGuest("Smith John");
    QCOMPARE(watch.asked, 1);
    // The deletion and the filled seat have both happened inside deleteGuest(), and the undo calls
    // below take them back one at a time, last first.
    QCOMPARE(guestLines(f.list), QStringList{q(makeGuestLine("Adams Ann", "Fish", 7))});

    // The seat filled is one step: the reserve name goes back, the seat is free.
    history.undo();
    QCOMPARE(f.list.guestCount(), 0);
    QCOMPARE(f.list.reserves(), std::vector<std::string>{makeReserveLine("Adams Ann")});
    QCOMPARE(q(f.list.meals()[0]), QStringLiteral("Fish                    0"));
    // The deletion before it is another.
    history.undo();
    // The second step brings Smith John back with his table and his meal, exactly as in the
    // snapshot.
    QCOMPARE(guestLines(f.list), guests);
    QVERIFY(derivedDataConsistent(f.list.state()));
}

void TestSeatingWindows::theProgramWiresTheCommands_data()
{
    QTest::addColumn<bool>("unseated");
    QTest::newRow("a guest without a table: the dialog") << true;
    QTest::newRow("everybody seated: a message") << false;
}

void TestSeatingWindows::theProgramWiresTheCommands()
{
    QFETCH(bool, unseated);
    // A lock folder of its own, so a copy running beside the test does not interfere.
    QTemporaryDir runtime;
    // The XDG rules ask for a runtime folder that only its owner can enter.
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Set before the Program is built, so that it is in force for everything the program does at
    // start.
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    ScriptedMessages messages(services_);
    Program program(services_);
    // start() shows the About box and waits for it, so the answer has to be arranged beforehand.
    whenModal<QDialog>([](QDialog *d) { d->accept(); }); // the About box
    QVERIFY(program.start());
    WFORM *w = program.mainWindow();
    GuestList &list = program.list();
    list.addGuest("Smith John", -1, 3);
    // This guest alone makes the difference between the rows: at table 0 there is somebody to
    // seat, at table 3 there is not.
    list.addGuest("Young Ann", -1, unseated ? 0 : 3);
    list.addReserve("Adams Al");

    bool dialogShown = false;
    if (unseated)
        whenModal<WSEAT>([&](WSEAT *d) {
            dialogShown = true;
            QTest::mouseClick(d->findChild<QPushButton *>("sApply"), Qt::LeftButton);
        });
    // Works through the menu command of the real program, so it fails if the command is not
    // connected, even when the dialog itself works.
    w->findChild<QAction *>("mnuSeatUnseated")->trigger();
    // No dialog stays open either way.
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(dialogShown, unseated);
    QCOMPARE(list.guestsWithoutTable(), 0);
    if (unseated) {
        QVERIFY(messages.asked().isEmpty());
        // The table in use with a free seat comes before an empty one.
        QCOMPARE(q(list.guests()[1]), q(makeGuestLine("Young Ann", "", 3)));
    } else {
        QCOMPARE(messages.asked().size(), 1);
        QCOMPARE(messages.asked()[0].text, QStringLiteral("Every guest already has a table."));
        QCOMPARE(messages.asked()[0].title, QStringLiteral("Seating"));
        QCOMPARE(messages.asked()[0].buttons, MsgButtons::Ok);
    }

    // The free-seat offer is in place in the program's own window.
    OfferWatch watch(0);
    w->guestView()->selectRow(list.findGuest("Smith John"));
    messages.script({MsgAnswer::Yes});
    QTest::mouseClick(w->findChild<QPushButton *>("gDelete"), Qt::LeftButton);
    QCOMPARE(watch.asked, 1);
    // Adams Al takes the seat at table 3 and sorts ahead of Young Ann, hence index 0.
    QCOMPARE(q(list.guests()[0]), q(makeGuestLine("Adams Al", "", 3)));
    // The seating and the deletion have changed the list. Clearing the flag lets the window close
    // without asking about saving.
    list.setDataChanged(false);
    w->close();
}

QTEST_MAIN(TestSeatingWindows)
#include "test_seatingwindows.moc"
