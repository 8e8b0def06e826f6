/*
 * Works the main window as a user would, with clicks, keys and drops, and checks that its Undo and
 * Redo commands treat each change as one step. Each test builds a Fixture, whose small dinner
 * gives known rows and whose history is emptied before the test begins. Changes go in through the
 * widgets, and results are read from the list, the file bytes it would save, the menu texts and
 * the views. Handlers for modal dialogs and scripted answers have to be in place before the action
 * that needs them.
 */
#include "listfile/FileCommands.h"
#include "listfile/ListFileWriter.h"
#include "model/EditHistory.h"
#include "model/Lines.h"
#include "platform/Twips.h"
#include "support/ModalAnswer.h"
#include "support/ScriptedFileDialog.h"
#include "support/ScriptedMessages.h"
#include "ui/entry/WADD.h"
#include "ui/main/DragData.h"
#include "ui/main/EntryListView.h"
#include "ui/main/ListEditor.h"
#include "ui/main/WFORM.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace corv;
using corv::test::ScriptedFileDialog;
using corv::test::ScriptedMessages;
using corv::test::whenModal;

namespace {

// Drag events as the windowing system sends them, with the program's own data.
void dropOn(QWidget *target, const QString &tag, QPoint at)
{
    std::unique_ptr<QMimeData> mime(makeListMime(tag));
    // Qt passes a move or a drop on only to a widget that accepted the enter before it, so the
    // three events must be sent in this order. All are delivered at once, while mime is still
    // alive.
    QDragEnterEvent enter(at, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    drop.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(target, &drop);
}

// A small dinner: Adams (no meal, table 3) and Brown (Fish, table 12) as guests,
// Jones in reserve, Fish and Veal on offer.
struct Fixture {
    explicit Fixture(Services &s) : services(s), window(list, edit, s)
    {
        list.addMeal("Fish", 0);
        list.addMeal("Veal", 0);
        // Brown goes in first, yet the list is kept by name, so Adams is row 0 and Brown row 1.
        // The tests count on these rows, as they do on Fish and Veal being meal rows 0 and 1.
        list.addGuest("Brown", 0, 12);
        list.addGuest("Adams", -1, 3);
        list.addReserve("Jones");
        // Filling the list made five steps. They are dropped here, after the last addition, so
        // that a test finds only its own change in the history.
        window.history().clear();
        window.show();
        window.activateWindow();
    }
    QAction *action(const char *name) { return window.findChild<QAction *>(QString::fromLatin1(name)); }
    QPushButton *button(const char *name) { return window.findChild<QPushButton *>(QString::fromLatin1(name)); }
    // visualRect answers in viewport coordinates, so the point suits events sent to the view's
    // viewport() and not to the view itself.
    QPoint rowPoint(EntryListView *v, int row) { return v->visualRect(v->model()->index(row, 0)).center(); }
    void startDrag(EntryListView *source, int row)
    {
        // The drop events carry only a tag, so the editor has to learn here which view and row are
        // dragged. The row is selected before dragStarted, and both must come before dropOn.
        source->selectRow(row);
        window.editor()->dragStarted(source);
    }
    std::string file() { return ListFileWriter().toBytes(list.state()); }

    Services &services;
    GuestList list;
    EditState edit;
    // The window is built on list and edit, so it stands after them: it is constructed last and
    // destroyed first, while both still exist.
    WFORM window;
};

template <typename Lines> QStringList linesOf(const Lines &lines)
{
    QStringList out;
    for (std::string_view l : lines)
        out << QString::fromUtf8(l.data(), qsizetype(l.size()));
    return out;
}

} // namespace

// services_ is shared by all the tests. Where a test scripts messages, it creates the script
// before the Fixture, so the script outlives the window that asks through it.
class TestEditMenu : public QObject {
    Q_OBJECT
    corv::Services services_;
private slots:
    void menuSitsBetweenFileAndHelp();
    void mnemonicClashesWithNoButton();
    void nothingToUndoAtFirst();
    void everyKindOfChangeIsOneStep_data();
    void everyKindOfChangeIsOneStep();
    void keysUndoADropAndRedoIt();
    void undoBackToTheSaveAsksNoQuestion();
};

void TestEditMenu::menuSitsBetweenFileAndHelp()
{
    Fixture f(services_);
    QStringList titles;
    for (QAction *a : f.window.menuBar()->actions())
        titles << a->text();
    QCOMPARE(titles.first(), QStringLiteral("&File"));
    QCOMPARE(titles.at(1), QStringLiteral("Edi&t"));
    QCOMPARE(titles.last(), QStringLiteral("&Help"));
    auto *edit = f.window.findChild<QMenu *>("mnuEdit");
    QVERIFY(edit);
    QStringList items;
    for (QAction *a : edit->actions())
        items << a->objectName();
    // The whole list is compared, so an added entry fails here, even a separator, which would show
    // up with an empty name.
    QCOMPARE(items, QStringList({"mnuUndo", "mnuRedo"}));
    QCOMPARE(f.action("mnuUndo")->shortcuts(), QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Z"))});
    QCOMPARE(f.action("mnuRedo")->shortcuts(), QList<QKeySequence>({QKeySequence(QStringLiteral("Ctrl+Y")),
                                                                    QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}));
}

void TestEditMenu::mnemonicClashesWithNoButton()
{
    Fixture f(services_);
    QString taken;
    const QRegularExpression mnemonic(QStringLiteral("&([^&])"));
    for (QPushButton *b : f.window.findChildren<QPushButton *>()) {
        const auto m = mnemonic.match(b->text());
        if (m.hasMatch())
            taken += m.captured(1).toLower();
    }
    for (QAction *a : f.window.menuBar()->actions()) {
        // The Edit title is left out because its own letter is the one being tested. A title
        // without a mnemonic adds nothing, since captured(1) is then empty.
        if (a->text() != QStringLiteral("Edi&t"))
            taken += mnemonic.match(a->text()).captured(1).toLower();
    }
    QVERIFY2(!taken.contains('t'), qPrintable(taken));
}

void TestEditMenu::nothingToUndoAtFirst()
{
    Fixture f(services_);
    // The Fixture has already changed the list and cleared the history, so plain, disabled entries
    // also show that clearing reaches the menu and no old step name stays behind.
    QCOMPARE(f.action("mnuUndo")->text(), QStringLiteral("&Undo"));
    QCOMPARE(f.action("mnuRedo")->text(), QStringLiteral("&Redo"));
    QVERIFY(!f.action("mnuUndo")->isEnabled());
    QVERIFY(!f.action("mnuRedo")->isEnabled());
}

void TestEditMenu::everyKindOfChangeIsOneStep_data()
{
    // The expected text names the entry as it was before the change: renaming Fish to Salmon gives
    // Rename Meal Fish, and Jones turned into Jonas still reads Jones.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("undoText");
    QTest::newRow("add guest") << "addGuest"
                               << "&Undo Add Guest Smith";
    QTest::newRow("change guest") << "changeGuest"
                                  << "&Undo Change Guest Brown";
    QTest::newRow("delete guest") << "deleteGuest"
                                  << "&Undo Delete Guest Adams";
    QTest::newRow("add reserve name") << "addReserve"
                                      << "&Undo Add Reserve Name Quinn";
    QTest::newRow("change reserve name") << "changeReserve"
                                         << "&Undo Change Reserve Name Jones";
    QTest::newRow("delete reserve name") << "deleteReserve"
                                         << "&Undo Delete Reserve Name Jones";
    QTest::newRow("add meal") << "addMeal"
                              << "&Undo Add Meal Lamb";
    QTest::newRow("rename meal") << "renameMeal"
                                 << "&Undo Rename Meal Fish";
    QTest::newRow("delete meal") << "deleteMeal"
                                 << "&Undo Delete Meal Fish";
    QTest::newRow("switch by drop") << "switch"
                                    << "&Undo Switch Brown / Jones";
    QTest::newRow("meal given by drop") << "giveMeal"
                                        << "&Undo Give Veal to Adams";
    QTest::newRow("reserve name moved to the guests") << "moveToGuests"
                                                      << "&Undo Move Jones to Guest List";
    QTest::newRow("guest moved to the reserve list") << "moveToReserve"
                                                     << "&Undo Move Adams to Reserve List";
}

void TestEditMenu::everyKindOfChangeIsOneStep()
{
    QFETCH(QString, change);
    QFETCH(QString, undoText);
    ScriptedMessages messages(services_); // every question answered Yes
    Fixture f(services_);
    const std::string before = f.file();
    const QStringList guestsBefore = linesOf(f.list.guests());

    // The entry dialog, filled in as a user would.
    auto typeInto = [](const char *field, const QString &text, const char *button) {
        // This has to be called before the click that opens the dialog, because a modal dialog
        // holds that click until it closes. The handler copies its values, since it runs after
        // typeInto has returned. The two move cases below set up their handlers before the drop
        // for the same reason.
        whenModal<WADD>([=](WADD *d) {
            auto *name = d->findChild<QLineEdit *>(QString::fromLatin1(field));
            name->selectAll();
            QTest::keyClick(name, Qt::Key_Delete);
            QTest::keyClicks(name, text);
            QTest::mouseClick(d->findChild<QPushButton *>(QString::fromLatin1(button)), Qt::LeftButton);
        });
    };
    auto doubleClickRow = [&](EntryListView *v, int row) {
        v->selectRow(row);
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, f.rowPoint(v, row));
    };

    if (change == "addGuest") {
        typeInto("aname", "Smith", "aDone");
        QTest::mouseClick(f.button("gAdd"), Qt::LeftButton);
    } else if (change == "changeGuest") {
        // Only the table changes, from 12 to 7; the name field is left alone, so the step is still
        // named after Brown.
        typeInto("atable", "7", "aOk");
        doubleClickRow(f.window.guestView(), 1);
    } else if (change == "deleteGuest") {
        f.window.guestView()->selectRow(0);
        QTest::mouseClick(f.button("gDelete"), Qt::LeftButton);
    } else if (change == "addReserve") {
        typeInto("aname", "Quinn", "aDone");
        QTest::mouseClick(f.button("rAdd"), Qt::LeftButton);
    } else if (change == "changeReserve") {
        typeInto("aname", "Jonas", "aOk");
        doubleClickRow(f.window.reserveView(), 0);
    } else if (change == "deleteReserve") {
        f.window.reserveView()->selectRow(0);
        QTest::mouseClick(f.button("rDelete"), Qt::LeftButton);
    } else if (change == "addMeal") {
        typeInto("aname", "Lamb", "aDone");
        QTest::mouseClick(f.button("mAdd"), Qt::LeftButton);
    } else if (change == "renameMeal") {
        typeInto("aname", "Salmon", "aOk");
        doubleClickRow(f.window.mealView(), 0);
    } else if (change == "deleteMeal") {
        f.window.mealView()->selectRow(0);
        QTest::mouseClick(f.button("mDelete"), Qt::LeftButton);
    } else if (change == "switch") {
        f.startDrag(f.window.reserveView(), 0);
        dropOn(f.window.guestView()->viewport(), kReserveTag, f.rowPoint(f.window.guestView(), 1));
    } else if (change == "giveMeal") {
        // Meal row 1 is Veal and guest row 0 is Adams, who has no meal yet, so the file is sure to
        // change.
        f.startDrag(f.window.mealView(), 1);
        dropOn(f.window.guestView()->viewport(), kMealTag, f.rowPoint(f.window.guestView(), 0));
    } else if (change == "moveToGuests") {
        f.startDrag(f.window.reserveView(), 0);
        whenModal<WADD>([](WADD *d) { QTest::mouseClick(d->findChild<QPushButton *>("aOk"), Qt::LeftButton); });
        dropOn(f.button("gAdd"), kReserveTag, QPoint(5, 5));
    } else if (change == "moveToReserve") {
        f.startDrag(f.window.guestView(), 0);
        whenModal<WADD>([](WADD *d) { QTest::mouseClick(d->findChild<QPushButton *>("aOk"), Qt::LeftButton); });
        dropOn(f.button("rAdd"), kGuestTag, QPoint(5, 5));
    }

    const std::string after = f.file();
    QVERIFY(after != before);
    // One step is demanded for the drops as well, although a switch changes both the guest and the
    // reserve list; a single Undo must then restore everything.
    QCOMPARE(f.window.history().size(), size_t(1));
    QCOMPARE(f.action("mnuUndo")->text(), undoText);
    QVERIFY(f.action("mnuUndo")->isEnabled());
    QVERIFY(!f.action("mnuRedo")->isEnabled());

    f.action("mnuUndo")->trigger();
    QVERIFY(f.file() == before);
    QCOMPARE(linesOf(f.list.guests()), guestsBefore);
    QCOMPARE(f.window.guestView()->model()->rowCount(), int(f.list.guests().size()));
    QCOMPARE(f.window.findChild<QLabel *>("totgest")->text(), QStringLiteral("   2"));
    QCOMPARE(f.action("mnuUndo")->text(), QStringLiteral("&Undo"));
    QVERIFY(!f.action("mnuUndo")->isEnabled());
    // replace works in place, so it is given a copy of undoText: "&Undo Add Meal Lamb" becomes
    // "&Redo Add Meal Lamb".
    QCOMPARE(f.action("mnuRedo")->text(), QString(undoText).replace("&Undo", "&Redo"));
    QVERIFY(f.action("mnuRedo")->isEnabled());

    f.action("mnuRedo")->trigger();
    QVERIFY(f.file() == after);
    QCOMPARE(f.action("mnuUndo")->text(), undoText);
}

void TestEditMenu::keysUndoADropAndRedoIt()
{
    ScriptedMessages messages(services_);
    Fixture f(services_);
    // Shortcuts are only matched in an active window, so the key presses below would be lost
    // without this wait.
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    EntryListView *glist = f.window.guestView();
    // Jones dropped on Brown (row 1): they trade places.
    f.startDrag(f.window.reserveView(), 0);
    dropOn(glist->viewport(), kReserveTag, QPoint(10, twipsToPixels(177 * 1.6)));
    QCOMPARE(f.list.findGuest("Brown"), -1);
    QCOMPARE(f.list.findReserve("Brown"), 0);

    glist->setFocus();
    QTest::keyClick(&f.window, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.list.findGuest("Brown"), 1);
    QCOMPARE(guestTable(f.list.guests()[1]), 12);
    QCOMPARE(f.list.findReserve("Jones"), 0);
    QCOMPARE(f.list.findGuest("Jones"), -1);
    // The selection comes back to where the step happened.
    QCOMPARE(f.window.reserveView()->selectedRow(), 0);
    QCOMPARE(f.window.reserveView()->model()->index(0, 0).data().toString().trimmed(), QStringLiteral("Jones"));

    QTest::keyClick(&f.window, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(f.list.findGuest("Brown"), -1);
    // The row the redo selected is read, not a fixed one, and its first five characters are
    // compared because the line goes on after the name.
    QCOMPARE(glist->model()->index(glist->selectedRow(), 0).data().toString().left(5), QStringLiteral("Jones"));
    QTest::keyClick(&f.window, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&f.window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(f.list.findGuest("Brown"), -1);
    QCOMPARE(f.list.findGuest("Jones"), 1);
}

void TestEditMenu::undoBackToTheSaveAsksNoQuestion()
{
    // The "Data Has Changed" question comes exactly when the list differs from its file.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ScriptedMessages messages(services_);
    ScriptedFileDialog files(services_);
    Fixture f(services_);
    FileCommands commands(f.list, services_, &f.window);
    // The path is scripted before save, which has to ask for one because this list has no file
    // yet.
    files.script({dir.filePath("DINNER.LST")});
    commands.save();
    QVERIFY(!f.list.dataChanged());

    f.window.reserveView()->selectRow(0);
    QTest::mouseClick(f.button("rDelete"), Qt::LeftButton);
    QVERIFY(f.list.dataChanged());
    f.action("mnuUndo")->trigger();
    QVERIFY(!f.list.dataChanged());
    // Questions asked so far, such as one about the deletion, are forgotten here, so the empty
    // list below speaks for quit alone.
    messages.clear();
    QVERIFY(commands.quit());
    QVERIFY(messages.asked().isEmpty());

    f.action("mnuRedo")->trigger();
    QVERIFY(f.list.dataChanged());
    // The redo has moved the list away from its file, so quit asks once. The answer No keeps the
    // list changed, which is why newList asks again and needs an answer of its own.
    messages.script({MsgAnswer::No});
    QVERIFY(commands.quit());
    QCOMPARE(messages.asked().size(), 1);
    QCOMPARE(messages.asked()[0].text, QStringLiteral("Data Has Changed, Save Before Exit"));

    // New empties the history: nothing left to undo.
    messages.script({MsgAnswer::No});
    commands.newList();
    QVERIFY(!f.action("mnuUndo")->isEnabled());
    QVERIFY(!f.action("mnuRedo")->isEnabled());
    QVERIFY(!f.list.dataChanged());
}

// This main creates a QApplication, which the windows and dialogs used here cannot do without.
QTEST_MAIN(TestEditMenu)
#include "test_editmenu.moc"
