/*
 * Checks the main window and the start and end of the program by driving them as a user would and
 * comparing what shows with fixed expectations. Tests of the window itself build a GuestList and
 * an EditState and put a WFORM over them, so a change to the list should show in the window at
 * once. Tests of start-up, closing and the lock go through Program, SingleInstance or a separate
 * process. A modal dialog holds up the call that opens it, so its answer has to be arranged before
 * that call. Around each test, init supplies a new runtime folder and cleanup waits until no
 * top-level window is visible.
 */
#include "app/Program.h"
#include "app/RuntimeFolder.h"
#include "app/SingleInstance.h"
#include "listfile/FileCommands.h"
#include "model/Lines.h"
#include "platform/Look.h"
#include "platform/Twips.h"
#include "reports/WPRSEL.h"
#include "reports/WPRT.h"
#include "support/ModalAnswer.h"
#include "support/ScriptedFileDialog.h"
#include "support/ScriptedMessages.h"
#include "ui/main/EntryListView.h"
#include "ui/main/WFIND.h"
#include "ui/main/WFORM.h"

#include <QAccessible>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLockFile>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace corv;
using corv::test::ScriptedMessages;

namespace {

// Start-up ends by showing the About box modally; close it as a user would.
void closeAboutBoxWhenShown()
{
    // Call this before start(): the box is modal, so start() does not return until something has
    // closed it, and by then it is too late to ask.
    corv::test::whenModal<QDialog>([](QDialog *d) { d->accept(); });
}

// Returns the text as it stands, with the spaces that pad a count to four characters, so a zero is
// expected as "   0". The name must belong to a label in the window, because the pointer is used
// unchecked.
QString totalsText(WFORM *w, const char *name)
{
    return w->findChild<QLabel *>(QString::fromLatin1(name))->text();
}

// Gives null when no button has that name.
QPushButton *button(WFORM *w, const char *name)
{
    return w->findChild<QPushButton *>(QString::fromLatin1(name));
}

// Searches the application's top-level widgets, so no pointer to the report window is needed. A
// WPRT that exists but is hidden does not count.
bool reportWindowVisible()
{
    const QWidgetList all = QApplication::topLevelWidgets();
    return std::any_of(all.cbegin(), all.cend(), [](QWidget *w) { return qobject_cast<WPRT *>(w) && w->isVisible(); });
}

// Answers every modal dialog that opens while it lives: records its class and
// closes it (the report dialog by its Cancel button, anything else rejected).
class ModalCatcher {
public:
    // Works by polling: the call that opened the dialog is blocked, but the dialog's own event
    // loop still delivers timer events. The handler captures this, which holds because timer_ is a
    // member and its connection ends with it.
    ModalCatcher()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // Null when no modal widget is up, or when the one on top is not a QDialog; either way
            // this tick does nothing.
            auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!d)
                return;
            // Recorded before the dialog is closed, while it certainly still exists. The class
            // name carries its namespace, as in "corv::WFIND".
            seen << QString::fromLatin1(d->metaObject()->className());
            // Taken at the same moment as the name, so entry i here belongs to entry i of seen.
            reportWindowShowing << reportWindowVisible();
            // Clicking the button runs the report dialog's own cancel handling, which a plain
            // reject() might pass by.
            if (auto *cancel = d->findChild<QPushButton *>(QStringLiteral("pCancel")))
                QTest::mouseClick(cancel, Qt::LeftButton);
            else
                d->reject();
        });
        // Each tick deals with one dialog; one that opens after it is met by a later tick.
        timer_.start(20);
    }
    // In the order in which the dialogs were met, one entry for each answer given.
    QStringList seen;
    QList<bool> reportWindowShowing;

private:
    QTimer timer_;
};

// The program in a process of its own, offscreen.
void startProgram(QProcess &process)
{
    // A copy of this process's environment, so the child also gets the XDG_RUNTIME_DIR that init
    // set and looks for its lock in the same folder as the test.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Lets the child run without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(CORV_BINARY_DIR "/corvelantine"));
    // A warning is enough here: the callers wait for the lock next, and that wait fails if the
    // program is not running.
    if (!process.waitForStarted())
        qWarning("the program did not start: %s", qPrintable(process.errorString()));
}

// The lock file names this process as its holder.
bool lockHeldBy(const QProcess &process)
{
    // getLockInfo reads the lock file without taking the lock, so probing does not get in the
    // holder's way. It fails while the file is missing or incomplete, which makes this function
    // usable as a condition to poll.
    qint64 pid = 0;
    QString host, app;
    QLockFile probe(RuntimeFolder::locate().lockPath());
    return probe.getLockInfo(&pid, &host, &app) && pid == process.processId();
}

