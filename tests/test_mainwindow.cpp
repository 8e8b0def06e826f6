#include "app/Program.h"
#include "app/SingleInstance.h"
#include "platform/Twips.h"
#include "support/ModalAnswer.h"
#include "support/ScriptedMessages.h"
#include "ui/main/EntryListView.h"
#include "ui/main/WFORM.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLockFile>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace corv;
using corv::test::ScriptedMessages;

namespace {

// Start-up ends by showing the About box modally; close it as a user would.
void closeAboutBoxWhenShown()
{
    corv::test::whenModal<QDialog>([](QDialog *d) { d->accept(); });
}

QString totalsText(WFORM *w, const char *name)
{
    return w->findChild<QLabel *>(QString::fromLatin1(name))->text();
}

QPushButton *button(WFORM *w, const char *name)
{
    return w->findChild<QPushButton *>(QString::fromLatin1(name));
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startUpState();
    void layoutInTwips();
    void totalsFollowTheModel();
    void buttonRulesAtCapacity();
    void frameRecentresOnResize();
    void menusAndMnemonics_data();
    void menusAndMnemonics();
    void secondCopyIsRefused();
    void staleLockDoesNotBlock();

private:
    std::unique_ptr<QTemporaryDir> runtimeDir_;
};

void TestMainWindow::init()
{
    // Each test gets its own lock folder, so a copy running on the desk does not interfere.
    runtimeDir_.reset(new QTemporaryDir);
    QFile::setPermissions(runtimeDir_->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtimeDir_->path().toLocal8Bit());
}

void TestMainWindow::cleanup()
{
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()
                || std::none_of(QApplication::topLevelWidgets().cbegin(), QApplication::topLevelWidgets().cend(),
                                [](QWidget *w) { return w->isVisible(); }));
}

void TestMainWindow::startUpState()
{
    ScriptedMessages messages;
    Program program;
    closeAboutBoxWhenShown();
    QVERIFY(program.start());
    WFORM *w = program.mainWindow();
    QVERIFY(w->isVisible());
    QCOMPARE(w->windowTitle(), QString("Corvelantine v2.0"));
    for (const char *name : {"totgest", "tottable", "totmeal", "totres", "totnotbl", "totnomeal"})
        QCOMPARE(totalsText(w, name), QString("   0"));
    for (const char *name : {"gDelete", "rDelete", "mDelete"})
        QVERIFY2(!button(w, name)->isEnabled(), name);
    for (const char *name : {"gAdd", "rAdd", "mAdd"})
        QVERIFY2(button(w, name)->isEnabled(), name);
    QCOMPARE(QString::fromStdString(program.list().listHeading()), QString("Corvelantine"));
    QVERIFY(!program.list().dataChanged());
    QVERIFY(messages.asked().isEmpty());
    w->close();
}

void TestMainWindow::layoutInTwips()
{
    GuestList list;
    EditState edit;
    WFORM w(list, edit);
    struct Expected {
        const char *name;
        QRect twips;
    };
    const Expected controls[] = {
        {"Label1", {120, 120, 7335, 255}},   {"glist", {120, 360, 7335, 2940}},  {"gAdd", {120, 3285, 3855, 375}},
        {"gDelete", {3960, 3285, 3495, 375}}, {"rlist", {120, 3960, 3855, 2220}}, {"rAdd", {120, 6150, 1935, 375}},
        {"rDelete", {2040, 6150, 1935, 375}}, {"mlist", {4200, 4320, 3135, 1860}}, {"mAdd", {4200, 6180, 1575, 345}},
        {"mDelete", {5760, 6180, 1575, 345}}, {"Frame2", {7800, 240, 1335, 6255}},
    };
    for (const Expected &e : controls) {
        auto *widget = w.contentFrame()->findChild<QWidget *>(QString::fromLatin1(e.name));
        QVERIFY2(widget, e.name);
        QCOMPARE(widget->geometry(), twipsRect(e.twips.x(), e.twips.y(), e.twips.width(), e.twips.height()));
    }
    auto *label1 = w.findChild<QLabel *>("Label1");
    QCOMPARE(label1->text(), QString("Guest Name") + QString(50, ' ') + "Meal" + QString(38, ' ') + "Table");
    QCOMPARE(w.contentFrame()->size(), twipsRect(0, 0, 9255, 6615).size());
    QVERIFY(QFontInfo(w.guestView()->font()).fixedPitch());
    QVERIFY(!w.guestView()->font().bold());
    // Rows as tall as the drag rule takes them.
    list.addGuest("Ann", -1, 0);
    QCOMPARE(w.guestView()->sizeHintForRow(0), twipsToPixels(177));
}

void TestMainWindow::totalsFollowTheModel()
{
    GuestList list;
    EditState edit;
    WFORM w(list, edit);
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
    QCOMPARE(w.guestView()->model()->index(0, 0).data().toString(),
             QString("Ann").leftJustified(33) + QString("Fish").leftJustified(23) + " 7");
    list.resetList();
    QCOMPARE(totalsText(&w, "totgest"), QString("   0"));
    QCOMPARE(w.guestView()->model()->rowCount(), 0);
}

