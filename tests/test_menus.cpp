// The running program driven through its window as a user would: the File and
// Help menus by their keys, Find down to the chosen entry, and the Add buttons
// after opening full lists.
#include "app/Program.h"
#include "listfile/ListFileSaver.h"
#include "model/Lines.h"
#include "support/ModalAnswer.h"
#include "support/ScriptedFileDialog.h"
#include "support/ScriptedMessages.h"
#include "ui/about/Help.h"
#include "ui/about/HelpViewer.h"
#include "ui/main/EntryListView.h"
#include "ui/main/WFIND.h"
#include "ui/main/WFORM.h"

#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace corv;
using corv::test::ScriptedFileDialog;
using corv::test::ScriptedMessages;

namespace {

// Alt and the menu's letter, then the item's letter in the menu that drops down.
void chooseFromMenu(WFORM *w, Qt::Key menu, Qt::Key item)
{
    // Opens the drop-down, which is a popup window of its own; that is why the item's letter is
    // sent to the popup and not to w.
    QTest::keyClick(w, menu, Qt::AltModifier);
    // A failed check here returns only from this helper, so the calling test runs on to its own
    // checks.
    QVERIFY(QTest::qWaitFor([] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }));
    QTest::keyClick(QApplication::activePopupWidget(), item);
}

// Joins the names in list order, as "Ann Adams, Bob Brown", so one comparison covers which guests
// are there and their order. An empty list gives an empty string.
QString guestNames(const GuestList &list)
{
    QStringList out;
    for (std::string_view g : list.guests())
        out << QString::fromStdString(guestName(g)).trimmed();
    return out.join(", ");
}

} // namespace

// services_ is declared before program_, which is built on it, so it is destroyed after it. The
// scripted messages and file dialogs are locals of a test and are gone by the time cleanup() ends
// the program.
class TestMenus : public QObject {
    Q_OBJECT
    corv::Services services_;
private slots:
    void init();
    void cleanup();
    void fileCommandsFromTheMenu();
    void helpFromTheMenu();
    void findGoesToTheEntry();
    void addButtonsAfterOpeningFullLists_data();
    void addButtonsAfterOpeningFullLists();

private:
    // Starts the program and closes its About box as a user would.
    WFORM *start();

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<Program> program_;
};

void TestMenus::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    // A lock folder of its own, so a copy running on the desk does not interfere.
    QFile::setPermissions(dir_->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", dir_->path().toLocal8Bit());
    // And a state folder of its own: a test that ends with unsaved changes leaves
    // a recovery copy, which the next start would offer.
    qputenv("XDG_STATE_HOME", QFile::encodeName(dir_->filePath(QStringLiteral("state"))));
}

// Runs after failed tests too, so it copes with a program that was never made or has no window.
void TestMenus::cleanup()
{
    if (program_ && program_->mainWindow())
        program_->mainWindow()->hide();
    program_.reset();
    auto noneVisible = [] {
        const QWidgetList all = QApplication::topLevelWidgets();
        return std::none_of(all.cbegin(), all.cend(), [](QWidget *w) { return w->isVisible(); });
    };
    // Keeps events running until the last window is gone, so that a leftover one cannot take the
    // next test's keys. No windows at all also passes.
    QTRY_VERIFY(noneVisible());
}

// Returns null if the program does not start or its window does not become active; callers check
// that before using the window.
WFORM *TestMenus::start()
{
    program_ = std::make_unique<Program>(services_);
    // Set up before the program starts, because the modal box has to be answered while it is up.
    test::whenModal<QDialog>([](QDialog *about) { about->accept(); });
    if (!program_->start())
        return nullptr;
    // Keys reach the menus of the active window only.
    program_->mainWindow()->activateWindow();
    // activateWindow() only asks the window system, which may answer later, hence the wait.
    if (!QTest::qWaitForWindowActive(program_->mainWindow()))
        return nullptr;
    return program_->mainWindow();
}