// Names that begin with "mnu" are menu actions and are triggered; any other name is taken as a
// button and clicked. So "mnuFind" and "cFind" reach the same command by different ways.
void trigger(WFORM *w, const QString &control)
{
    if (control.startsWith(QLatin1String("mnu")))
        w->findChild<QAction *>(control)->trigger();
    else
        QTest::mouseClick(w->findChild<QPushButton *>(control), Qt::LeftButton);
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
    corv::Services services_;
private slots:
    void init();
    void cleanup();
    void startUpState();
    void twoWindowsSideBySide();
    void layoutInTwips();
    void totalsFollowTheModel();
    void totalsShowLongCountsWhole();
    void buttonRulesAtCapacity();
    void frameRecentresOnResize();
    void totalsPanelAndCaptions_data();
    void totalsPanelAndCaptions();
    void coloursAndFonts();
    void tabOrder();
    void controlsHaveAccessibleNames();
    void totalsReadByAssistiveTechnology();
    void findAndReportNeedAnEntry_data();
    void findAndReportNeedAnEntry();
    void closingAsksTheQuitQuestion_data();
    void closingAsksTheQuitQuestion();
    void menusAndMnemonics_data();
    void menusAndMnemonics();
    void secondCopyIsRefused();
    void staleLockDoesNotBlock();
    void unwritableLockFolderDoesNotBlock();
    void somethingElseAtTheLockPath_data();
    void somethingElseAtTheLockPath();

private:
    // Replacing it in init deletes the folder of the test before, along with any lock file left
    // there.
    std::unique_ptr<QTemporaryDir> runtimeDir_;
};

void TestMainWindow::init()
{
    // Each test gets its own lock folder, so a copy running on the desk does not interfere.
    runtimeDir_.reset(new QTemporaryDir);
    // The XDG rules ask that a runtime folder be open to its owner alone, which is mode 0700.
    QFile::setPermissions(runtimeDir_->path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Has to be set before a test starts a child process, which copies its environment from this
    // one.
    qputenv("XDG_RUNTIME_DIR", runtimeDir_->path().toLocal8Bit());
}

void TestMainWindow::cleanup()
{
    // Looks the widgets up afresh on each try, since windows may disappear between tries.
    auto noneVisible = [] {
        const QWidgetList all = QApplication::topLevelWidgets();
        return std::none_of(all.cbegin(), all.cend(), [](QWidget *w) { return w->isVisible(); });
    };
    // Retries with the event loop running, because a window may finish closing a little later. A
    // test that leaves a window open fails here instead of disturbing the next one.
    QTRY_VERIFY(noneVisible());
}

void TestMainWindow::startUpState()
{
    // In place before start(), so that a message during start-up would be recorded and show up in
    // the check of asked() below.
    ScriptedMessages messages(services_);
    Program program(services_);
    closeAboutBoxWhenShown();
    QVERIFY(program.start());
    WFORM *w = program.mainWindow();
    QVERIFY(w->isVisible());
    QCOMPARE(w->windowTitle(), QString("Corvelantine v2.0"));
    // Counts are right-justified to four characters, so zero has three spaces before it.
    for (const char *name : {"totgest", "tottable", "totmeal", "totres", "totnotbl", "totnomeal"})
        QCOMPARE(totalsText(w, name), QString("   0"));
    // With all three lists empty there is nothing to delete, while adding must be possible from
    // the start.
    for (const char *name : {"gDelete", "rDelete", "mDelete"})
        QVERIFY2(!button(w, name)->isEnabled(), name);
    for (const char *name : {"gAdd", "rAdd", "mAdd"})
        QVERIFY2(button(w, name)->isEnabled(), name);
    QCOMPARE(QString::fromStdString(program.list().listHeading()), QString("Corvelantine"));
    QVERIFY(!program.list().dataChanged());
    QVERIFY(messages.asked().isEmpty());
    // Nothing has changed, so closing needs no scripted answer; cleanup expects the window to be
    // gone.
    w->close();
}

// Two main windows in one process, each with its own list, stand-ins and file
// commands: what one asks or changes never reaches the other.
void TestMainWindow::twoWindowsSideBySide()
{
    struct Side {
        explicit Side(const char *guest) { list.addGuest(guest, -1, 3); }
        Services services;
        corv::test::ScriptedMessages messages{services};
        corv::test::ScriptedFileDialog files{services};
        GuestList list;
        EditState edit;
        WFORM window{list, edit, services};
        FileCommands commands{list, services, &window};
    };
    // Different names, so the text of a question tells which window asked it.
    Side a("Adams");
    Side b("Brown");
    // Goes through pointers because a Side holds objects that refer to one another and must stay
    // where it is.
    for (Side *side : {&a, &b}) {
        side->window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&side->window));
        // Each window needs a selected guest before gDelete has something to ask about.
        side->window.guestView()->selectRow(0);
    }

    // Yes removes the guest: the total in the first window falls from 1 to 0 while the second
    // still shows 1.
    a.messages.script({MsgAnswer::Yes});
    QTest::mouseClick(a.window.findChild<QPushButton *>("gDelete"), Qt::LeftButton);
    QCOMPARE(a.messages.asked().size(), 1);
    QVERIFY2(a.messages.asked()[0].text.startsWith("Delete: Adams"), qPrintable(a.messages.asked()[0].text));
    QCOMPARE(totalsText(&a.window, "totgest"), QString("   0"));
    QVERIFY(b.messages.asked().isEmpty());
    QCOMPARE(totalsText(&b.window, "totgest"), QString("   1"));

    // No leaves the guest in place, so the total stays at 1. The first window's count of questions
    // must also stay at the one it asked before.
    b.messages.script({MsgAnswer::No});
    QTest::mouseClick(b.window.findChild<QPushButton *>("gDelete"), Qt::LeftButton);
    QCOMPARE(b.messages.asked().size(), 1);
    QVERIFY2(b.messages.asked()[0].text.startsWith("Delete: Brown"), qPrintable(b.messages.asked()[0].text));
    QCOMPARE(a.messages.asked().size(), 1);
    QCOMPARE(totalsText(&b.window, "totgest"), QString("   1"));

    // Saving the second list asks its own file dialog only.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The scripted path is the file dialog's answer, and it has to be there before save() asks for
    // it.
    b.files.script({dir.filePath("brown.LST")});
    b.commands.save();
    QCOMPARE(b.files.kinds(), QStringList{"Save"});
    QVERIFY(a.files.requests().isEmpty());
    QVERIFY(QFile::exists(dir.filePath("brown.LST")));
}

