// The table plan window driven through its real widgets: drops of every kind and
// the refused one, the undo names, the window following the main window, the
// keyboard, what a screen reader reads, zoom and the meals at a glance.
#include "app/Program.h"
#include "model/EditHistory.h"
#include "model/Lines.h"
#include "plan/TablePlan.h"
#include "seating/SeatingMoves.h"
#include "support/ModalAnswer.h"
#include "support/ScriptedMessages.h"
#include "ui/main/EntryListView.h"
#include "ui/main/WFORM.h"
#include "ui/plan/GuestItem.h"
#include "ui/plan/PlanDrag.h"
#include "ui/plan/PlanScene.h"
#include "ui/plan/PlanView.h"
#include "ui/plan/PoolModel.h"
#include "ui/plan/PoolView.h"
#include "ui/plan/TableItem.h"
#include "ui/plan/WPLAN.h"
#include "ui/plan/WTABLE.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using namespace corv;
using corv::test::ScriptedMessages;
using corv::test::whenModal;

namespace {

// The main window and the plan window over six guests: Bob and Cy at table 2, Dan at table 4, and
// Ann, Eve and Flo in the pool. The numbers and name lists expected in the tests start from this
// seating.
struct Fixture {
    explicit Fixture(Services &s) : messages(s), window(list, edit, s)
    {
        list.addMeal("Fish", 0);
        list.addMeal("Beef", 0);
        add("Ann Lee", "Fish", 0);
        add("Bob Lee", "Beef", 2);
        add("Cy Moss", "", 2);
        add("Dan Pike", "Fish", 4);
        add("Eve Pike", "", 0);
        add("Flo Ray", "Beef", 0);
        window.show();
        plan = new WPLAN(window, tablePlan);
        plan->show();
        // A given size and a fitted view bring both tables into sight, so the points that
        // tablePoint() works out lie inside the viewport.
        plan->resize(1000, 700);
        plan->canvas()->fit();
    }
    // The plan window was made with new and works on the main window, the list and the plan. Those
    // are members, destroyed after this body, so it has to be deleted here, before them.
    ~Fixture()
    {
        delete plan;
        list.setDataChanged(false);
    }
    // Goes straight to the list, past the plan window, so a guest added in mid-test also shows
    // whether the plan follows. An empty meal becomes -1 and table 0 means the pool.
    void add(const char *name, const char *meal, int table)
    {
        list.addGuest(name, *meal ? mealPositionOf(list, meal) : -1, table);
    }
    // The result of findGuest() is used as an index without a check, so the name must be on the
    // list.
    int tableOf(const char *name) const { return guestTable(list.guests()[size_t(list.findGuest(name))]); }
    TableItem *table(int t) const { return plan->scene()->table(t); }
    // Read from the rows on the canvas and not from the list, so that the two can be compared. A
    // table that is not in the plan gives an empty list, just like one without guests.
    QStringList guestsShownAt(int t) const
    {
        QStringList names;
        if (TableItem *item = table(t))
            for (int i = 0; i < item->guestCount(); ++i)
                names << item->guest(i)->name();
        return names;
    }
    // Read from the model in row order, so it holds what the filter lets through and not always
    // the whole pool.
    QStringList pool() const
    {
        QStringList names;
        for (int r = 0; r < plan->poolModel()->rowCount(); ++r)
            names << plan->poolModel()->index(r).data().toString();
        return names;
    }
    // Where table t's top is on the canvas's viewport.
    QPoint tablePoint(int t) const
    {
        // Goes from the table's own coordinates to the scene and on to viewport pixels, so the
        // result is good only until the next zoom, scroll or move. The table must be in the plan.
        TableItem *item = table(t);
        return plan->canvas()->mapFromScene(item->mapToScene(item->topRect().center()));
    }
    QString undoText() const { return window.findChild<QAction *>("mnuUndo")->text(); }