// One list goes through Save, New, Open and Quit. The recorded questions and dialogs add up over
// the test, so the later checks compare running totals, and each step relies on the state the one
// before left.
void TestMenus::fileCommandsFromTheMenu()
{
    ScriptedMessages messages(services_);
    ScriptedFileDialog files(services_);
    WFORM *w = start();
    QVERIFY(w);
    GuestList &list = program_->list();
    const QString party = dir_->filePath("party.LST");

    list.addGuest("Ann Adams", -1, 3);
    // The answer is queued before the menu is used, because the dialog asks for it during the
    // command.
    files.script({party});
    chooseFromMenu(w, Qt::Key_F, Qt::Key_S);
    QCOMPARE(files.kinds(), QStringList{"Save"});
    QVERIFY(QFile::exists(party));
    QVERIFY(!list.dataChanged());

    // New over a change asks first; No drops the change.
    list.addGuest("Bob Brown", -1, 0);
    messages.script({MsgAnswer::No});
    chooseFromMenu(w, Qt::Key_F, Qt::Key_N);
    QCOMPARE(messages.asked().size(), 1);
    QCOMPARE(messages.asked()[0].text, QString("Data Has Changed, Save Before Creating New File"));
    QCOMPARE(messages.asked()[0].title, QString("EXIT"));
    QCOMPARE(messages.asked()[0].buttons, MsgButtons::YesNoCancel);
    QCOMPARE(messages.asked()[0].icon, MsgIcon::Question);
    // Ann is gone as well as Bob, so finding her after Open proves that she was read from the
    // file.
    QCOMPARE(list.guestCount(), 0);

    // Open with nothing changed asks nothing and reads the saved list back.
    files.script({party});
    chooseFromMenu(w, Qt::Key_F, Qt::Key_O);
    QCOMPARE(files.kinds(), (QStringList{"Save", "Open"}));
    // Still the one question from New.
    QCOMPARE(messages.asked().size(), 1);
    // Bob was added after the save, so he must not come back.
    QCOMPARE(guestNames(list), QString("Ann Adams"));

    // Quit over a change asks Yes or No; No ends the program unsaved.
    list.addGuest("Cy Cole", -1, 0);
    messages.script({MsgAnswer::No});
    // Made before Quit so that the signal cannot be missed.
    QSignalSpy closed(w, &WFORM::closed);
    chooseFromMenu(w, Qt::Key_F, Qt::Key_Q);
    QCOMPARE(messages.asked().size(), 2);
    QCOMPARE(messages.asked()[1].text, QString("Data Has Changed, Save Before Exit"));
    QCOMPARE(messages.asked()[1].buttons, MsgButtons::YesNo);
    QTRY_COMPARE(closed.size(), 1);
    QVERIFY(!w->isVisible());
    // No second "Save" shows that answering No opened no file dialog.
    QCOMPARE(files.kinds(), (QStringList{"Save", "Open"}));
}

void TestMenus::helpFromTheMenu()
{
    ScriptedMessages messages(services_);
    WFORM *w = start();
    QVERIFY(w);
    program_->help().setFile(QStringLiteral(CORV_BINARY_DIR "/corvelantine.hlp"));
    QVERIFY2(QFile::exists(program_->help().file()), "build the corvelantine target: it copies the help file");
    chooseFromMenu(w, Qt::Key_H, Qt::Key_H);
    // The pointer is tested first because there may be no viewer until the command has been
    // handled.
    QTRY_VERIFY(program_->help().viewer() && program_->help().viewer()->isVisible());
    QVERIFY(messages.asked().isEmpty());
    // cleanup() waits until no top-level window is visible.
    program_->help().viewer()->close();
}