void TestMainWindow::layoutInTwips()
{
    GuestList list;
    EditState edit;
    WFORM w(list, edit, services_);
    // A control's object name and its place in twips, measured from its parent's corner, as
    // geometry() gives it in pixels.
    struct Expected {
        const char *name;
        QRect twips;
    };
    // Some neighbours overlap slightly and must keep doing so: glist ends at 360 + 2940 = 3300
    // twips while gAdd begins at 3285, and gAdd ends at 120 + 3855 = 3975 while gDelete begins at
    // 3960.
    const Expected controls[] = {
        {"Label1", {120, 120, 7335, 255}},    {"glist", {120, 360, 7335, 2940}},   {"gAdd", {120, 3285, 3855, 375}},
        {"gDelete", {3960, 3285, 3495, 375}}, {"rlist", {120, 3960, 3855, 2220}},  {"rAdd", {120, 6150, 1935, 375}},
        {"rDelete", {2040, 6150, 1935, 375}}, {"mlist", {4200, 4320, 3135, 1860}}, {"mAdd", {4200, 6180, 1575, 345}},
        {"mDelete", {5760, 6180, 1575, 345}}, {"Frame2", {7800, 240, 1335, 6255}},
    };
    for (const Expected &e : controls) {
        auto *widget = w.contentFrame()->findChild<QWidget *>(QString::fromLatin1(e.name));
        QVERIFY2(widget, e.name);
        // The expected rectangle goes through twipsRect, so both sides are whole pixels and the
        // rounding is the same.
        QCOMPARE(widget->geometry(), twipsRect(e.twips.x(), e.twips.y(), e.twips.width(), e.twips.height()));
    }
    auto *label1 = w.findChild<QLabel *>("Label1");
    // The headings are spaced with blanks inside one label: "Meal" starts after 10 + 50 = 60
    // characters and "Table" after 60 + 4 + 38 = 102.
    QCOMPARE(label1->text(), QString("Guest Name") + QString(50, ' ') + "Meal" + QString(38, ' ') + "Table");
    QCOMPARE(w.contentFrame()->size(), twipsRect(0, 0, 9255, 6615).size());
    // The lines are columns padded with spaces, which line up only when every character has the
    // same width.
    QVERIFY(QFontInfo(w.guestView()->font()).fixedPitch());
    QVERIFY(!w.guestView()->font().bold());
    // Rows as tall as the drag rule takes them.
    list.addGuest("Ann", -1, 0);
    // A view has no height hint for a row that does not exist, which is why a guest is added
    // first.
    QCOMPARE(w.guestView()->sizeHintForRow(0), twipsToPixels(177));
}

void TestMainWindow::totalsFollowTheModel()
{
    GuestList list;
    EditState edit;
    WFORM w(list, edit, services_);
    // Ann has a meal and table 7, Bob has neither (-1 for the meal, 0 for the table). Ann
    // therefore counts in tottable and totmeal, Bob in totnotbl and totnomeal, and none of the six
    // totals is left at zero.
    list.addMeal("Fish", 0);
    list.addGuest("Ann", 0, 7);
    list.addGuest("Bob", -1, 0);
    list.addReserve("Cy");
    QCOMPARE(totalsText(&w, "totgest"), QString("   2"));
    QCOMPARE(totalsText(&w, "tottable"), QString("   1"));
    QCOMPARE(totalsText(&w, "totmeal"), QString("   1"));
    QCOMPARE(totalsText(&w, "totres"), QString("   1"));
    QCOMPARE(totalsText(&w, "totnotbl"), QString("   1"));
    QCOMPARE(totalsText(&w, "totnomeal"), QString("   1"));
    QCOMPARE(w.guestView()->model()->rowCount(), 2);
    // A line is the name padded to 33 characters, the meal padded to 23 and the table
    // right-justified in two, so table 7 puts its digit in the last of 58 characters.
    QCOMPARE(w.guestView()->model()->index(0, 0).data().toString(),
             QString("Ann").leftJustified(33) + QString("Fish").leftJustified(23) + " 7");
    // The reset has to reach both the totals and the model behind the view.
    list.resetList();
    QCOMPARE(totalsText(&w, "totgest"), QString("   0"));
    QCOMPARE(w.guestView()->model()->rowCount(), 0);
}

