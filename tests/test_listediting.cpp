/*
 * Drives the main window's guest, reserve and meal lists through clicks, keys and synthetic drag
 * events, then checks the model, the edit state, the questions put to the user and the total
 * labels. A test builds a fixture holding the lists, the edit state and the window, fills the
 * lists, and acts on the window or its editor. The entry dialog is normally replaced by a recorder
 * that keeps a copy of the edit state at the moment of opening; two tests run the real modal
 * dialog instead. A simulated drag has two halves: the fixture tells the editor which entry is
 * dragged, then the simulation delivers events to the target under a tag.
 */
#include "model/Lines.h"
#include "platform/Twips.h"
#include "support/ModalAnswer.h"
#include "support/ScriptedMessages.h"
#include "ui/entry/WADD.h"
#include "ui/main/DragData.h"
#include "ui/main/EntryListView.h"
#include "ui/main/ListEditor.h"
#include "ui/main/WFORM.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace corv;
using corv::test::ScriptedMessages;

namespace {

// Sends enter, move and drop as the windowing system would, with the program's own data.
// A drop goes to the widget that last accepted an enter, so every drop enters first.
struct DragSimulation {
    // Returns whether the target accepted the enter. The event only borrows the mime data, so the
    // caller must keep it alive for the length of the call.
    static bool enter(QWidget *target, const QMimeData *mime, QPoint at)
    {
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        return enter.isAccepted();
    }
    // Returns the action the target chose, or IgnoreAction when it refused the move. The result of
    // the enter is not looked at here: a target that refuses it simply leaves the move unaccepted,
    // which is the answer the refusal tests expect.
    static Qt::DropAction move(QWidget *target, const QString &tag, QPoint at)
    {
        std::unique_ptr<QMimeData> mime(makeListMime(tag));
        enter(target, mime.get(), at);
        QDragMoveEvent moveEvent(at, Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &moveEvent);
        return moveEvent.isAccepted() ? moveEvent.dropAction() : Qt::IgnoreAction;
    }
    // Enter, move, then release. The move matters, because moving over a list selects the row
    // under the pointer and the drop then acts on that row. The result is that of the release
    // alone, so a refused move does not end the sequence early.
    static bool drop(QWidget *target, const QString &tag, QPoint at)
    {
        move(target, tag, at);
        return release(target, tag, at);
    }
    // A drop with no move before it, so the target's selection is what it was.
    static bool dropOnly(QWidget *target, const QString &tag, QPoint at)
    {
        std::unique_ptr<QMimeData> mime(makeListMime(tag));
        if (!enter(target, mime.get(), at))
            return false;
        return release(target, tag, at);
    }

private:
    // Sends the drop event itself and relies on an earlier enter having been accepted by the
    // target. It builds its own mime data because the data used for the enter or move may already
    // be destroyed when that call returned.
    static bool release(QWidget *target, const QString &tag, QPoint at)
    {
        std::unique_ptr<QMimeData> mime(makeListMime(tag));
        QDropEvent dropEvent(QPointF(at), Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        dropEvent.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(target, &dropEvent);
        return dropEvent.isAccepted();
    }
};

// Passes the length explicitly, since a string_view need not end in a null character. Padding is
// kept, so comparisons made through this also check the field width.
QString q(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// An item view takes its mouse and drag events on its viewport, while a button takes them itself.
// This lets a table of test rows name both kinds of target by object name.
QWidget *dropTargetOf(QWidget *w)
{
    if (auto *view = qobject_cast<EntryListView *>(w))
        return view->viewport();
    return w;
}

// Owns one complete window with its data. Member order matters: the window is built on references
// to the list and the edit state, so these must be declared before it, and the model testers come
// last so that they are destroyed before the models they watch.
class Fixture {
public:
    enum DialogKind { Recorded, RealDialog };
    explicit Fixture(Services &s, DialogKind dialog = Recorded) : services(s), window(list, edit, s)
    {
        // Every change the tests make is also checked against the item-model rules.
        for (EntryListView *view : {window.guestView(), window.reserveView(), window.mealView()})
            modelTesters.push_back(std::make_unique<QAbstractItemModelTester>(
                view->model(), QAbstractItemModelTester::FailureReportingMode::QtTest));
        // With the real dialog no opener is installed, so an add or a move enters a modal loop. A
        // test must arrange its answer to the dialog before the action that opens it.
        if (dialog == RealDialog) {
            window.show();
            return;
        }
        // Stores a copy of the edit state, because the editor may reset it once the opener
        // returns. After a move, for example, the copy has moveFlag set while the live state has
        // it cleared again.
        window.editor()->setEntryDialogOpener([this] {
            opened.append(edit);
            if (onOpen)
                onOpen();
        });
        window.show();
    }
    // Begins a drag at the editor, without mouse events. The row is selected first because the
    // editor records the source's selected entry: starting on meal row 1 leaves edit.selMeal at 1.
    void startDrag(EntryListView *source, int row)
    {
        source->selectRow(row);
        window.editor()->dragStarted(source);
    }
    QPushButton *button(const char *name) { return window.findChild<QPushButton *>(QString::fromLatin1(name)); }
    // The point is in viewport coordinates, so events using it must go to the viewport and not to
    // the view.
    QPoint rowPoint(EntryListView *v, int row) { return v->visualRect(v->model()->index(row, 0)).center(); }

    Services &services;
    GuestList list;
    EditState edit;
    WFORM window;
    QList<EditState> opened;
    std::function<void()> onOpen;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> modelTesters;
};

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name ending in _data supplies.
// The services object is shared by the whole run, while lists, edit state and window are built
// afresh inside each test.
class TestListEditing : public QObject {
    Q_OBJECT
    corv::Services services_;
private slots:
    void addButtonsOpenTheDialog_data();
    void addButtonsOpenTheDialog();
    void changeByDoubleClickAndEnter();
    void actionsWithoutSelectionDoNothing();
    void deleteGuestAsksFirst_data();
    void deleteGuestAsksFirst();
    void deleteMealWarns();
    void deleteLastReserveDisablesButton();
    void switchGuestWithReserve();
    void switchKeepsNoMeal();
    void switchAndDropKeepCaseTwinMeals();
    void switchAnsweredNo();
    void mealDropOnGuest_data();
    void mealDropOnGuest();
    void fullMealIsNotGivenByDrop();
    void reserveDroppedOnEmptyGuestList();
    void reserveDroppedOnAddGuest();
    void guestDroppedOnEmptyReserveList();
    void fullReserveListTakesNoMove();
    void mouseDragStartsPastTheDragDistance();
    void dragOverSelectsRowAndShowsDropCursor();
    void dragLeavingClearsSelection();
    void removedEntryLeavesNoSelection_data();
    void removedEntryLeavesNoSelection();
    void dropsTheListDoesNotTake_data();
    void dropsTheListDoesNotTake();
    void realDialogMovesReserveToGuest();
    void realDialogAddsARunOfGuests();
};

// The one-letter codes are the values expected in entryList for the guest, reserve and meal lists.
void TestListEditing::addButtonsOpenTheDialog_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<char>("list");
    QTest::newRow("guest") << "gAdd" << 'g';
    QTest::newRow("reserve") << "rAdd" << 'r';
    QTest::newRow("meal") << "mAdd" << 'm';
}

void TestListEditing::addButtonsOpenTheDialog()
{
    QFETCH(QString, button);
    QFETCH(char, list);
    Fixture f(services_);
    QTest::mouseClick(f.button(button.toLatin1().constData()), Qt::LeftButton);
    QCOMPARE(f.opened.size(), 1);
    QCOMPARE(f.opened[0].entryMode, 'a');
    QCOMPARE(f.opened[0].entryList, list);
    QVERIFY(!f.opened[0].moveFlag);
}

void TestListEditing::changeByDoubleClickAndEnter()
{
    Fixture f(services_);
    f.list.addReserve("Adams");
    f.list.addReserve("Baker");
    f.list.addGuest("Guest", -1, 0);
    EntryListView *rlist = f.window.reserveView();
    // Row 1 is used rather than row 0, so that an index stuck at zero would fail the check of
    // selReserve below.
    rlist->selectRow(1);
    rlist->setFocus();
    QTest::keyClick(rlist, Qt::Key_Return);
    QCOMPARE(f.opened.size(), 1);
    QCOMPARE(f.opened[0].entryMode, 'c');
    QCOMPARE(f.opened[0].entryList, 'r'); // the reserve list's own entry, not a guest
    QCOMPARE(f.opened[0].selReserve, 1);
    QCOMPARE(rlist->selectedRow(), 1);

    EntryListView *glist = f.window.guestView();
    glist->selectRow(0);
    QTest::mouseDClick(glist->viewport(), Qt::LeftButton, {}, f.rowPoint(glist, 0));
    QCOMPARE(f.opened.size(), 2);
    QCOMPARE(f.opened[1].entryList, 'g');
    QCOMPARE(f.opened[1].selGuest, 0);
}

void TestListEditing::actionsWithoutSelectionDoNothing()
{
    // Declared before the fixture, so it is still alive while the window is being destroyed.
    ScriptedMessages messages(services_);
    Fixture f(services_);
    // The lists are still empty here, so neither the double-click nor Enter has an entry to open.
    QTest::mouseDClick(f.window.guestView()->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    QTest::keyClick(f.window.mealView(), Qt::Key_Return);
    f.list.addGuest("Ann", -1, 0);
    f.window.guestView()->clearSelectedRow();
    // Now there is a guest but no selected row. Delete must neither ask nor remove anything, since
    // the user has not said which entry is meant.
    QTest::mouseClick(f.button("gDelete"), Qt::LeftButton);
    QVERIFY(f.opened.isEmpty());
    QVERIFY(messages.asked().isEmpty());
    QCOMPARE(f.list.guestCount(), 1);
}

void TestListEditing::deleteGuestAsksFirst_data()
{
    QTest::addColumn<MsgAnswer>("answer");
    QTest::addColumn<int>("guestsLeft");
    // Two guests are added, so Yes leaves one and No leaves both. The second column also tells the
    // test which meal count to expect.
    QTest::newRow("yes") << MsgAnswer::Yes << 1;
    QTest::newRow("no") << MsgAnswer::No << 2;
}

void TestListEditing::deleteGuestAsksFirst()
{
    QFETCH(MsgAnswer, answer);
    QFETCH(int, guestsLeft);
    ScriptedMessages messages(services_);
    Fixture f(services_);
    f.list.addMeal("Fish", 0);
    f.list.addGuest("Brown", 0, 12);
    f.list.addGuest("Smith", -1, 0);
    f.window.guestView()->selectRow(0);
    messages.script({answer});
    QTest::mouseClick(f.button("gDelete"), Qt::LeftButton);
    QCOMPARE(messages.asked().size(), 1);
    const auto &asked = messages.asked()[0];
    // Columns are padded to fixed widths: "Brown" fills 33 characters and "Fish" 23, so the table
    // number starts at character 57 of the line.
    QCOMPARE(asked.text, "Delete: " + QString("Brown").leftJustified(33) + QString("Fish").leftJustified(23) + "12");
    QCOMPARE(asked.title, QString("Delete"));
    QCOMPARE(asked.buttons, MsgButtons::YesNo);
    QCOMPARE(asked.icon, MsgIcon::Question);
    QCOMPARE(f.list.guestCount(), guestsLeft);
    // Brown is the only guest with Fish. Deleting him must take the meal's count from 1 to 0, and
    // answering No must leave it at 1.
    QCOMPARE(mealCount(f.list.meals()[0]), guestsLeft == 1 ? 0 : 1);
}

void TestListEditing::deleteMealWarns()
{
    ScriptedMessages messages(services_);
    Fixture f(services_);
    f.list.addMeal("Chicken", 0);
    for (const char *name : {"Ann", "Bob", "Cy"})
        f.list.addGuest(name, 0, 1);
    f.window.mealView()->selectRow(0);
    // No answer is scripted, and the deletion is still expected to go through, so the default
    // answer counts as consent here.
    QTest::mouseClick(f.button("mDelete"), Qt::LeftButton);
    // The meal line is the name padded to 20 characters followed by the count in five, "    3" for
    // the three guests who have Chicken.
    QCOMPARE(messages.asked()[0].text, "Delete: " + QString("Chicken").leftJustified(20) + "    3" +
                                           "\n\nWARNING Meal Will Be Deleted\nFrom guest List Also");
    QCOMPARE(f.list.mealsOnOffer(), 0);
    // The guests stay and only lose their meal: three had Chicken, so three are now without one.
    QCOMPARE(f.list.guestsWithoutMeal(), 3);
    QCOMPARE(f.edit.entryMode, 'd');
    QVERIFY(!f.button("mDelete")->isEnabled());
    // A null override cursor shows that a cursor set during the deletion has been taken back; one
    // left behind would stay in force for the whole application.
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestListEditing::deleteLastReserveDisablesButton()
{
    ScriptedMessages messages(services_);
    Fixture f(services_);
    f.list.addReserve("Only");
    f.window.reserveView()->selectRow(0);
    QTest::mouseClick(f.button("rDelete"), Qt::LeftButton);
    QCOMPARE(messages.asked()[0].text, "Delete: " + QString("Only").leftJustified(30));
    QCOMPARE(f.list.reserveCount(), 0);
    // With its last entry gone the list offers nothing to delete, so the button must switch itself
    // off.
    QVERIFY(!f.button("rDelete")->isEnabled());
}

void TestListEditing::switchGuestWithReserve()
{
    ScriptedMessages messages(services_);
    Fixture f(services_);
    f.list.addMeal("Fish", 0);
    f.list.addGuest("Brown", 0, 12);
    f.list.addGuest("Adams", -1, 3);
    f.list.addReserve("Jones");
    // The six totals are kept as the labels show them. A switch trades names only: Jones takes
    // over Brown's table 12 and Fish, so guests, reserves, tables and meals must add up to the
    // same figures afterwards.
    const QStringList before = [&] {
        QStringList t;
        for (const char *n : {"totgest", "tottable", "totmeal", "totres", "totnotbl", "totnomeal"})
            t << f.window.findChild<QLabel *>(n)->text();
        return t;
    }();

    f.startDrag(f.window.reserveView(), 0);
    // Adams is added second but sorts before Brown, which puts Brown on row 1. That is the row the
    // drop has to hit.
    EntryListView *glist = f.window.guestView();
    // Row 1 (Brown) is under the pointer at 1.5 rows; the rule rounds to row 1.
    QVERIFY(DragSimulation::drop(glist->viewport(), kReserveTag, QPoint(10, twipsToPixels(177 * 1.6))));
    QCOMPARE(messages.asked().size(), 1);
    QCOMPARE(messages.asked()[0].title, QString("SWITCH"));
    QCOMPARE(messages.asked()[0].text, "SWITCH\nguest List:     " + QString("Brown").leftJustified(30) +
                                           "\n\nWITH\nReserve List:  " + QString("Jones").leftJustified(30));
    QCOMPARE(f.list.findGuest("Brown"), -1);
    // The row is looked up again by name, because the new name may sort to a different place from
    // the one it replaced.
    const int jones = f.list.findGuest("Jones");
    QVERIFY(jones >= 0);
    QCOMPARE(guestTable(f.list.guests()[size_t(jones)]), 12);
    QCOMPARE(QString::fromStdString(guestMeal(f.list.guests()[size_t(jones)])).trimmed(), QString("Fish"));
    QCOMPARE(f.list.findReserve("Brown"), 0);
    QStringList after;
    for (const char *n : {"totgest", "tottable", "totmeal", "totres", "totnotbl", "totnomeal"})
        after << f.window.findChild<QLabel *>(n)->text();
    QCOMPARE(after, before);
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestListEditing::switchKeepsNoMeal()
{
    ScriptedMessages messages(services_);
    Fixture f(services_);
    f.list.addMeal("Fish", 0);
    f.list.addGuest("Brown", -1, 0);
    f.list.addReserve("Jones");
    // The switch is started from the guest side this time, with a meal on offer that nobody has.
    // Jones must inherit Brown's blank meal, not the first meal in the list.
    f.startDrag(f.window.guestView(), 0);
    QVERIFY(DragSimulation::drop(f.window.reserveView()->viewport(), kGuestTag, QPoint(10, 5)));
    const int jones = f.list.findGuest("Jones");
    QVERIFY(isBlank(guestMeal(f.list.guests()[size_t(jones)])));
    QCOMPARE(f.list.guestsWithoutMeal(), 1);
}

void TestListEditing::switchAndDropKeepCaseTwinMeals()
{
    // A file may hold two meals whose names differ only in case; each guest keeps
    // exactly the one it had.
    ScriptedMessages messages(services_);
    Fixture f(services_);
    ListState s;
    // The counts are written as 0 although two guests have FISH and one has Fish. rebuildDerived
    // works out the real counts, so it has to run before the state is handed to the list.
    s.meals = {makeMealLine("FISH", 0), makeMealLine("Fish", 0)};
    s.guests = {makeGuestLine("Ann", "FISH", 0), makeGuestLine("Brown", "Fish", 0), makeGuestLine("Cy", "FISH", 0)};
    s.reserves = {makeReserveLine("Jones")};
    rebuildDerived(s);
    f.list.replaceAll(s);
    const std::string brown(f.list.guests()[size_t(f.list.findGuest("Brown"))]);

    f.startDrag(f.window.reserveView(), 0);
    // The switch is called directly, without a drop, so the selection and the edit state are set
    // by hand to what a drag would have recorded.
    f.window.guestView()->selectRow(f.list.findGuest("Brown"));
    f.edit.selGuest = f.list.findGuest("Brown");
    f.edit.selReserve = 0;
    f.window.editor()->switchEntries();
    const int jones = f.list.findGuest("Jones");
    // The comparison is exact in case and includes the padding to 20 characters, so a match that
    // ignored case and gave Jones FISH would fail.
    QCOMPARE(q(guestMeal(f.list.guests()[size_t(jones)])), QString("Fish").leftJustified(20));
    QVERIFY(derivedDataConsistent(f.list.state()));

    // Dropping "Fish" on Ann lowers FISH to 1: the meal lines may trade places on the way.
    const int fish = [&] {
        // The meal is found by its exact name, because the row of a meal line is not fixed. The
        // name is fitted to 20 characters to match the stored field.
        for (int m = 0; m < f.list.mealsOnOffer(); ++m)
            if (mealName(f.list.meals()[size_t(m)]) == fitText("Fish", 20))
                return m;
        return -1;
    }();
    f.startDrag(f.window.mealView(), fish);
    // Three pixels down is the top row, Ann. Her meal goes from FISH to Fish, so FISH falls from 2
    // to 1 and Fish rises from 1 to 2. An index kept across the reordering could give her the
    // wrong twin.
    DragSimulation::drop(f.window.guestView()->viewport(), kMealTag, QPoint(10, 3));
    QCOMPARE(q(guestMeal(f.list.guests()[size_t(f.list.findGuest("Ann"))])), QString("Fish").leftJustified(20));
    QVERIFY(derivedDataConsistent(f.list.state()));
}

void TestListEditing::switchAnsweredNo()
{
    ScriptedMessages messages(services_);
    Fixture f(services_);
    f.list.addGuest("Brown", -1, 0);
    f.list.addReserve("Jones");
    // Filling the lists counts as a change. The flag is cleared here so that the last check sees
    // only what the refused switch did.
    f.list.setDataChanged(false);
    messages.script({MsgAnswer::No});
    f.startDrag(f.window.reserveView(), 0);
    DragSimulation::drop(f.window.guestView()->viewport(), kReserveTag, QPoint(10, 5));
    // The question was put, and No left both lists as they were.
    QCOMPARE(messages.asked().size(), 1);
    QCOMPARE(messages.asked()[0].title, QString("SWITCH"));
    QCOMPARE(f.list.guestCount(), 1);
    QCOMPARE(f.list.findGuest("Brown"), 0);
    QCOMPARE(f.list.findReserve("Jones"), 0);
    QCOMPARE(f.list.findGuest("Jones"), -1);
    QVERIFY(!f.list.dataChanged());
}

void TestListEditing::mealDropOnGuest_data()
{
    QTest::addColumn<int>("oldMeal"); // -1: none
    QTest::addColumn<int>("table");
    // The rise is 1 when Ann had no meal: before the drop only Zed has one, after it both do. It
    // is 0 when she had Beef, since 2 guests with a meal stay 2 and only the kind changes.
    QTest::addColumn<int>("mealsRise"); // the change of "Meals"
    QTest::newRow("no meal before, no table") << -1 << 0 << 1;
    QTest::newRow("other meal before, at a table") << 0 << 9 << 0;
}

void TestListEditing::mealDropOnGuest()
{
    QFETCH(int, oldMeal);
    QFETCH(int, table);
    QFETCH(int, mealsRise);
    Fixture f(services_);
    f.list.addMeal("Beef", 0);
    f.list.addMeal("Veal", 0);
    f.list.addGuest("Ann", oldMeal, table);
    f.list.addGuest("Zed", 0, 0);
    const int mealsBefore = f.list.guestsWithMeal();
    f.startDrag(f.window.mealView(), 1); // Veal
    QCOMPARE(f.edit.selMeal, 1);
    EntryListView *glist = f.window.guestView();
    QVERIFY(DragSimulation::drop(glist->viewport(), kMealTag, QPoint(10, 3)));
    const int ann = f.list.findGuest("Ann");
    QCOMPARE(QString::fromStdString(guestMeal(f.list.guests()[size_t(ann)])).trimmed(), QString("Veal"));
    // The drop replaces the meal field only, so the table must survive it, including 0 for no
    // table.
    QCOMPARE(guestTable(f.list.guests()[size_t(ann)]), table);
    QCOMPARE(mealCount(f.list.meals()[1]), 1);
    // Beef keeps only Zed, whether or not Ann had it before.
    QCOMPARE(mealCount(f.list.meals()[0]), 1);
    QCOMPARE(f.list.guestsWithMeal(), mealsBefore + mealsRise);
    QVERIFY(f.opened.isEmpty());
}

void TestListEditing::fullMealIsNotGivenByDrop()
{
    ScriptedMessages messages(services_);
    Fixture f(services_);
    // Filled in one step: the model checks would look at the list after each of 10,000 additions.
    ListState full;
    full.meals = {makeMealLine("Fish", 0)};
    // Numbering from 10000 gives the names equal length, so alphabetical order is also numeric
    // order and Guest10000 is the first of them.
    for (int i = 0; i < kMaxMealGuests; ++i)
        full.guests.push_back(makeGuestLine("Guest" + std::to_string(10000 + i), "Fish", 0));
    // Aaron is appended last, but sorts ahead of the others and is expected on row 0. He is the
    // one guest without the meal, so giving it to him would exceed the limit.
    full.guests.push_back(makeGuestLine("Aaron", "", 4));
    rebuildDerived(full);
    f.list.replaceAll(full);
    QVERIFY(f.list.mealFull(0));
    f.startDrag(f.window.mealView(), 0);
    // The list does accept the drop event. The refusal comes afterwards as an error message, which
    // is why the result is true although nothing is given.
    QVERIFY(DragSimulation::drop(f.window.guestView()->viewport(), kMealTag, QPoint(10, 3)));
    QCOMPARE(messages.asked().size(), 1);
    QCOMPARE(messages.asked()[0].text, QString("Selected Meal is FULL, The Limit is 9999 guests"));
    QCOMPARE(messages.asked()[0].title, QString("ERROR"));
    QVERIFY(isBlank(guestMeal(f.list.guests()[0])));
    QCOMPARE(mealCount(f.list.meals()[0]), kMaxMealGuests);

    // A guest who already has the meal may be given it again: nothing changes.
    f.window.guestView()->clearSelectedRow();
    // Two rows down the rule picks row 1, Guest10000, who has Fish.
    DragSimulation::drop(f.window.guestView()->viewport(), kMealTag, QPoint(10, twipsToPixels(2 * 177)));
    // Still one message: the limit is not applied to a guest who is already counted, as the count
    // would not rise.
    QCOMPARE(messages.asked().size(), 1);
    QCOMPARE(f.edit.selGuest, 1);
    QCOMPARE(mealCount(f.list.meals()[0]), kMaxMealGuests);
    QVERIFY(derivedDataConsistent(f.list.state()));
}

void TestListEditing::reserveDroppedOnEmptyGuestList()
{
    Fixture f(services_);
    f.list.addReserve("Jones");
    f.startDrag(f.window.reserveView(), 0);
    // An empty list has no row to switch with, so the drop would add an entry. The list signals
    // this with the copy action, where a list showing a row to switch with answers with the move
    // action.
    QCOMPARE(DragSimulation::move(f.window.guestView()->viewport(), kReserveTag, QPoint(10, 10)), Qt::CopyAction);
    QVERIFY(DragSimulation::drop(f.window.guestView()->viewport(), kReserveTag, QPoint(10, 10)));
    QCOMPARE(f.opened.size(), 1);
    QCOMPARE(f.opened[0].entryMode, 'a');
    QCOMPARE(f.opened[0].entryList, 'g');
    // The move flag and the padded name tell the dialog to take over an existing entry. The live
    // flag is checked last: it must be cleared once the dialog is done, or the next plain add
    // would look like a move.
    QVERIFY(f.opened[0].moveFlag);
    QCOMPARE(QString::fromStdString(f.opened[0].moveName), QString("Jones").leftJustified(30));
    QVERIFY(!f.edit.moveFlag);
}

void TestListEditing::reserveDroppedOnAddGuest()
{
    // Even with a guest selected, the Add button means "move through the dialog".
    Fixture f(services_);
    f.list.addGuest("Ann", -1, 0);
    f.list.addReserve("Jones");
    f.window.guestView()->selectRow(0);
    f.startDrag(f.window.reserveView(), 0);
    QCOMPARE(DragSimulation::move(f.button("gAdd"), kReserveTag, QPoint(5, 5)), Qt::MoveAction);
    // The button goes by the tag, so a guest is refused here even though the drag in progress
    // began on the reserve list.
    QCOMPARE(DragSimulation::move(f.button("gAdd"), kGuestTag, QPoint(5, 5)), Qt::IgnoreAction);
    QVERIFY(DragSimulation::drop(f.button("gAdd"), kReserveTag, QPoint(5, 5)));
    QCOMPARE(f.opened.size(), 1);
    QVERIFY(f.opened[0].moveFlag);
    QCOMPARE(f.opened[0].entryList, 'g');
    QCOMPARE(f.opened[0].selReserve, 0);
}

void TestListEditing::guestDroppedOnEmptyReserveList()
{
    Fixture f(services_);
    f.list.addGuest("Ann", -1, 0);
    f.startDrag(f.window.guestView(), 0);
    // The mirror image of a reserve name dropped on an empty guest list: the entry is to be added
    // to the reserve list under the guest's name.
    QVERIFY(DragSimulation::drop(f.window.reserveView()->viewport(), kGuestTag, QPoint(10, 10)));
    QCOMPARE(f.opened.size(), 1);
    QCOMPARE(f.opened[0].entryList, 'r');
    QVERIFY(f.opened[0].moveFlag);
    QCOMPARE(QString::fromStdString(f.opened[0].moveName), QString("Ann").leftJustified(30));
}

void TestListEditing::fullReserveListTakesNoMove()
{
    Fixture f(services_);
    f.list.addGuest("Ann", -1, 0);
    // A zero before single digits keeps the names equally long and distinct: Name09 is followed by
    // Name10.
    for (int i = 0; i < kMaxReserves; ++i)
        f.list.addReserve((i < 10 ? "Name0" : "Name") + std::to_string(i));
    // No reserve row may be selected, and the drop below sends no move that would select one. With
    // a row selected the drop would be a switch, which a full list can still take, and the limit
    // would not be tested.
    f.window.reserveView()->clearSelectedRow();
    f.startDrag(f.window.guestView(), 0);
    // The drop arrives, and no entry dialog opens for the move.
    QVERIFY(DragSimulation::dropOnly(f.window.reserveView()->viewport(), kGuestTag, QPoint(10, 10)));
    QVERIFY(f.opened.isEmpty());
    QCOMPARE(f.list.reserveCount(), kMaxReserves);
    QCOMPARE(f.list.guestCount(), 1);
}

// A press on a row and a move past the drag distance start a drag of that entry,
// as the editor records; a shorter move does not. (Offscreen the drag itself
// ends at once; the drop side is driven by events in the tests above.)
void TestListEditing::mouseDragStartsPastTheDragDistance()
{
    Fixture f(services_);
    f.list.addReserve("Adams");
    f.list.addReserve("Baker");
    EntryListView *rlist = f.window.reserveView();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QSignalSpy started(rlist, &EntryListView::dragStarting);
    // The pointer then moves sideways only, so it stays on row 1 throughout. With a start distance
    // of 10 pixels the two moves are 8 and 12 pixels from the press, one on either side of the
    // limit.
    const QPoint at = f.rowPoint(rlist, 1);
    QTest::mousePress(rlist->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(rlist->selectedRow(), 1);
    const int distance = QApplication::startDragDistance();
    QTest::mouseMove(rlist->viewport(), at + QPoint(distance - 2, 0));
    QCOMPARE(started.size(), 0);
    QTest::mouseMove(rlist->viewport(), at + QPoint(distance + 2, 0));
    QCOMPARE(started.size(), 1);
    // The window's editor has reacted to the signal by recording the dragged row, the step that
    // startDrag triggers directly in other tests.
    QCOMPARE(f.edit.selReserve, 1);
    QTest::mouseRelease(rlist->viewport(), Qt::LeftButton, {}, at + QPoint(distance + 2, 0));
    QCOMPARE(f.list.reserveCount(), 2);
}

void TestListEditing::dragOverSelectsRowAndShowsDropCursor()
{
    Fixture f(services_);
    for (int i = 0; i < 60; ++i)
        f.list.addReserve((i < 10 ? "Name0" : "Name") + std::to_string(i));
    f.list.addGuest("Ann", -1, 0);
    EntryListView *rlist = f.window.reserveView();
    // Scrolling row 20 to the top makes a row counted from the top of the box differ from its
    // index in the list, so forgetting to add the top index would show.
    rlist->scrollTo(rlist->model()->index(20, 0), QAbstractItemView::PositionAtTop);
    QCOMPARE(rlist->topIndex(), 20);
    f.startDrag(f.window.guestView(), 0);
    QWidget *vp = rlist->viewport();
    // The heights are measured from the list's top edge but events carry viewport coordinates, so
    // the distance between the two is subtracted.
    const int offset = vp->mapTo(rlist, QPoint(0, 0)).y();
    // Pointer at 90, 270 and 450 twips from the list's top.
    QCOMPARE(DragSimulation::move(vp, kGuestTag, QPoint(10, twipsToPixels(90) - offset)), Qt::MoveAction);
    QCOMPARE(rlist->selectedRow(), 20);
    DragSimulation::move(vp, kGuestTag, QPoint(10, twipsToPixels(270) - offset));
    QCOMPARE(rlist->selectedRow(), 21);
    DragSimulation::move(vp, kGuestTag, QPoint(10, twipsToPixels(450) - offset));
    // At 450 twips the pointer is about two and a half rows of 177 twips down, yet the row picked
    // is still 21, one below the top. The choice is not a plain division by the row height, so it
    // must not be replaced by a lookup of the row under the pointer.
    QCOMPARE(rlist->selectedRow(), 21);
}

void TestListEditing::dragLeavingClearsSelection()
{
    Fixture f(services_);
    f.list.addGuest("Ann", -1, 0);
    f.list.addReserve("Jones");
    f.startDrag(f.window.reserveView(), 0);
    QWidget *vp = f.window.guestView()->viewport();
    DragSimulation::move(vp, kReserveTag, QPoint(10, 3));
    QCOMPARE(f.window.guestView()->selectedRow(), 0);
    QDragLeaveEvent leave;
    // The move before this made the viewport the current drag target, so the leave reaches it. The
    // row was selected only to show where the drop would land, and that must not outlast the drag.
    QApplication::sendEvent(vp, &leave);
    QCOMPARE(f.window.guestView()->selectedRow(), -1);
}

void TestListEditing::removedEntryLeavesNoSelection_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("guest deleted") << "gDelete";
    QTest::newRow("reserve name deleted") << "rDelete";
    QTest::newRow("meal deleted") << "mDelete";
    QTest::newRow("meal dropped on a guest") << "meal drop";
    QTest::newRow("guest switched with a reserve name") << "switch";
}

// An entry that leaves its list takes the selection with it: no neighbour is
// selected in its place, so the next Delete or Enter does not act on an entry
// the user never chose.
void TestListEditing::removedEntryLeavesNoSelection()
{
    QFETCH(QString, action);
    ScriptedMessages messages(services_);
    Fixture f(services_);
    f.list.addMeal("Beef", 0);
    f.list.addMeal("Fish", 0);
    for (const char *name : {"Adams", "Brown", "Clark"})
        f.list.addGuest(name, -1, 0);
    for (const char *name : {"Jones", "King", "Lane"})
        f.list.addReserve(name);
    EntryListView *glist = f.window.guestView();
    EntryListView *rlist = f.window.reserveView();
    EntryListView *mlist = f.window.mealView();
    glist->selectRow(1);
    rlist->selectRow(1);
    mlist->selectRow(0);

    QList<EntryListView *> emptied;
    // No entry leaves a list here, as Adams on row 0 only gets Beef. The guest list must still end
    // with no selection, while the meal list is not checked because its entry stays.
    if (action == "meal drop") {
        f.startDrag(mlist, 0);
        QVERIFY(DragSimulation::drop(glist->viewport(), kMealTag, QPoint(10, 3)));
        QCOMPARE(mealCount(f.list.meals()[0]), 1);
        emptied = {glist};
    } else if (action == "switch") {
        // King on reserve row 1 trades places with Adams on guest row 0. Both lists lose an entry
        // and gain another, so both selections must go. Adams sorts before Jones and lands on
        // reserve row 0.
        f.startDrag(rlist, 1);
        QVERIFY(DragSimulation::drop(glist->viewport(), kReserveTag, QPoint(10, 3)));
        QCOMPARE(f.list.findReserve("Adams"), 0);
        emptied = {glist, rlist};
    } else {
        QTest::mouseClick(f.button(action.toLatin1().constData()), Qt::LeftButton);
        QCOMPARE(messages.asked().size(), 1);
        emptied = {action == "gDelete" ? glist : action == "rDelete" ? rlist : mlist};
    }
    for (EntryListView *v : emptied)
        QVERIFY2(v->selectedRow() == -1, qPrintable(v->objectName()));

    // Delete and Enter now find nothing to act on.
    messages.clear();
    // Checking for -1 alone would miss an index the editor had kept for itself, so both actions
    // are tried on the emptied lists. Neither may ask a question or open the dialog.
    for (EntryListView *v : emptied) {
        const char *del = v == glist ? "gDelete" : v == rlist ? "rDelete" : "mDelete";
        QTest::mouseClick(f.button(del), Qt::LeftButton);
        v->setFocus();
        QTest::keyClick(v, Qt::Key_Return);
    }
    QVERIFY(messages.asked().isEmpty());
    QVERIFY(f.opened.isEmpty());
}

void TestListEditing::dropsTheListDoesNotTake_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("tag");
    // Each row pairs a target with a tag it must refuse. The meal list and its Add button take no
    // drops, and a list or its Add button does not take entries of its own kind.
    QTest::newRow("meal on reserve list") << "rlist" << kMealTag;
    QTest::newRow("guest on guest list") << "glist" << kGuestTag;
    QTest::newRow("anything on meal list") << "mlist" << kReserveTag;
    QTest::newRow("guest on Add a Guest") << "gAdd" << kGuestTag;
    QTest::newRow("reserve on Add a Name") << "rAdd" << kReserveTag;
    QTest::newRow("meal on Add a Meal") << "mAdd" << kMealTag;
}

void TestListEditing::dropsTheListDoesNotTake()
{
    QFETCH(QString, target);
    QFETCH(QString, tag);
    ScriptedMessages messages(services_);
    Fixture f(services_);
    f.list.addMeal("Fish", 0);
    f.list.addGuest("Ann", -1, 0);
    f.list.addReserve("Jones");
    f.list.setDataChanged(false);
    // A drag is started from each list so that an entry of each kind has been recorded. The
    // refusal must then come from the target and the tag, not from there being nothing to move.
    f.startDrag(f.window.guestView(), 0);
    f.startDrag(f.window.reserveView(), 0);
    f.startDrag(f.window.mealView(), 0);
    QWidget *w = dropTargetOf(f.window.findChild<QWidget *>(target));
    QCOMPARE(DragSimulation::move(w, tag, QPoint(5, 5)), Qt::IgnoreAction);
    // Enter, move and release are sent again in full, and the release must stay unaccepted as
    // well.
    QVERIFY(!DragSimulation::drop(w, tag, QPoint(5, 5)));
    QVERIFY(f.opened.isEmpty());
    QVERIFY(messages.asked().isEmpty());
    QVERIFY(!f.list.dataChanged());
}

void TestListEditing::realDialogMovesReserveToGuest()
{
    ScriptedMessages messages(services_);
    Fixture f(services_, Fixture::RealDialog);
    f.list.addMeal("Fish", 0);
    f.list.addReserve("Jones");
    f.startDrag(f.window.reserveView(), 0);
    bool sawMove = false;
    // Set up before the drop, because the drop does not return until the dialog closes. The title
    // is noted in a flag and checked outside, since a failing check inside the callback would
    // leave only the callback and the dialog would stay open.
    corv::test::whenModal<WADD>([&](WADD *d) {
        sawMove = d->windowTitle() == "Move To Guest List  ";
        // Only one meal is on offer, so index 1 is Fish; the meal total of 1 checked below
        // confirms it.
        d->findChild<QComboBox *>("ameal")->setCurrentIndex(1);
        QTest::keyClicks(d->findChild<QLineEdit *>("atable"), "12");
        QTest::mouseClick(d->findChild<QPushButton *>("aOk"), Qt::LeftButton);
    });
    QVERIFY(DragSimulation::drop(f.button("gAdd"), kReserveTag, QPoint(5, 5)));
    QVERIFY(sawMove);
    // A move has two halves: the name must leave the reserve list as well as appear among the
    // guests.
    QCOMPARE(f.list.reserveCount(), 0);
    QCOMPARE(f.list.guestCount(), 1);
    QCOMPARE(guestTable(f.list.guests()[0]), 12);
    QCOMPARE(f.window.findChild<QLabel *>("totmeal")->text(), QString("   1"));
    QVERIFY(!f.edit.moveFlag);
    // The buttons follow the lists: the guest list now has an entry to delete and the reserve list
    // has none left.
    QVERIFY(f.button("gDelete")->isEnabled());
    QVERIFY(!f.button("rDelete")->isEnabled());
}

void TestListEditing::realDialogAddsARunOfGuests()
{
    ScriptedMessages messages(services_);
    Fixture f(services_, Fixture::RealDialog);
    corv::test::whenModal<WADD>([&](WADD *d) {
        auto *name = d->findChild<QLineEdit *>("aname");
        // The dialog stays open after OK and must empty the name field each time, since the next
        // name is typed straight into it. Otherwise the second guest would be called "AdamsBaker".
        for (const char *guest : {"Adams", "Baker", "Clark"}) {
            QTest::keyClicks(name, guest);
            QTest::mouseClick(d->findChild<QPushButton *>("aOk"), Qt::LeftButton);
        }
        QTest::mouseClick(d->findChild<QPushButton *>("aDone"), Qt::LeftButton);
    });
    QTest::mouseClick(f.button("gAdd"), Qt::LeftButton);
    QCOMPARE(f.list.guestCount(), 3);
    // The view's model is checked as well as the list, since guests added while the dialog is
    // still open must reach the window too.
    QCOMPARE(f.window.guestView()->model()->rowCount(), 3);
    QCOMPARE(f.window.findChild<QLabel *>("totgest")->text(), QString("   3"));
    QCOMPARE(f.window.findChild<QLabel *>("totnotbl")->text(), QString("   3"));
    QVERIFY(messages.asked().isEmpty());
}

// The test class is declared in this source file and not in a header, so the code moc generates
// for it has to be included here, after the class.
QTEST_MAIN(TestListEditing)
#include "test_listediting.moc"