    // Declared before the window, so the scripted messages are in place when the window is built
    // and still there when it is destroyed.
    ScriptedMessages messages;
    GuestList list;
    EditHistory history{list};
    TablePlan tablePlan{list};
    EditState edit;
    WFORM window;
    WPLAN *plan = nullptr;
};

// Brings names to the fitted form of kNameWidth, in which the plan's selections and drags carry
// their guests. Comparing a selection with plain names would fail.
std::vector<std::string> names(const QStringList &list)
{
    std::vector<std::string> out;
    for (const QString &n : list)
        out.push_back(fitText(n.toStdString(), kNameWidth));
    return out;
}

// A drag of these guests entered and moved over `target` at `at`, then dropped
// there when `drop`; returns the action the last move proposed (IgnoreAction
// when the target took no part).
Qt::DropAction dragOver(QWidget *target, QPoint at, const std::vector<std::string> &guests, bool drop)
{
    // The events hold just a pointer to this data, so it has to live until the last of them has
    // been handled.
    std::unique_ptr<QMimeData> mime(makePlanGuestsMime(guests));
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    // An accepted move can still carry CopyAction; the tests tell three answers apart: move, copy
    // and not taking part.
    const Qt::DropAction proposed = move.isAccepted() ? move.dropAction() : Qt::IgnoreAction;
    if (drop) {
        QDropEvent dropped(at, Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        // The drop is sent even where the move was not taken. It then goes out as a move, so a
        // test can see what the target does with a drop it did not ask for.
        dropped.setDropAction(proposed == Qt::IgnoreAction ? Qt::MoveAction : proposed);
        QCoreApplication::sendEvent(target, &dropped);
    } else {
        // Tells the target that the drag is over, so that it is not left in the middle of one when
        // the next call begins.
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(target, &leave);
    }
    return proposed;
}

} // namespace

// Each test builds a Fixture of its own on the shared services, except the last, which starts the
// whole program.
class TestPlanWindow : public QObject {
    Q_OBJECT
    Services services_;

private slots:
    void cleanup();
    void dropsChangeTheListAsOneNamedStep_data();
    void dropsChangeTheListAsOneNamedStep();
    void aFullTableRefusesTheDrop();
    void thePlanFollowsEveryChangeOfTheList();
    void untouchedTablesAreNotDrawnAgain();
    void aDragFromTheCanvasLetsGoOfTheMouse();
    void severalGuestsAreSelectedByClicksAndTheBand();
    void poolFilterMatchesAsFindDoes_data();
    void poolFilterMatchesAsFindDoes();
    void keyboardWalksTablesAndGuests();
    void keyboardSeatsAtATableChosenByNumber();
    void aTableDraggedMovesOnTheGrid();
    void tablesOfTheirOwn();
    void removingATableWithGuestsAsksFirst_data();
    void removingATableWithGuestsAsksFirst();
    void accessibleTreeNamesTablesAndGuests();
    void zoomStepsAndFit();
    void mealsAtAGlanceShowsALegend();
    void seatingMenuOpensOnePlanWindow();
};

// Runs after each test and each data row. It waits while events are handled, so windows closed but
// not yet deleted can go, and none is left to take the focus from the next test.
void TestPlanWindow::cleanup()
{
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestPlanWindow::dropsChangeTheListAsOneNamedStep_data()
{
    QTest::addColumn<QStringList>("guests");
    QTest::addColumn<int>("target"); // 0: the pool
    QTest::addColumn<QString>("undo");
    QTest::addColumn<QStringList>("atTarget");

    // The last column is the complete content of the target after the drop, including guests who
    // were there before.
    QTest::newRow("pool to table") << QStringList{"Ann Lee"} << 4 << "&Undo Seat Ann Lee at Table 4"
                                   << QStringList{"Ann Lee", "Dan Pike"};
    QTest::newRow("table to table") << QStringList{"Bob Lee"} << 4 << "&Undo Seat Bob Lee at Table 4"
                                    << QStringList{"Bob Lee", "Dan Pike"};
    // Ann and Eve come from the pool and Cy from table 2, in one drag. With more than one guest
    // moved, the undo text gives their number instead of a name.
    QTest::newRow("several from both") << QStringList{"Ann Lee", "Cy Moss", "Eve Pike"} << 4
                                       << "&Undo Seat 3 Guests at Table 4"
                                       << QStringList{"Ann Lee", "Cy Moss", "Dan Pike", "Eve Pike"};
    // Dan sits at table 4 already. One guest really moves, so the text names Flo and does not say
    // 2 Guests.
    QTest::newRow("one already there is passed over")
        << QStringList{"Dan Pike", "Flo Ray"} << 4 << "&Undo Seat Flo Ray at Table 4"
        << QStringList{"Dan Pike", "Flo Ray"};
    QTest::newRow("back to the pool") << QStringList{"Bob Lee"} << 0 << "&Undo Unseat Bob Lee"
                                      << QStringList{"Ann Lee", "Bob Lee", "Eve Pike", "Flo Ray"};
    QTest::newRow("several back to the pool") << QStringList{"Bob Lee", "Dan Pike"} << 0 << "&Undo Unseat 2 Guests"
                                              << QStringList{"Ann Lee", "Bob Lee", "Dan Pike", "Eve Pike", "Flo Ray"};
}

void TestPlanWindow::dropsChangeTheListAsOneNamedStep()
{
    QFETCH(QStringList, guests);
    QFETCH(int, target);
    QFETCH(QString, undo);
    QFETCH(QStringList, atTarget);
    Fixture f(services_);
    // A copy of the guest lines, taken so that the undo at the end can be compared line by line.
    const std::vector<std::string> before(f.list.guests().begin(), f.list.guests().end());

    // Both targets get their drag events at the viewport, the widget inside the scroll area, so
    // the positions are in its coordinates.
    QWidget *where = target ? f.plan->canvas()->viewport() : f.plan->pool()->viewport();
    const QPoint at = target ? f.tablePoint(target) : f.plan->pool()->viewport()->rect().center();
    QCOMPARE(dragOver(where, at, names(guests), true), Qt::MoveAction);

    QVERIFY(f.messages.asked().isEmpty());
    for (const QString &g : guests)
        QCOMPARE(f.tableOf(g.toLatin1().constData()), target);
    QCOMPARE(target ? f.guestsShownAt(target) : f.pool(), atTarget);
    // The main window shows the same list at once: its guest rows and totals.
    const int row = f.list.findGuest(guests.first().toStdString());
    // The row number in the main window is the guest's index in the list, so the text of that row
    // must be the guest's line as it now stands.
    QCOMPARE(f.window.guestView()->model()->index(row, 0).data().toString().toStdString(),
             std::string(f.list.guests()[size_t(row)]));
    QCOMPARE(f.window.findChild<QLabel *>("totnotbl")->text().trimmed().toInt(), f.list.guestsWithoutTable());
    QCOMPARE(f.undoText(), undo);
    QCOMPARE(f.plan->findChild<QAction *>("mnuPlanUndo")->text(), undo);

    // One undo takes the whole drop back, in the plan too.
    f.plan->findChild<QAction *>("mnuPlanUndo")->trigger();
    QCOMPARE(std::vector<std::string>(f.list.guests().begin(), f.list.guests().end()), before);
    // Checked in the plan as well as in the list: table 2, table 4 and the pool show the starting
    // seating again, whichever row was run.
    QCOMPARE(f.guestsShownAt(2), (QStringList{"Bob Lee", "Cy Moss"}));
    QCOMPARE(f.guestsShownAt(4), QStringList{"Dan Pike"});
    QCOMPARE(f.pool(), (QStringList{"Ann Lee", "Eve Pike", "Flo Ray"}));
}

void TestPlanWindow::aFullTableRefusesTheDrop()
{
    Fixture f(services_);
    // Dan and these 49 make 50, which fills the table to the limit.
    for (int i = 0; i < 49; ++i)
        f.list.addGuest(QStringLiteral("Full%1 Guest").arg(i, 2, 10, QLatin1Char('0')).toStdString(), -1, 4);
    const std::vector<std::string> before(f.list.guests().begin(), f.list.guests().end());
    const size_t steps = f.window.history().size();
    QWidget *canvas = f.plan->canvas()->viewport();

    // Over the full table the cursor says no, over one with room yes; off every table nothing.
    QCOMPARE(dragOver(canvas, f.tablePoint(4), names({"Ann Lee"}), false), Qt::CopyAction);
    QCOMPARE(dragOver(canvas, f.tablePoint(2), names({"Ann Lee"}), false), Qt::MoveAction);
    QCOMPARE(dragOver(canvas, QPoint(2, 2), names({"Ann Lee"}), false), Qt::IgnoreAction);
    // Moving over the table three times without a drop has added nobody.
    QCOMPARE(f.table(4)->guestCount(), 50);

    // Dropped anyway: the entry dialog's message, and nothing changes.
    dragOver(canvas, f.tablePoint(4), names({"Ann Lee", "Eve Pike"}), true);
    QCOMPARE(f.messages.asked().size(), 1);
    QCOMPARE(f.messages.asked()[0].text, QStringLiteral("Selected Table is FULL, The Limit is 50 guests"));
    QCOMPARE(f.messages.asked()[0].title, QStringLiteral("ERROR"));
    QCOMPARE(f.messages.asked()[0].buttons, MsgButtons::Ok);
    QCOMPARE(std::vector<std::string>(f.list.guests().begin(), f.list.guests().end()), before);
    // A refused drop must not leave an empty step in the history, or the next undo would seem to
    // do nothing.
    QCOMPARE(f.window.history().size(), steps);

    // Two guests for a table with one seat left: refused whole, not one of them seated.
    f.list.removeGuest(f.list.findGuest("Full00 Guest"));
    f.messages.clear();
    dragOver(canvas, f.tablePoint(4), names({"Ann Lee", "Eve Pike"}), true);
    QCOMPARE(f.messages.asked().size(), 1);
    QCOMPARE(f.tableOf("Ann Lee"), 0);
    QCOMPARE(f.tableOf("Eve Pike"), 0);
}

void TestPlanWindow::thePlanFollowsEveryChangeOfTheList()
{
    Fixture f(services_);
    // A change made in the main window's way.
    f.add("Gus Hart", "Fish", 7);
    // Table 7 was not in the plan before; the first guest seated there brings it in, with the
    // default ten seats.
    QVERIFY(f.table(7));
    QCOMPARE(f.guestsShownAt(7), QStringList{"Gus Hart"});
    QCOMPARE(f.table(7)->spokenName(), QStringLiteral("Table 7, 1 of 10 seats"));
    // The same move as a seating outside the plan window: Eve leaves the pool and appears at the
    // table without a drop.
    seatGuest(f.list, f.list.findGuest("Eve Pike"), 7);
    QCOMPARE(f.guestsShownAt(7), (QStringList{"Eve Pike", "Gus Hart"}));
    QCOMPARE(f.pool(), (QStringList{"Ann Lee", "Flo Ray"}));
    f.list.removeGuest(f.list.findGuest("Dan Pike"));
    QCOMPARE(f.guestsShownAt(4), QStringList{});
    f.window.undo();
    QCOMPARE(f.guestsShownAt(4), QStringList{"Dan Pike"});
    // A meal renamed changes the names read out.
    f.list.renameMeal(f.list.findMeal("Fish"), "Salmon");
    QCOMPARE(f.table(4)->guest(0)->spokenName(), QStringLiteral("Dan Pike, Salmon"));

    // New: an empty plan; another list opened: its plan.
    f.list.resetList();
    QVERIFY(f.plan->scene()->tables().empty());
    QVERIFY(f.pool().isEmpty());
    ListState other;
    other.guests.push_back(makeGuestLine("Hal Ames", "", 9));
    other.guests.push_back(makeGuestLine("Ida Ames", "", 0));
    // The guest lines are put in by hand, so what the state derives from them has to be rebuilt
    // before the list takes it over.
    rebuildDerived(other);
    f.list.replaceAll(std::move(other));
    // Only Hal has a table, number 9, so one table is shown, and tables 2 and 4 of the earlier
    // list are gone.
    QCOMPARE(f.plan->scene()->tables().size(), size_t(1));
    QCOMPARE(f.guestsShownAt(9), QStringList{"Hal Ames"});
    QCOMPARE(f.pool(), QStringList{"Ida Ames"});
    QCOMPARE(f.plan->windowTitle(), QStringLiteral("Table Plan"));
}

void TestPlanWindow::untouchedTablesAreNotDrawnAgain()
{
    Fixture f(services_);
    // The addresses are kept to see whether items are made anew. Equal names afterwards would not
    // show that, while equal pointers do.
    TableItem *two = f.table(2);
    GuestItem *bob = two->guest(0);
    TableItem *four = f.table(4);
    const int itemsBefore = int(f.plan->scene()->items().size());
    dragOver(f.plan->canvas()->viewport(), f.tablePoint(4), names({"Ann Lee"}), true);
    // A drag that carries nobody and leaves without a drop; the count of items below shows that it
    // adds none.
    dragOver(f.plan->canvas()->viewport(), f.plan->pool()->viewport()->rect().center(), {}, false);
    // The plan changed where the guest went and nowhere else: the same items,
    // one more row at table 4, nothing made again.
    QCOMPARE(f.table(2), two);
    QCOMPARE(two->guest(0), bob);
    QCOMPARE(f.table(4), four);
    QCOMPARE(int(f.plan->scene()->items().size()), itemsBefore + 1);
    f.plan->findChild<QAction *>("mnuPlanUndo")->trigger();
    // Undone, the row is hidden for the next guest, not deleted under a running drag.
    QCOMPARE(four->guestCount(), 1);
    QCOMPARE(int(f.plan->scene()->items().size()), itemsBefore + 1);
}

void TestPlanWindow::aDragFromTheCanvasLetsGoOfTheMouse()
{
    Fixture f(services_);
    PlanView *canvas = f.plan->canvas();
    GuestItem *bob = f.table(2)->guest(0);
    const QPoint at = canvas->mapFromScene(bob->mapToScene(bob->boundingRect().center()));
    // The press makes Bob's row the mouse grabber, the state the drag has to end by itself.
    QTest::mousePress(canvas->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(f.plan->scene()->mouseGrabberItem(), bob);
    // Offscreen the drag ends at once; the press it began with is over either way.
    QMouseEvent move(QEvent::MouseMove, at + QPoint(40, 0), canvas->viewport()->mapToGlobal(at + QPoint(40, 0)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas->viewport(), &move);
    // If the row kept the mouse, the next mouse events on the canvas would go to it instead of to
    // the item under the cursor.
    QVERIFY(!f.plan->scene()->mouseGrabberItem());
    QVERIFY(bob->isSelected());
}

void TestPlanWindow::severalGuestsAreSelectedByClicksAndTheBand()
{
    Fixture f(services_);
    PlanView *canvas = f.plan->canvas();
    PlanScene *scene = f.plan->scene();
    // Works out the point anew at each call, in viewport pixels, so a click lands on the row where
    // it is at that moment.
    auto centreOf = [&](GuestItem *g) { return canvas->mapFromScene(g->mapToScene(g->boundingRect().center())); };
    GuestItem *bob = f.table(2)->guest(0);
    GuestItem *cy = f.table(2)->guest(1);
    GuestItem *dan = f.table(4)->guest(0);
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, centreOf(bob));
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, Qt::ControlModifier, centreOf(dan));
    QCOMPARE(scene->selectedGuests(), names({"Bob Lee", "Dan Pike"}));
    // Ctrl+click again takes one back; Shift+click adds.
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, Qt::ControlModifier, centreOf(dan));
    // Dan was taken out by the click before, so Bob is the one left when Shift adds Cy.
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, Qt::ShiftModifier, centreOf(cy));
    QCOMPARE(scene->selectedGuests(), names({"Bob Lee", "Cy Moss"}));
    // A plain click keeps only the one clicked.
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, centreOf(dan));
    QCOMPARE(scene->selectedGuests(), names({"Dan Pike"}));

    // The band from empty floor over both rows of table 2.
    const QRect rows = canvas->mapFromScene(bob->sceneBoundingRect().united(cy->sceneBoundingRect())).boundingRect();
    // Left of the names, among them: the floor, though inside the table's bounds.
    const QPoint start(rows.left() - 15, rows.top() + 4);
    QVERIFY(f.table(2)->sceneBoundingRect().contains(canvas->mapToScene(start)));
    // Inside the table's bounds and yet not on any item: the space beside the names belongs to the
    // floor, and a press there starts a band instead of moving the table.
    QVERIFY(!scene->itemAt(canvas->mapToScene(start), canvas->transform()));
    QTest::mousePress(canvas->viewport(), Qt::LeftButton, {}, start);
    QMouseEvent band(QEvent::MouseMove, rows.bottomRight() - QPoint(10, 2),
                     canvas->viewport()->mapToGlobal(rows.bottomRight() - QPoint(10, 2)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(canvas->viewport(), &band);
    QTest::mouseRelease(canvas->viewport(), Qt::LeftButton, {}, rows.bottomRight() - QPoint(10, 2));
    // Dan was selected before the band and is not any more: a band drawn without a key replaces
    // the selection.
    QCOMPARE(scene->selectedGuests(), names({"Bob Lee", "Cy Moss"}));
    // What is selected is what a drag carries: both to table 4 in one step.
    dragOver(canvas->viewport(), f.tablePoint(4), scene->selectedGuests(), true);
    QCOMPARE(f.guestsShownAt(4), (QStringList{"Bob Lee", "Cy Moss", "Dan Pike"}));
    QCOMPARE(f.undoText(), QStringLiteral("&Undo Seat 2 Guests at Table 4"));
}

void TestPlanWindow::poolFilterMatchesAsFindDoes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("nothing: everybody") << "" << QStringList{"Ann Lee", "Eve Pike", "Flo Ray"};
    // A pattern without a star matches the start of a name, and the case does not matter: e finds
    // Eve, but not Flo Ray or Ann Lee, who has an e further on.
    QTest::newRow("a start, either case") << "e" << QStringList{"Eve Pike"};
    // Dan Pike would match as well, but he sits at table 4 and the filter searches the pool.
    QTest::newRow("a star inside") << "*pike" << QStringList{"Eve Pike"};
    QTest::newRow("a set") << "[af]*" << QStringList{"Ann Lee", "Flo Ray"};
    QTest::newRow("blanks around are dropped") << "  ann " << QStringList{"Ann Lee"};
    QTest::newRow("no match") << "zed" << QStringList{};
}