void TestMainWindow::totalsShowLongCountsWhole()
{
    GuestList list;
    EditState edit;
    WFORM w(list, edit, services_);
    ListState s;
    s.meals = {makeMealLine("Fish", 0)};
    // The first 9999 guests have a meal, which leaves 12345 - 9999 = 2346 without one. Counting
    // from 100000 keeps every number at six digits, so the names sort as text in the same order as
    // by number.
    for (int i = 0; i < 12345; ++i)
        s.guests.push_back(makeGuestLine("Guest" + std::to_string(100000 + i), i < 9999 ? "Fish" : "", 0));
    // The guests were put straight into the state, so what is derived from them is worked out
    // before the list takes it over.
    rebuildDerived(s);
    list.replaceAll(s);
    // Padding to four characters must not cut a longer count: five digits appear whole, and 9999
    // below just fills the width.
    QCOMPARE(totalsText(&w, "totgest"), QString("12345"));
    QCOMPARE(totalsText(&w, "totnotbl"), QString("12345"));
    QCOMPARE(totalsText(&w, "totmeal"), QString("9999"));
    QCOMPARE(totalsText(&w, "totnomeal"), QString("2346"));
    QCOMPARE(totalsText(&w, "tottable"), QString("   0"));
}

void TestMainWindow::buttonRulesAtCapacity()
{
    GuestList list;
    EditState edit;
    WFORM w(list, edit, services_);
    // Stops one short of the limit: with 99 names rAdd is still enabled, and the hundredth turns
    // it off.
    for (int i = 0; i < 99; ++i)
        list.addReserve("Name" + std::to_string(i));
    QVERIFY(button(&w, "rAdd")->isEnabled());
    list.addReserve("Last");
    QVERIFY(!button(&w, "rAdd")->isEnabled());
    QVERIFY(button(&w, "rDelete")->isEnabled());
    // Removing a single name makes room again, so the button has to come back on.
    list.removeReserve(0);
    QVERIFY(button(&w, "rAdd")->isEnabled());
    // The same rule for meals, with a limit of ten: nine leave mAdd enabled and the tenth disables
    // it.
    for (int i = 0; i < 9; ++i)
        list.addMeal("Meal" + std::to_string(i), 0);
    QVERIFY(button(&w, "mAdd")->isEnabled());
    list.addMeal("Last", 0);
    QVERIFY(!button(&w, "mAdd")->isEnabled());
    // Emptying full lists must switch adding on and deleting off in one step.
    list.resetList();
    QVERIFY(button(&w, "rAdd")->isEnabled());
    QVERIFY(button(&w, "mAdd")->isEnabled());
    QVERIFY(!button(&w, "rDelete")->isEnabled());
}

void TestMainWindow::frameRecentresOnResize()
{
    GuestList list;
    EditState edit;
    WFORM w(list, edit, services_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto centred = [&w] {
        const QWidget *client = w.centralWidget();
        const QFrame *f = w.contentFrame();
        // Each size is halved on its own and rounded down, which can differ by a pixel from
        // halving the difference: for widths 800 and 501 this gives 400 - 250 = 150, whereas 299 /
        // 2 gives 149.
        return f->pos() == QPoint(client->width() / 2 - f->width() / 2, client->height() / 2 - f->height() / 2);
    };
    QVERIFY(centred());
    // Taken before the resize, as the size from which the frame's growth is measured.
    const QSize frameAtFirst = w.contentFrame()->size();
    w.resize(1000, 800);
    // The window system may apply the new size later, so wait for it, with two pixels of leeway.
    QTRY_VERIFY(w.centralWidget()->width() >= 1000 - 2);
    QVERIFY(centred());
    // The frame takes the room the window gained, for the lists inside it.
    QCOMPARE(w.contentFrame()->size(), frameAtFirst + (w.size() - WFORM::firstSize()));
    // The maximized size depends on the screen, so only the centring is checked, both there and on
    // the way back.
    w.showMaximized();
    QTRY_VERIFY(centred());
    w.showNormal();
    QTRY_VERIFY(centred());
}

void TestMainWindow::totalsPanelAndCaptions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips"); // within the control's container
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("takesFocus"); // a tab stop
    // Controls take no focus unless a row says so. The name also serves as the row's tag, so a
    // failure shows which control it concerns.
    auto row = [](const char *name, QRect twips, const QString &caption, bool focus = false) {
        QTest::newRow(name) << QString::fromLatin1(name) << twips << caption << focus;
    };
    // Captions are compared exactly, including the ampersand that marks the mnemonic letter and
    // the space at the end of this one.
    row("gAdd", {120, 3285, 3855, 375}, "&Add a Guest ", true);
    row("gDelete", {3960, 3285, 3495, 375}, "&Delete a Guest", true);
    row("Label2", {120, 3720, 1455, 255}, "Reserve Names");
    row("rAdd", {120, 6150, 1935, 375}, "A&dd a Name", true);
    row("rDelete", {2040, 6150, 1935, 375}, "D&elete a Name", true);
    row("Label3", {4200, 3975, 615, 255}, "Meals");
    row("mAdd", {4200, 6180, 1575, 345}, "Add a &Meal", true);
    row("mDelete", {5760, 6180, 1575, 345}, "De&lete a Meal", true);
    // Command3 and Command4 are blank buttons inside the guest list's area; they are disabled and
    // are not tab stops.
    row("Command3", {3840, 360, 90, 2895}, " ");
    row("Command4", {6600, 360, 90, 2895}, " ");
    row("Label15", {360, 240, 735, 255}, "Totals");
    row("Label5", {360, 720, 735, 255}, "Guests");
    row("Label6", {360, 1320, 735, 255}, "Tables");
    row("Label8", {360, 1920, 735, 255}, "Meals");
    row("Label10", {240, 2520, 735, 255}, "Reserve");
    row("Label12", {240, 3120, 855, 255}, "No Table");
    row("Label14", {240, 3720, 735, 255}, "No Meal");
    // Each value sits 285 twips below the top of its caption: Guests is at 720, so totgest is at
    // 1005, and the rest follow in steps of 600.
    for (auto [name, top] : {std::pair{"totgest", 1005}, std::pair{"tottable", 1605}, std::pair{"totmeal", 2205},
                             std::pair{"totres", 2805}, std::pair{"totnotbl", 3405}, std::pair{"totnomeal", 4005}})
        row(name, {240, top, 855, 255}, "   0");
    row("cFind", {240, 5040, 855, 495}, "F&ind", true);
    row("cReport", {240, 5520, 855, 495}, "&Report", true);
    // A null QString, unlike an empty or blank one, means that the caption is not checked.
    row("icondrag", {0, 600, 255, 435}, QString());
    row("icondrop", {0, 1080, 255, 495}, QString());
}