void TestMainWindow::buttonRulesAtCapacity()
{
    GuestList list;
    EditState edit;
    WFORM w(list, edit);
    for (int i = 0; i < 99; ++i)
        list.addReserve("Name" + std::to_string(i));
    QVERIFY(button(&w, "rAdd")->isEnabled());
    list.addReserve("Last");
    QVERIFY(!button(&w, "rAdd")->isEnabled());
    QVERIFY(button(&w, "rDelete")->isEnabled());
    list.removeReserve(0);
    QVERIFY(button(&w, "rAdd")->isEnabled());
    for (int i = 0; i < 9; ++i)
        list.addMeal("Meal" + std::to_string(i), 0);
    QVERIFY(button(&w, "mAdd")->isEnabled());
    list.addMeal("Last", 0);
    QVERIFY(!button(&w, "mAdd")->isEnabled());
    list.resetList();
    QVERIFY(button(&w, "rAdd")->isEnabled());
    QVERIFY(button(&w, "mAdd")->isEnabled());
    QVERIFY(!button(&w, "rDelete")->isEnabled());
}

void TestMainWindow::frameRecentresOnResize()
{
    GuestList list;
    EditState edit;
    WFORM w(list, edit);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto centred = [&w] {
        const QWidget *client = w.centralWidget();
        const QFrame *f = w.contentFrame();
        return f->pos()
               == QPoint(client->width() / 2 - f->width() / 2, client->height() / 2 - f->height() / 2);
    };
    QVERIFY(centred());
    w.resize(1000, 800);
    QTRY_VERIFY(w.centralWidget()->width() >= 1000 - 2);
    QVERIFY(centred());
    QVERIFY(w.contentFrame()->x() > 100);
    w.showMaximized();
    QTRY_VERIFY(centred());
    w.showNormal();
    QTRY_VERIFY(centred());
}

void TestMainWindow::menusAndMnemonics_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("File") << "&File"
                          << QStringList{"mnuNew:&New",       "mnuOpen:&Open", "mnuSave:&Save", "mnuFind:&Find",
                                         "mnuReport:&Report", "mnusep1:",      "mnuExit:&Quit"};
    QTest::newRow("Help") << "&Help" << QStringList{"mnuGetHelp:&Help", "mnuAbout:&About"};
}

void TestMainWindow::menusAndMnemonics()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, items);
    GuestList list;
    EditState edit;
    WFORM w(list, edit);
    QMenu *found = nullptr;
    for (QAction *a : w.menuBar()->actions()) {
        if (a->text() == menu)
            found = a->menu();
    }
    QVERIFY(found);
    const QList<QAction *> actions = found->actions();
    QCOMPARE(actions.size(), items.size());
    for (int i = 0; i < items.size(); ++i) {
        const QStringList parts = items[i].split(':');
        QCOMPARE(actions[i]->objectName(), parts[0]);
        QCOMPARE(actions[i]->text(), parts[1]);
        QVERIFY(actions[i]->shortcut().isEmpty());
    }
}

void TestMainWindow::secondCopyIsRefused()
{
    const QString lockPath = SingleInstance::defaultLockPath();
    QProcess first;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(CORV_BINARY_DIR "/corvelantine"));
    QVERIFY(first.waitForStarted());
    // Wait until the first copy holds the lock.
    auto firstHoldsLock = [&] {
        qint64 pid = 0;
        QString host, app;
        QLockFile probe(lockPath);
        return probe.getLockInfo(&pid, &host, &app) && pid == first.processId();
    };
    QTRY_VERIFY_WITH_TIMEOUT(firstHoldsLock(), 20000);

    ScriptedMessages messages;
    Program second;
    QVERIFY(!second.start());
    QVERIFY(!second.mainWindow());
    QCOMPARE(messages.asked().size(), 1);
    QCOMPARE(messages.asked()[0].text, QString("Corvelantine Is Already Running"));
    QCOMPARE(messages.asked()[0].buttons, MsgButtons::Ok);

    QTest::qWait(200);
    QCOMPARE(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished();
}

void TestMainWindow::staleLockDoesNotBlock()
{
    // A copy that was killed leaves its lock file behind.
    QProcess crashed;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    crashed.setProcessEnvironment(env);
    crashed.start(QStringLiteral(CORV_BINARY_DIR "/corvelantine"));
    QVERIFY(crashed.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(SingleInstance::defaultLockPath()), 20000);
    QTest::qWait(300);
    crashed.kill();
    crashed.waitForFinished();
    QVERIFY(QFile::exists(SingleInstance::defaultLockPath()));

    ScriptedMessages messages;
    Program next;
    closeAboutBoxWhenShown();
    QVERIFY(next.start());
    QVERIFY(messages.asked().isEmpty());
    next.mainWindow()->close();
}

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