void TestPlanWindow::poolFilterMatchesAsFindDoes()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, shown);
    Fixture f(services_);
    // Typed key by key into the filter field, so the pool is filtered again as each letter
    // arrives.
    QTest::keyClicks(f.plan->filter(), typed);
    QCOMPARE(f.pool(), shown);
    // The filter holds while the list changes under it.
    f.add("Eli Ng", "", 0);
    f.add("Ann Bo", "", 3);
    QStringList expected = shown;
    // Eli Ng fits the empty filter and the start e; the other patterns do not let him in. Sorting
    // puts him where the list has him, before Eve.
    if (typed.trimmed().isEmpty() || typed == "e") {
        expected << "Eli Ng";
        expected.sort();
    }
    QCOMPARE(f.pool(), expected);
    // The count above the pool says how many are unseated and how many shown.
    const QString label = f.plan->findChild<QLabel *>("planPoolLabel")->text();
    QVERIFY2(label.startsWith(QStringLiteral("U&nseated guests: 4")), qPrintable(label));
}

void TestPlanWindow::keyboardWalksTablesAndGuests()
{
    Fixture f(services_);
    PlanView *canvas = f.plan->canvas();
    canvas->setFocus();
    QTRY_VERIFY(canvas->hasFocus());
    PlanScene *scene = f.plan->scene();
    // Table 2 is current before any arrow key was pressed, so the keyboard has a place to start
    // from.
    QCOMPARE(scene->currentTable(), f.table(2));
    // Down goes from the table itself to its first guest; with Shift, the next one stretches the
    // selection instead of moving it.
    QTest::keyClick(canvas, Qt::Key_Down);
    QCOMPARE(scene->currentGuest()->name(), QStringLiteral("Bob Lee"));
    QTest::keyClick(canvas, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(scene->currentGuest()->name(), QStringLiteral("Cy Moss"));
    QCOMPARE(scene->selectedGuests(), names({"Bob Lee", "Cy Moss"}));
    // Delete: both go back to the pool as one step.
    QTest::keyClick(canvas, Qt::Key_Delete);
    QCOMPARE(f.tableOf("Bob Lee"), 0);
    QCOMPARE(f.tableOf("Cy Moss"), 0);
    QCOMPARE(f.undoText(), QStringLiteral("&Undo Unseat 2 Guests"));
    // The guests just unseated are selected in the pool, ready to be seated elsewhere.
    QCOMPARE(f.plan->pool()->selectedGuests(), names({"Bob Lee", "Cy Moss"}));
    // Empty and never placed, table 2 leaves the plan.
    QVERIFY(!f.table(2));

    // With table 2 gone, the plan now has tables 4 and 9, and the next Right has to find its way
    // from a table that no longer exists.
    f.add("Gus Hart", "", 9);
    QTest::keyClick(canvas, Qt::Key_Right);
    QCOMPARE(scene->currentTable(), f.table(4));
    QTest::keyClick(canvas, Qt::Key_Right);
    QCOMPARE(scene->currentTable(), f.table(9));
    // Moving sideways lands on a table and not on one of its guests.
    QVERIFY(!scene->currentGuest());
    QTest::keyClick(canvas, Qt::Key_Left);
    QCOMPARE(scene->currentTable(), f.table(4));
    // Up from the table itself has nowhere to go: the table stays current and no guest becomes so.
    QTest::keyClick(canvas, Qt::Key_Up);
    QCOMPARE(scene->currentTable(), f.table(4));
    QVERIFY(!scene->currentGuest());
}

void TestPlanWindow::keyboardSeatsAtATableChosenByNumber()
{
    Fixture f(services_);
    PoolView *pool = f.plan->pool();
    pool->setFocus();
    QTRY_VERIFY(pool->hasFocus());
    pool->selectGuests(names({"Ann Lee", "Flo Ray"}));
    // Ctrl+G asks for the number; typed digits start it.
    whenModal<QInputDialog>([](QInputDialog *d) {
        // Runs while the key click below is still waiting inside the dialog, so it has to be set
        // up before the click; accept() is what lets the click return.
        QCOMPARE(d->objectName(), QStringLiteral("planSeatAt"));
        QCOMPARE(d->labelText(), QStringLiteral("Seat 2 guests at table (1-99):"));
        // Ctrl+G brings no digit with it, so the field is empty; on the canvas below, the digit
        // typed is already in it.
        QCOMPARE(d->textValue(), QString());
        d->setTextValue(QStringLiteral("12"));
        d->accept();
    });
    QTest::keyClick(pool, Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(f.tableOf("Ann Lee"), 12);
    QCOMPARE(f.tableOf("Flo Ray"), 12);
    QCOMPARE(f.undoText(), QStringLiteral("&Undo Seat 2 Guests at Table 12"));
    QCOMPARE(f.guestsShownAt(12), (QStringList{"Ann Lee", "Flo Ray"}));

    // On the canvas a digit starts the number; a number out of range gets the entry dialog's message.
    PlanView *canvas = f.plan->canvas();
    // The plan window is made active again after the dialog, since a widget in an inactive window
    // does not get the focus.
    f.plan->activateWindow();
    canvas->setFocus();
    QTRY_VERIFY(canvas->hasFocus());
    f.plan->scene()->selectGuests(names({"Dan Pike"}));
    whenModal<QInputDialog>([](QInputDialog *d) {
        // The typed digit opened the dialog and is also its first character, so typing 1 and 2
        // quickly would ask for table 12.
        QCOMPARE(d->textValue(), QStringLiteral("1"));
        d->setTextValue(QStringLiteral("100"));
        d->accept();
    });
    QTest::keyClick(canvas, Qt::Key_1);
    QCOMPARE(f.messages.asked().size(), 1);
    QCOMPARE(f.messages.asked()[0].text, QStringLiteral("Table # Must Be Blank or = 1 To 99"));
    // 100 is above the highest number, 99, so Dan stays where he was.
    QCOMPARE(f.tableOf("Dan Pike"), 4);
}

void TestPlanWindow::aTableDraggedMovesOnTheGrid()
{
    Fixture f(services_);
    PlanView *canvas = f.plan->canvas();
    // Puts the zoom at 100 %, so the pixels of the mouse path below equal scene units; at a fitted
    // zoom the same path would cover another distance.
    canvas->resetTransform();
    TableItem *two = f.table(2);
    canvas->centerOn(two);
    const PlanTable before = f.tablePlan.table(2);
    // The first cell of the default grid.
    QCOMPARE(before.x, 175);
    QCOMPARE(before.y, 175);
    const QPoint from = f.tablePoint(2);
    // 137 pixels right and 61 down at 100 %: 105 cm and 47 cm, to 280 and 222 cm, on the 20 cm grid 280 and 220.
    QTest::mousePress(canvas->viewport(), Qt::LeftButton, {}, from);
    // A hand-made move with the left button held. The release then ends the drag at the same
    // point, and that is where the plan takes the new place.
    QMouseEvent move(QEvent::MouseMove, from + QPoint(137, 61), canvas->viewport()->mapToGlobal(from + QPoint(137, 61)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas->viewport(), &move);
    QTest::mouseRelease(canvas->viewport(), Qt::LeftButton, {}, from + QPoint(137, 61));
    const PlanTable after = f.tablePlan.table(2);
    QCOMPARE(after.x, 280);
    QCOMPARE(after.y, 220);
    // Until now the default grid gave table 2 its place; after the drag it has one of its own.
    QVERIFY(f.tablePlan.placed(2));
    QCOMPARE(f.undoText(), QStringLiteral("&Undo Move Table 2"));
    // Its guests went with it, and the list did not change.
    QCOMPARE(f.guestsShownAt(2), (QStringList{"Bob Lee", "Cy Moss"}));
    QCOMPARE(f.tableOf("Bob Lee"), 2);

    f.window.undo();
    QCOMPARE(f.tablePlan.table(2).x, before.x);
    // The item is the one looked up at the start: undo moves it back instead of replacing it. Its
    // position is the plan's centimetres times kScenePerCm.
    QCOMPARE(two->pos(), QPointF(before.x * TableItem::kScenePerCm, before.y * TableItem::kScenePerCm));
}

void TestPlanWindow::tablesOfTheirOwn()
{
    Fixture f(services_);
    // Add Table offers the lowest number not in the plan.
    whenModal<WTABLE>([](WTABLE *d) {
        // Tables 2 and 4 are taken, so 1 is the lowest number left. The test then chooses 7
        // instead.
        QCOMPARE(d->findChild<QSpinBox *>("tNumber")->value(), 1);
        d->findChild<QSpinBox *>("tNumber")->setValue(7);
        d->findChild<QLineEdit *>("tName")->setText(QStringLiteral("Top Table"));
        d->findChild<QSpinBox *>("tSeats")->setValue(8);
        // Entry 1 is the rectangle, as the check after the dialog shows; the order of the entries
        // matters here.
        d->findChild<QComboBox *>("tShape")->setCurrentIndex(1);
        d->accept();
    });
    f.plan->findChild<QAction *>("mnuAddTable")->trigger();
    QVERIFY(f.table(7));
    QCOMPARE(f.table(7)->spokenName(), QStringLiteral("Table 7, Top Table, 0 of 8 seats"));
    QCOMPARE(f.tablePlan.table(7).shape, TableShape::Rectangle);
    QCOMPARE(f.undoText(), QStringLiteral("&Undo Add Table 7"));

    // Properties of the table the keyboard is at, by Enter.
    PlanView *canvas = f.plan->canvas();
    f.plan->activateWindow();
    canvas->setFocus();
    QTRY_VERIFY(canvas->hasFocus());
    // With no guest selected and table 4 current, Enter is about the table and not about a guest.
    f.plan->scene()->clearSelection();
    f.plan->scene()->setCurrentTable(f.table(4));
    whenModal<WTABLE>([](WTABLE *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Table 4 Properties"));
        // The number can be chosen when a table is added, but not changed in its properties.
        QVERIFY(!d->findChild<QSpinBox *>("tNumber")->isEnabled());
        QCOMPARE(d->findChild<QSpinBox *>("tSeats")->value(), 10);
        d->findChild<QSpinBox *>("tSeats")->setValue(1);
        d->findChild<QCheckBox *>("tKeep")->setChecked(true);
        d->accept();
    });
    QTest::keyClick(canvas, Qt::Key_Return);
    QCOMPARE(f.tablePlan.seats(4), 1);
    QVERIFY(f.tablePlan.table(4).keep);
    QCOMPARE(f.undoText(), QStringLiteral("&Undo Table 4 Properties"));
    // More guests than seats shows plainly, the rule of 50 stays the list's.
    dragOver(canvas->viewport(), f.tablePoint(4), names({"Ann Lee"}), true);
    // One seat and two guests: the seat number only changes how the table is shown, and no drop is
    // refused because of it.
    QCOMPARE(f.tableOf("Ann Lee"), 4);
    QVERIFY(f.table(4)->overfull());
    QCOMPARE(f.table(4)->spokenName(), QStringLiteral("Table 4, 2 of 1 seats"));

    // Removing the empty table 7 asks nothing.
    f.plan->scene()->setCurrentTable(f.table(7));
    f.plan->scene()->clearSelection();
    f.plan->findChild<QAction *>("mnuRemoveTable")->trigger();
    QVERIFY(f.messages.asked().isEmpty());
    QVERIFY(!f.table(7));
    QVERIFY(!f.tablePlan.shown(7));
}

void TestPlanWindow::removingATableWithGuestsAsksFirst_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes: the guests go to the pool") << true;
    QTest::newRow("no: nothing changes") << false;
}

void TestPlanWindow::removingATableWithGuestsAsksFirst()
{
    QFETCH(bool, yes);
    Fixture f(services_);
    const std::vector<std::string> before(f.list.guests().begin(), f.list.guests().end());
    f.plan->scene()->clearSelection();
    // Here the table is picked by selecting it instead of by making it current; the remove command
    // takes it either way.
    f.table(2)->setSelected(true);
    f.messages.script({yes ? MsgAnswer::Yes : MsgAnswer::No});
    f.plan->findChild<QAction *>("mnuRemoveTable")->trigger();
    QCOMPARE(f.messages.asked().size(), 1);
    QCOMPARE(f.messages.asked()[0].text, QStringLiteral("Remove Table 2?\nIts 2 guests will have no table."));
    QCOMPARE(f.messages.asked()[0].title, QStringLiteral("Remove Table"));
    QCOMPARE(f.messages.asked()[0].buttons, MsgButtons::YesNo);
    QCOMPARE(f.messages.asked()[0].icon, MsgIcon::Question);
    // After No the guest lines must equal the copy and the table must still be there. The checks
    // from here on belong to the Yes row.
    if (!yes) {
        QCOMPARE(std::vector<std::string>(f.list.guests().begin(), f.list.guests().end()), before);
        QVERIFY(f.table(2));
        return;
    }
    QCOMPARE(f.tableOf("Bob Lee"), 0);
    QCOMPARE(f.tableOf("Cy Moss"), 0);
    QVERIFY(!f.table(2));
    // Bob and Cy take their places among the others in the pool instead of being added at its end.
    QCOMPARE(f.pool(), (QStringList{"Ann Lee", "Bob Lee", "Cy Moss", "Eve Pike", "Flo Ray"}));
    QCOMPARE(f.undoText(), QStringLiteral("&Undo Remove Table 2"));
    // One undo brings the table and its guests back.
    f.window.undo();
    QCOMPARE(std::vector<std::string>(f.list.guests().begin(), f.list.guests().end()), before);
    QCOMPARE(f.guestsShownAt(2), (QStringList{"Bob Lee", "Cy Moss"}));
}

void TestPlanWindow::accessibleTreeNamesTablesAndGuests()
{
    Fixture f(services_);
    QAccessibleInterface *canvas = QAccessible::queryAccessibleInterface(f.plan->canvas());
    QVERIFY(canvas);
    // One child for each table in the plan, 2 and 4, in the order of their numbers.
    QCOMPARE(canvas->childCount(), 2);
    QAccessibleInterface *two = canvas->child(0);
    QCOMPARE(two->text(QAccessible::Name), QStringLiteral("Table 2, 2 of 10 seats"));
    QVERIFY(f.tablePlan.setTableProperties(4, {"Top Table", TableShape::Round, 10, false}));
    QCOMPARE(canvas->child(1)->text(QAccessible::Name), QStringLiteral("Table 4, Top Table, 1 of 10 seats"));
    // The tree is checked downwards by child() and upwards by parent() and indexOfChild(), since a
    // screen reader walks both ways and the answers must agree.
    QCOMPARE(two->parent(), canvas);
    QCOMPARE(canvas->indexOfChild(two), 0);
    QCOMPARE(two->childCount(), 2);
    QAccessibleInterface *bob = two->child(0);
    QCOMPARE(bob->text(QAccessible::Name), QStringLiteral("Bob Lee, Beef"));
    // Cy has no meal, so his name is read without a comma or an empty meal after it.
    QCOMPARE(two->child(1)->text(QAccessible::Name), QStringLiteral("Cy Moss"));
    QCOMPARE(bob->parent(), two);
    QCOMPARE(two->indexOfChild(bob), 0);
    QCOMPARE(bob->role(), QAccessible::ListItem);

    // Each is where it is drawn: the guest's rectangle inside its table's, both on the canvas.
    const QRect canvasRect = canvas->rect();
    QVERIFY(canvasRect.contains(two->rect()));
    QVERIFY(two->rect().contains(bob->rect()));
    // Accessible rectangles are in screen coordinates, so the centre goes back to the viewport and
    // then to the scene before the scene is asked which table is there.
    const QPoint bobCentre = f.plan->canvas()->viewport()->mapFromGlobal(bob->rect().center());
    QCOMPARE(f.plan->scene()->tableAt(f.plan->canvas()->mapToScene(bobCentre)), f.table(2));
    // childAt() goes down one level at a time: the canvas answers with the table and the table
    // with the guest, for the same point.
    QCOMPARE(canvas->childAt(bob->rect().center().x(), bob->rect().center().y()), two);
    QCOMPARE(two->childAt(bob->rect().center().x(), bob->rect().center().y()), bob);

    QVERIFY(!bob->state().selected);
    f.plan->scene()->selectGuests(names({"Bob Lee"}));
    QVERIFY(bob->state().selected);
    QVERIFY(bob->state().selectable);

    // The names follow the list; the children follow the seats.
    dragOver(f.plan->canvas()->viewport(), f.tablePoint(2), names({"Ann Lee"}), true);
    // The same interface as before the drop gives the new count, so a reader that holds on to it
    // gets the current name.
    QCOMPARE(two->text(QAccessible::Name), QStringLiteral("Table 2, 3 of 10 seats"));
    QCOMPARE(two->childCount(), 3);
    // Ann sorts before Bob, so she becomes child 0 and Bob moves down by one.
    QCOMPARE(two->child(0)->text(QAccessible::Name), QStringLiteral("Ann Lee, Fish"));

    // The pool is a list of the same names.
    QAccessibleInterface *pool = QAccessible::queryAccessibleInterface(f.plan->pool());
    QVERIFY(pool);
    QCOMPARE(pool->role(), QAccessible::List);
    QStringList read;
    QAccessibleTableInterface *rows = pool->tableInterface();
    QVERIFY(rows);
    for (int r = 0; r < rows->rowCount(); ++r)
        read << rows->cellAt(r, 0)->text(QAccessible::Name);
    // Ann is at table 2 by now, so two are left. Flo's meal is read out in the pool in the same
    // way as at a table.
    QCOMPARE(read, (QStringList{"Eve Pike", "Flo Ray, Beef"}));
}

void TestPlanWindow::zoomStepsAndFit()
{
    Fixture f(services_);
    PlanView *canvas = f.plan->canvas();
    f.plan->activateWindow();
    // Ctrl+Minus and Ctrl+0 are shortcuts and reach their actions only while the plan window is
    // the active one.
    QVERIFY(QTest::qWaitForWindowActive(f.plan));
    canvas->setFocus();
    canvas->fit();
    // The fitted zoom depends on the window and the tables, so the steps are checked as ratios to
    // it and not as fixed numbers.
    const qreal fitted = canvas->zoom();
    // Everything in view after Fit.
    const QRect shown = canvas->mapFromScene(f.plan->scene()->itemsBoundingRect()).boundingRect();
    // Two pixels of slack on each side, because the mapped rectangle is rounded to whole pixels.
    QVERIFY(canvas->viewport()->rect().adjusted(-2, -2, 2, 2).contains(shown));

    f.plan->findChild<QAction *>("mnuZoomIn")->trigger();
    QVERIFY(qAbs(canvas->zoom() / (fitted * 1.25) - 1) < 1e-3);
    // One notch of the wheel, 120 units, with Ctrl held is one step like the menu's. The zoom goes
    // from 1.25 to 1.5625 times the fitted one, and Ctrl+Minus brings it back to 1.25.
    QWheelEvent wheel(QPointF(50, 50), canvas->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(canvas->viewport(), &wheel);
    QVERIFY(qAbs(canvas->zoom() / (fitted * 1.25 * 1.25) - 1) < 1e-3);
    QTest::keyClick(canvas, Qt::Key_Minus, Qt::ControlModifier);
    QVERIFY(qAbs(canvas->zoom() / (fitted * 1.25) - 1) < 1e-3);
    // Ctrl+0 fits the view again. As nothing moved in the meantime, that gives the zoom of the
    // start.
    QTest::keyClick(canvas, Qt::Key_0, Qt::ControlModifier);
    QVERIFY(qAbs(canvas->zoom() / (fitted)-1) < 1e-3);
    QCOMPARE(f.plan->findChild<QAction *>("mnuFit")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));
}

void TestPlanWindow::mealsAtAGlanceShowsALegend()
{
    Fixture f(services_);
    QVERIFY(!f.plan->legend()->isVisible());
    QVERIFY(!f.table(2)->guest(0)->isSelected());
    f.plan->findChild<QAction *>("mnuMeals")->trigger();
    QVERIFY(f.plan->legend()->isVisible());
    QStringList legend;
    for (QLabel *l : f.plan->legend()->findChildren<QLabel *>())
        legend << l->accessibleName();
    // The meals stand in alphabetical order, not in the order Fish, Beef in which they were added,
    // and No Meal comes last. The colour checks below rely on these positions.
    QCOMPARE(legend, (QStringList{"Beef", "Fish", "No Meal"}));
    // Bob has Beef, Cy none: two colours, the pool's rows coloured the same way.
    const auto entries = f.plan->scene()->legend();
    const QImage drawn = f.plan->canvas()->grab().toImage();
    Q_UNUSED(drawn);
    const QModelIndex flo = f.plan->poolModel()->index(2);
    QCOMPARE(flo.data().toString(), QStringLiteral("Flo Ray"));
    // The pool holds Ann, Eve and Flo as rows 0 to 2. Flo has Beef, legend entry 0; Eve in row 1
    // has no meal and so gets entry 2.
    QCOMPARE(flo.data(Qt::DecorationRole).value<QColor>(), entries[0].second);
    QCOMPARE(f.plan->poolModel()->index(1).data(Qt::DecorationRole).value<QColor>(), entries[2].second);
    f.plan->findChild<QAction *>("mnuMeals")->trigger();
    QVERIFY(!f.plan->legend()->isVisible());
    // Switched off, the rows have no colour at all instead of a neutral one.
    QVERIFY(!flo.data(Qt::DecorationRole).isValid());
}

void TestPlanWindow::seatingMenuOpensOnePlanWindow()
{
    QTemporaryDir runtime;
    // A runtime folder is expected to belong to its user alone, so the rights are set to the
    // owner's before the variable names it.
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Set before the program is built, so this run uses a runtime folder of its own and does not
    // meet a copy of the program already running on the desktop.
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    ScriptedMessages messages(services_);
    Program program(services_);
    whenModal<QDialog>([](QDialog *d) { d->accept(); }); // the About box
    QVERIFY(program.start());
    WFORM *w = program.mainWindow();
    program.list().addGuest("Smith John", -1, 3);

    // The Seating menu keeps its first item; the plan comes after it.
    QStringList items;
    for (QAction *a : w->findChild<QMenu *>("mnuSeating")->actions())
        items << a->text();
    QCOMPARE(items.first(), QStringLiteral("&Seat Guests Without a Table\u2026"));
    QVERIFY(items.contains(QStringLiteral("Table &Plan")));
    QAction *open = w->findChild<QAction *>("mnuTablePlan");
    QCOMPARE(open->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    open->trigger();
    WPLAN *plan = program.planWindow();
    QVERIFY(plan);
    QVERIFY(plan->isVisible());
    QVERIFY(!plan->isModal());
    QCOMPARE(plan->windowTitle(), QStringLiteral("Table Plan"));
    QVERIFY(plan->scene()->table(3));
    // Beside the main window where the screen has room, within the screen in any case.
    const QRect room = plan->screen()->availableGeometry();
    // With the main window's right edge at 799 and a plan 1000 wide, a screen 1920 wide gives x
    // 800, right beside it. On a screen 1280 wide the plan is pushed back to 280, so that it ends
    // at the edge.
    QCOMPARE(plan->x(),
             std::max(room.left(), std::min(w->frameGeometry().right() + 1, room.right() + 1 - plan->width())));
    QVERIFY(room.contains(plan->geometry().topLeft()));
    // Asked for a second time, the program must hand back the window it already has. The count of
    // top level windows shows that no other was made beside it.
    open->trigger();
    QCOMPARE(program.planWindow(), plan);
    int planWindows = 0;
    for (QWidget *top : QApplication::topLevelWidgets())
        planWindows += qobject_cast<WPLAN *>(top) != nullptr;
    QCOMPARE(planWindows, 1);

    // Mnemonics clash with none in the plan window: menus and labels.
    QStringList letters;
    // Gives the letter after the ampersand in upper case, or an empty text when there is none;
    // labels without a mnemonic are left out below for that reason.
    auto letterOf = [](const QString &text) {
        const int amp = text.indexOf(QLatin1Char('&'));
        return amp < 0 ? QString() : text.mid(amp + 1, 1).toUpper();
    };
    for (QAction *a : plan->menuBar()->actions())
        letters << letterOf(a->text());
    for (QLabel *l : plan->findChildren<QLabel *>())
        if (!letterOf(l->text()).isEmpty())
            letters << letterOf(l->text());
    // A set drops duplicates, so equal sizes mean that no letter occurs twice. The menu bar and
    // the labels are counted together because their keys work at the same time in one window.
    QCOMPARE(QSet<QString>(letters.begin(), letters.end()).size(), letters.size());
    // Items inside a menu compete only with each other while it is open, so each menu is checked
    // by itself.
    for (QMenu *m : plan->menuBar()->findChildren<QMenu *>()) {
        QStringList inMenu;
        for (QAction *a : m->actions())
            if (!a->isSeparator())
                inMenu << letterOf(a->text());
        QCOMPARE(QSet<QString>(inMenu.begin(), inMenu.end()).size(), inMenu.size());
    }

    program.list().setDataChanged(false);
    w->close();
    // Closing the main window takes the plan window with it. The wait allows for a deletion that
    // happens a little later, through the event loop.
    QTRY_VERIFY(!program.planWindow());
}

QTEST_MAIN(TestPlanWindow)
#include "test_planwindow.moc"