void TestMainWindow::totalsPanelAndCaptions()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    QFETCH(QString, caption);
    QFETCH(bool, takesFocus);
    GuestList list;
    EditState edit;
    WFORM w(list, edit, services_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *widget = w.findChild<QWidget *>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), twipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    if (auto *b = qobject_cast<QPushButton *>(widget))
        QCOMPARE(b->text(), caption);
    else if (auto *l = qobject_cast<QLabel *>(widget); l && !caption.isNull())
        QCOMPARE(l->text(), caption);
    // Looks at the Tab bit alone, so a control that takes focus by click only counts as no tab
    // stop.
    QCOMPARE(bool(widget->focusPolicy() & Qt::TabFocus), takesFocus);

    // The two icon labels are children of the window but not of the content frame, and they stay
    // hidden even when the window is shown.
    const bool outsideFrame = name.startsWith(QLatin1String("icon"));
    QCOMPARE(widget->isVisible(), !outsideFrame);
    QCOMPARE(w.contentFrame()->isAncestorOf(widget), !outsideFrame);
    if (name.startsWith(QLatin1String("tot"))) {
        QVERIFY(w.findChild<QWidget *>("Frame2")->isAncestorOf(widget));
        // The cast needs no check, because the names beginning with "tot" are those of the six
        // value labels.
        auto *value = static_cast<QLabel *>(widget);
        QCOMPARE(value->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QVERIFY(value->frameShape() != QFrame::NoFrame);
        // Asks for the colour by the label's own background role, so the test does not depend on
        // which palette role that is.
        QCOMPARE(value->palette().color(value->backgroundRole()), kYellow);
    }
    if (name.startsWith(QLatin1String("Command")))
        QVERIFY(!widget->isEnabled());
    if (name == "Label15") {
        // The line has no row of its own, so it is checked together with the heading above it. It
        // runs from 360 to 960 twips, which makes it 600 wide.
        auto *line1 = w.findChild<QWidget *>("Line1");
        QCOMPARE(line1->geometry().topLeft(), twipsRect(360, 480, 0, 0).topLeft());
        QCOMPARE(line1->width(), twipsToPixels(960 - 360));
    }
}

void TestMainWindow::coloursAndFonts()
{
    GuestList list;
    EditState edit;
    WFORM w(list, edit, services_);
    QCOMPARE(w.palette().color(w.backgroundRole()), kLightGrey);
    QCOMPARE(w.contentFrame()->palette().color(w.contentFrame()->backgroundRole()), kLightGrey);
    // The lists differ from the rest of the window in their font: fixed pitch and not bold, while
    // buttons and labels are bold.
    for (EntryListView *v : {w.guestView(), w.reserveView(), w.mealView()}) {
        QCOMPARE(v->palette().color(QPalette::Base), kCyan);
        QVERIFY(!v->font().bold());
        QVERIFY(QFontInfo(v->font()).fixedPitch());
    }
    for (const char *name : {"gAdd", "rDelete", "cFind", "cReport"}) {
        QPushButton *b = button(&w, name);
        QCOMPARE(b->font().family(), dialogFont().family());
        QVERIFY(b->font().bold());
    }
    for (const char *name : {"Label1", "Label2", "Label15", "totgest"})
        QVERIFY(w.findChild<QLabel *>(name)->font().bold());
}

void TestMainWindow::tabOrder()
{
    GuestList list;
    EditState edit;
    WFORM w(list, edit, services_);
    // Tab skips disabled controls, and the delete buttons are disabled while their lists are
    // empty, so each list gets an entry to bring them into the round.
    list.addGuest("Ann", -1, 0);
    list.addReserve("Bob");
    list.addMeal("Fish", 0);
    w.show();
    // Focus moves only in an active window, so being exposed is not enough here.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Begins with the control that has the focus at first and ends with the same one, so the wrap
    // from the last control to the first is tested too. Twelve names take eleven presses of Tab.
    const QStringList expected{"gAdd", "gDelete", "glist", "rAdd",  "rDelete", "rlist",
                               "mAdd", "mDelete", "mlist", "cFind", "cReport", "gAdd"};
    QStringList seen{QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString()};
    for (int i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
    }
    QCOMPARE(seen, expected);
}