void TestMenus::findGoesToTheEntry()
{
    ScriptedMessages messages(services_);
    WFORM *w = start();
    QVERIFY(w);
    GuestList &list = program_->list();
    for (const char *name : {"Adams Ann", "Baker Bob", "Smith Joan", "Smythe Jo", "Taylor Tim"})
        list.addGuest(name, -1, 0);
    list.addReserve("Smith Sam");

    // Filled inside the handler and checked after the dialog is gone.
    QString matches;
    test::whenModal<WFIND>([&matches](WFIND *find) {
        // The ? stands for one character and the * for the rest, so both Smith and Smythe match
        // while Adams, Baker and Taylor do not.
        QTest::keyClicks(find->findChild<QLineEdit *>("findname"), "Sm?th*");
        QTest::mouseClick(find->findChild<QPushButton *>("fiFind"), Qt::LeftButton);
        auto *flist = find->findChild<QAbstractItemView *>("flist");
        QStringList rows;
        for (int r = 0; r < flist->model()->rowCount(); ++r)
            rows << flist->model()->index(r, 0).data().toString().simplified();
        matches = rows.join(" | ");
        // The third match, the guest Smythe Jo, by the keyboard.
        QTest::keyClick(flist, Qt::Key_Down);
        // Two Downs lead from row 0, Smith Sam, past Smith Joan to row 2.
        QTest::keyClick(flist, Qt::Key_Down);
        QTest::keyClick(flist, Qt::Key_Return);
    });
    QTest::mouseClick(w->findChild<QPushButton *>("cFind"), Qt::LeftButton);
    // The reserve comes ahead of the guests, although it was added last.
    QCOMPARE(matches, QString("Smith Sam | Smith Joan | Smythe Jo"));
    QTRY_VERIFY(!QApplication::activeModalWidget());
    // The row is looked up by name, so the test does not depend on where the list places her.
    QCOMPARE(w->guestView()->selectedRow(), list.findGuest("Smythe Jo"));
    QCOMPARE(w->focusWidget(), w->guestView());
    QCOMPARE(w->reserveView()->selectedRow(), -1);
}

// The rows sit on both sides of the limits: 100 reserves or 10 meals turn off that list's own Add
// button, while 99 and 9 leave both on.
void TestMenus::addButtonsAfterOpeningFullLists_data()
{
    QTest::addColumn<int>("reserves");
    QTest::addColumn<int>("meals");
    QTest::addColumn<bool>("reserveAdd");
    QTest::addColumn<bool>("mealAdd");
    QTest::newRow("full reserve list") << 100 << 1 << false << true;
    QTest::newRow("ten meals") << 1 << 10 << true << false;
    QTest::newRow("room in both") << 99 << 9 << true << true;
}

// The full lists are written straight to a file, so the buttons must get their state from Open and
// not from adding entries one by one.
void TestMenus::addButtonsAfterOpeningFullLists()
{
    QFETCH(int, reserves);
    QFETCH(int, meals);
    QFETCH(bool, reserveAdd);
    QFETCH(bool, mealAdd);
    ListState s;
    // Counting from 100 gives distinct names of equal length, "Reserve 100" to "Reserve 199" for
    // the full list.
    for (int i = 0; i < reserves; ++i)
        s.reserves.push_back(makeReserveLine("Reserve " + std::to_string(100 + i)));
    for (int i = 0; i < meals; ++i)
        s.meals.push_back(makeMealLine("Meal " + std::to_string(10 + i), 0));
    s.guests.push_back(makeGuestLine("Ann Adams", "", 0));
    // Has to follow the last line added and precede the save, so that the derived data matches the
    // lines.
    rebuildDerived(s);
    const QString path = dir_->filePath("full.LST");
    ListFileSaver saver;
    QVERIFY2(saver.save(path, s), qPrintable(saver.errorString()));

    ScriptedMessages messages(services_);
    ScriptedFileDialog files(services_);
    WFORM *w = start();
    QVERIFY(w);
    files.script({path});
    chooseFromMenu(w, Qt::Key_F, Qt::Key_O);
    // Shows that the file was really read before the buttons are judged.
    QCOMPARE(program_->list().reserveCount(), reserves);
    QCOMPARE(w->findChild<QPushButton *>("rAdd")->isEnabled(), reserveAdd);
    QCOMPARE(w->findChild<QPushButton *>("mAdd")->isEnabled(), mealAdd);
    QVERIFY(w->findChild<QPushButton *>("gAdd")->isEnabled());
    QVERIFY(messages.asked().isEmpty());
}

QTEST_MAIN(TestMenus)
#include "test_menus.moc"