// A screen reader names every control: the lists and the totals have no text of
// their own that says what they are.
void TestMainWindow::controlsHaveAccessibleNames()
{
    GuestList list;
    EditState edit;
    WFORM w(list, edit, services_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // A widget without an accessible interface gives an empty name, which then fails the
    // comparison instead of crashing.
    auto nameOf = [](QWidget *widget) {
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(widget);
        return a ? a->text(QAccessible::Name) : QString();
    };
    const QList<QPair<QString, QString>> expected{
        {"glist", "Guest List"},
        {"rlist", "Reserve Names"},
        {"mlist", "Meals"},
    };
    for (const auto &[name, accessible] : expected)
        QCOMPARE(nameOf(w.findChild<QWidget *>(name)), accessible);
    // Covers every tab stop that the user can reach, including the buttons, whose names come from
    // their captions. Trimming makes a name of blanks alone count as missing.
    for (QWidget *widget : w.findChildren<QWidget *>()) {
        if (widget->isVisible() && (widget->focusPolicy() & Qt::TabFocus))
            QVERIFY2(!nameOf(widget).trimmed().isEmpty(), qPrintable(widget->objectName()));
    }
}

// A screen reader finds each count in the accessibility tree, labelled by its
// caption, and the count it finds follows every change of the list.
void TestMainWindow::totalsReadByAssistiveTechnology()
{
    GuestList list;
    EditState edit;
    WFORM w(list, edit, services_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The order here is the order in the text that readOut gives.
    const char *values[] = {"totgest", "tottable", "totmeal", "totres", "totnotbl", "totnomeal"};
    // What is read for each value: its caption, then its count.
    auto readOut = [&] {
        QStringList out;
        for (const char *name : values) {
            QAccessibleInterface *value = QAccessible::queryAccessibleInterface(w.findChild<QWidget *>(name));
            QStringList labels;
            // Collects every label tied to the value. A value with two captions would read as
            // "Guests/Tables: 0" and fail, and one with none would begin with the colon.
            for (const auto &[label, relation] : value->relations(QAccessible::Label))
                labels << label->text(QAccessible::Name);
            out << labels.join('/') + ": " + value->text(QAccessible::Name).trimmed();
        }
        return out.join(", ");
    };
    QCOMPARE(readOut(), QString("Guests: 0, Tables: 0, Meals: 0, Reserve: 0, No Table: 0, No Meal: 0"));
    list.addMeal("Fish", 0);
    list.addGuest("Ann", 0, 7);
    list.addGuest("Bob", -1, 0);
    list.addReserve("Cy");
    QCOMPARE(readOut(), QString("Guests: 2, Tables: 1, Meals: 1, Reserve: 1, No Table: 1, No Meal: 1"));
    // Ann was the only guest with a meal and a table, so Tables and Meals both drop to 0, while
    // Bob still counts under No Table and No Meal.
    list.removeGuest(list.findGuest("Ann"));
    QCOMPARE(readOut(), QString("Guests: 1, Tables: 0, Meals: 0, Reserve: 1, No Table: 1, No Meal: 1"));
    ListState s;
    // Nobody here has a meal or a table, so the same 12345 must appear under Guests, No Table and
    // No Meal.
    for (int i = 0; i < 12345; ++i)
        s.guests.push_back(makeGuestLine("Guest" + std::to_string(100000 + i), "", 0));
    rebuildDerived(s);
    list.replaceAll(s);
    QCOMPARE(readOut(), QString("Guests: 12345, Tables: 0, Meals: 0, Reserve: 0, No Table: 12345, No Meal: 12345"));
    list.resetList();
    QCOMPARE(readOut(), QString("Guests: 0, Tables: 0, Meals: 0, Reserve: 0, No Table: 0, No Meal: 0"));
}

void TestMainWindow::findAndReportNeedAnEntry_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("content"); // meals only, one reserve name, one guest
    QTest::addColumn<QString>("opens");   // the dialog that opens, empty for none
    // The button and the menu item must follow the same rule, so both go through the same three
    // cases.
    for (const char *control : {"cFind", "mnuFind"}) {
        QTest::addRow("%s, meals only", control) << control << "meals"
                                                 << "";
        QTest::addRow("%s, one reserve name", control) << control << "reserve"
                                                       << "corv::WFIND";
        QTest::addRow("%s, one guest", control) << control << "guest"
                                                << "corv::WFIND";
    }
    for (const char *control : {"cReport", "mnuReport"}) {
        QTest::addRow("%s, meals only", control) << control << "meals"
                                                 << "";
        QTest::addRow("%s, one reserve name", control) << control << "reserve"
                                                       << "corv::WPRSEL";
        QTest::addRow("%s, one guest", control) << control << "guest"
                                                << "corv::WPRSEL";
    }
}

void TestMainWindow::findAndReportNeedAnEntry()
{
    QFETCH(QString, control);
    QFETCH(QString, content);
    QFETCH(QString, opens);
    ScriptedMessages messages(services_);
    Program program(services_);
    closeAboutBoxWhenShown();
    QVERIFY(program.start());
    WFORM *w = program.mainWindow();
    GuestList &list = program.list();
    // The meals are there in every case; for "meals" nothing more is added, which shows that meals
    // alone do not count as an entry.
    list.addMeal("Fish", 0);
    list.addMeal("Beef", 0);
    if (content == "reserve")
        list.addReserve("Jones");
    else if (content == "guest")
        list.addGuest("Smith", 0, 3);
    // Filling the list counts as a change, and without this the close at the end would ask whether
    // to save.
    list.setDataChanged(false);

    {
        // Must exist before the trigger, which may not return until the dialog it opens has been
        // answered. The block ends the polling before the rest of the test goes on.
        ModalCatcher catcher;
        trigger(w, control);
        if (opens.isEmpty()) {
            // Lets a window that opened without blocking appear before its absence is checked.
            QCoreApplication::processEvents();
            QVERIFY(!reportWindowVisible());
            QVERIFY(catcher.seen.isEmpty());
        } else {
            // Retries because the dialog may open only after the trigger has returned. Comparing
            // the whole list also catches a second dialog.
            QTRY_COMPARE(catcher.seen, QStringList{opens});
            // The report dialog is asked for from the report window, which is up by then.
            if (opens == "corv::WPRSEL")
                QCOMPARE(catcher.reportWindowShowing, QList<bool>{true});
        }
    }
    // Cancelling the report dialog must take the report window down as well.
    QTRY_VERIFY(!reportWindowVisible());
    QVERIFY(messages.asked().isEmpty());
    w->close();
}

void TestMainWindow::closingAsksTheQuitQuestion_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<MsgAnswer>("answer");
    // Whether the window is gone after the first attempt to close it.
    QTest::addColumn<bool>("ends");
    QTest::newRow("close box, unsaved changes, No") << "close box" << true << MsgAnswer::No << true;
    QTest::newRow("File Quit, unsaved changes, No") << "mnuExit" << true << MsgAnswer::No << true;
    // Yes, then Cancel in the save dialog: the list is not saved, so the window stays.
    QTest::newRow("close box, Yes, save cancelled") << "close box" << true << MsgAnswer::Yes << false;
    QTest::newRow("File Quit, Yes, save cancelled") << "mnuExit" << true << MsgAnswer::Yes << false;
    // With nothing changed no question is asked, so the answer in these two rows is never used.
    QTest::newRow("close box, nothing changed") << "close box" << false << MsgAnswer::No << true;
    QTest::newRow("File Quit, nothing changed") << "mnuExit" << false << MsgAnswer::No << true;
}

void TestMainWindow::closingAsksTheQuitQuestion()
{
    QFETCH(QString, how);
    QFETCH(bool, changed);
    QFETCH(MsgAnswer, answer);
    QFETCH(bool, ends);
    ScriptedMessages messages(services_);
    corv::test::ScriptedFileDialog files(services_); // cancels every dialog
    Program program(services_);
    closeAboutBoxWhenShown();
    QVERIFY(program.start());
    WFORM *w = program.mainWindow();
    program.list().addReserve("Jones");
    // Comes after the reserve name is added, so the row's value replaces whatever the addition did
    // to the flag.
    program.list().setDataChanged(changed);
    messages.script({answer});
    // Created before the window is told to close, or the signal would be missed.
    QSignalSpy closed(w, &WFORM::closed);
    if (how == "close box")
        w->close();
    else
        w->findChild<QAction *>("mnuExit")->trigger();
    QCOMPARE(closed.size(), ends ? 1 : 0);
    QCOMPARE(w->isVisible(), !ends);
    // The save dialog may appear only after Yes; a No must end without it.
    QCOMPARE(files.kinds(), answer == MsgAnswer::Yes ? QStringList{"Save"} : QStringList{});
    if (!changed) {
        QVERIFY(messages.asked().isEmpty());
        return;
    }
    QCOMPARE(messages.asked().size(), 1);
    QCOMPARE(messages.asked()[0].text, QString("Data Has Changed, Save Before Exit"));
    QCOMPARE(messages.asked()[0].title, QString("EXIT"));
    QCOMPARE(messages.asked()[0].buttons, MsgButtons::YesNo);
    QCOMPARE(messages.asked()[0].icon, MsgIcon::Question);
    // A refused close must lose nothing: the name is still in the list and the list still counts
    // as changed.
    if (!ends) {
        QCOMPARE(program.list().reserveCount(), 1);
        QVERIFY(program.list().dataChanged());
        // Still there to be saved elsewhere or left on purpose.
        program.list().setDataChanged(false);
        // With the flag cleared this close goes through without a question. The spy's total of 1
        // also shows that the refused attempt sent no signal.
        w->close();
        QCOMPARE(closed.size(), 1);
    }
}

void TestMainWindow::menusAndMnemonics_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("items");
    // Each item is written as object name, colon, text. A separator has nothing after the colon.
    QTest::newRow("File") << "&File"
                          << QStringList{"mnuNew:&New",
                                         "mnuOpen:&Open",
                                         "mnuSave:&Save",
                                         "mnuImport:&Import Guests\u2026",
                                         "mnuExport:E&xport Lists\u2026",
                                         "mnuFind:&Find",
                                         "mnuReport:&Report",
                                         "mnusep1:",
                                         "mnuExit:&Quit"};
    QTest::newRow("Help") << "&Help" << QStringList{"mnuGetHelp:&Help", "mnuAbout:&About"};
}

void TestMainWindow::menusAndMnemonics()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, items);
    GuestList list;
    EditState edit;
    WFORM w(list, edit, services_);
    QMenu *found = nullptr;
    for (QAction *a : w.menuBar()->actions()) {
        if (a->text() == menu)
            found = a->menu();
    }
    QVERIFY(found);
    const QList<QAction *> actions = found->actions();
    // Comparing the number first means an extra or missing item fails here, before the loop pairs
    // the two lists by position.
    QCOMPARE(actions.size(), items.size());
    for (int i = 0; i < items.size(); ++i) {
        // split keeps empty parts, so "mnusep1:" still gives two and parts[1] is the empty text.
        const QStringList parts = items[i].split(':');
        QCOMPARE(actions[i]->objectName(), parts[0]);
        QCOMPARE(actions[i]->text(), parts[1]);
        QVERIFY(actions[i]->shortcut().isEmpty());
    }
}

void TestMainWindow::secondCopyIsRefused()
{
    QProcess first;
    startProgram(first);
    // The first copy must hold the lock before the second one tries, otherwise the second could
    // get it and start.
    QTRY_VERIFY_WITH_TIMEOUT(lockHeldBy(first), 20000);

    ScriptedMessages messages(services_);
    Program second(services_);
    // No About box is expected, since a refused start ends with the message and never creates the
    // main window.
    QVERIFY(!second.start());
    QVERIFY(!second.mainWindow());
    QCOMPARE(messages.asked().size(), 1);
    QCOMPARE(messages.asked()[0].text, QString("Corvelantine Is Already Running"));
    QCOMPARE(messages.asked()[0].buttons, MsgButtons::Ok);

    // The refused start left the first copy and its lock alone.
    QCOMPARE(first.state(), QProcess::Running);
    QVERIFY(lockHeldBy(first));
    // The process has no one to answer its dialogs, so it is killed instead of being asked to
    // close.
    first.kill();
    first.waitForFinished();
}

void TestMainWindow::staleLockDoesNotBlock()
{
    // A copy that was killed leaves its lock file behind.
    QProcess crashed;
    startProgram(crashed);
    // Killed once its lock names it, so the file is left behind complete.
    QTRY_VERIFY_WITH_TIMEOUT(lockHeldBy(crashed), 20000);
    crashed.kill();
    // The process has to be completely gone, because a lock whose holder still runs counts as
    // held.
    crashed.waitForFinished();
    QVERIFY(QFile::exists(RuntimeFolder::locate().lockPath()));

    ScriptedMessages messages(services_);
    Program next(services_);
    closeAboutBoxWhenShown();
    // The file is still there but names a process that no longer runs, so start-up takes the lock
    // over without a message.
    QVERIFY(next.start());
    QVERIFY(messages.asked().isEmpty());
    next.mainWindow()->close();
}

void TestMainWindow::unwritableLockFolderDoesNotBlock()
{
    // The lock's folder is a plain file, so no lock can be made there.
    QFile blocker(runtimeDir_->filePath("not-a-folder"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A path below a plain file cannot be created, whoever runs the test, whereas folder
    // permissions would not stop an administrator.
    SingleInstance first(blocker.fileName() + "/corvelantine.lock");
    QVERIFY(first.tryAcquire());

    // The counterpart: where a lock can be made, a second holder is refused, even within one
    // process.
    SingleInstance holder(runtimeDir_->filePath("held.lock"));
    SingleInstance other(runtimeDir_->filePath("held.lock"));
    QVERIFY(holder.tryAcquire());
    QVERIFY(!other.tryAcquire());
}

void TestMainWindow::somethingElseAtTheLockPath_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("link to a file") << "link";
    QTest::newRow("link to nowhere") << "dangling";
    QTest::newRow("folder") << "folder";
}

void TestMainWindow::somethingElseAtTheLockPath()
{
    QFETCH(QString, what);
    const QString lockPath = runtimeDir_->filePath("corvelantine.lock");
    const QString victim = runtimeDir_->filePath("letter.txt");
    if (what == "link") {
        QFile letter(victim);
        QVERIFY(letter.open(QIODevice::WriteOnly));
        QCOMPARE(letter.write("Dear guests"), 11);
        letter.close();
        // The link is made at the lock's path and points to the letter, so opening the path
        // carelessly would reach the letter.
        QVERIFY(QFile::link(victim, lockPath));
    } else if (what == "dangling") {
        // The letter is never written in this case, so the link leads to a file that does not
        // exist.
        QVERIFY(QFile::link(victim, lockPath));
    } else {
        QVERIFY(QDir().mkdir(lockPath));
    }

    // No lock can be made there, so nothing is refused; the link is not followed.
    SingleInstance first(lockPath);
    SingleInstance second(lockPath);
    QVERIFY(first.tryAcquire());
    // Both succeed because neither holds a lock; only a lock held by another copy leads to a
    // refusal.
    QVERIFY(second.tryAcquire());
    if (what == "link") {
        QFile letter(victim);
        QVERIFY(letter.open(QIODevice::ReadOnly));
        // Had the link been followed for writing, these eleven bytes would have been replaced or
        // added to.
        QCOMPARE(letter.readAll(), QByteArray("Dear guests"));
    }
    // Looks at the link's target: writing through the dangling link would have created it.
    if (what == "dangling")
        QVERIFY(!QFileInfo::exists(victim));
}

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
