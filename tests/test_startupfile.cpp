// The program as a user starts it with a file: from the command line, handed
// over by a second start, or picked from the recent lists in the File menu.
#include "app/Program.h"
#include "listfile/RecentLists.h"
#include "support/ModalAnswer.h"
#include "support/ScriptedFileDialog.h"
#include "support/ScriptedMessages.h"
#include "ui/main/WFORM.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace corv;
using corv::test::ScriptedFileDialog;
using corv::test::ScriptedMessages;

namespace {

// The tests below rely on what these two files hold: the small list shows 3 guests, the mixed one
// 6 guests and 5 reserve names.
const QString kSmall = QStringLiteral(CORV_TEST_DATA "/listfile/small.LST");
const QString kMixed = QStringLiteral(CORV_TEST_DATA "/listfile/mixed.LST");

// Reads the label and not the list, so a list that was loaded but not displayed is noticed. The
// number comes padded, as in "   3".
QString guestsShown(WFORM *w)
{
    return w->findChild<QLabel *>(QStringLiteral("totgest"))->text();
}

// The counterpart for the reserve names, padded in the same way.
QString reservesShown(WFORM *w)
{
    return w->findChild<QLabel *>(QStringLiteral("totres"))->text();
}

// The File menu's item captions in order, separators as "-".
QStringList fileMenu(WFORM *w)
{
    // Captions are kept as the menu holds them, ampersands included, which is what recentItems()
    // goes by.
    QStringList items;
    for (QAction *a : w->findChild<QMenu *>(QStringLiteral("mnuFile"))->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return items;
}

// The recent items of the File menu, and that they follow Save and a separator.
QStringList recentItems(WFORM *w)
{
    const QStringList items = fileMenu(w);
    QStringList recent;
    for (const QString &item : items)
        if (item.size() > 1 && item.at(0) == QLatin1Char('&') && item.at(1).isDigit())
            recent << item;
    if (!recent.isEmpty()) {
        const qsizetype save = items.indexOf(QStringLiteral("&Save"));
        // value() gives an empty string past the end, so a short menu is no problem. A misplaced
        // group comes back as one line with the whole menu in it, so the comparison in the test
        // fails and prints what was there.
        if (items.value(save + 1) != QStringLiteral("-") || items.value(save + 2) != recent.first())
            return {QStringLiteral("not after Save: ") + items.join(QLatin1Char('|'))};
    }
    return recent;
}

// Swallows every paint of the main window, as when it starts minimised.
class PaintBlocker : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Returning true stops the event. The filter sits on the application and sees the events
        // of all objects, but the cast lets only paints of a WFORM be held back; the widgets
        // inside it still get theirs.
        return event->type() == QEvent::Paint && qobject_cast<WFORM *>(watched);
    }
};

// Ends a program without the unsaved-changes question.
void closeQuietly(Program &program)
{
    // Must come before close(), which otherwise asks about saving and would need a scripted
    // answer.
    program.list().setDataChanged(false);
    program.mainWindow()->close();
}

bool copyTo(const QString &from, const QString &to)
{
    // QFile::copy() does not overwrite, so an older file has to go first. The copy also takes over
    // the permissions of its source, so they are set anew to keep the copy writable when the test
    // data is read-only.
    QFile::remove(to);
    return QFile::copy(from, to) && QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

// Every run gets fresh folders from init() and builds its own Program. Several tests also start
// the real program as a second process, which inherits the same environment and so meets the copy
// running in the test.
class TestStartupFile : public QObject {
    Q_OBJECT
    corv::Services services_;
private slots:
    void init();
    void cleanup();
    void fileOnTheCommandLine_data();
    void fileOnTheCommandLine();
    void secondStartHandsItsFileOver_data();
    void secondStartHandsItsFileOver();
    void handedFileWaitsForTheOpenDialog();
    void fileHandedOverWhileTheAboutBoxIsUp_data();
    void fileHandedOverWhileTheAboutBoxIsUp();
    void recentListsInTheFileMenu();
    void recentListsSurviveADamagedSettingsFile_data();
    void recentListsSurviveADamagedSettingsFile();
    void longRecentNamesShownCut_data();
    void longRecentNamesShownCut();
    void helpIsFoundBesideTheProgramOrInstalled_data();
    void helpIsFoundBesideTheProgramOrInstalled();

private:
    // Owns the folder everything of one run lives in. Replacing it deletes the former folder with
    // all its contents.
    std::unique_ptr<QTemporaryDir> dir_;
    QString files_;
    QList<bool> aboutClosedBeforeMessage_;
};

// Runs before each data row. The environment has to be in place before a test builds its Program,
// reads the settings path or starts a second process, since all of these go by it.
void TestStartupFile::init()
{
    dir_.reset(new QTemporaryDir);
    QVERIFY(dir_->isValid());
    const QString runtime = dir_->filePath(QStringLiteral("runtime"));
    QVERIFY(QDir().mkpath(runtime));
    // Only the owner may enter, as the XDG rules ask of a runtime folder.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Both copies of the program in a test see this folder, while one the user has running outside
    // uses another and does not get in the way.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    // The recent lists are saved below this folder, so each row starts with none and the user's
    // own settings stay as they are.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_->filePath(QStringLiteral("config"))));
    files_ = dir_->filePath(QStringLiteral("lists"));
    QVERIFY(QDir().mkpath(files_));
}

void TestStartupFile::cleanup()
{
    // Works on a copy of the list, as closing a window may change the set of top-level widgets.
    // This also clears up after a test that stopped early at a failed check.
    const QWidgetList all = QApplication::topLevelWidgets();
    for (QWidget *w : all)
        if (w->isVisible())
            w->close();
}

void TestStartupFile::fileOnTheCommandLine_data()
{
    QTest::addColumn<QString>("fixture"); // empty: no file there
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("guests");
    QTest::newRow("a list") << kSmall << "Smith wedding.LST"
                            << ""
                            << "   3";
    QTest::newRow("missing") << ""
                             << "gone.LST"
                             << "Cannot Open  'gone.LST'\n No such file or directory"
                             << "   0";
    // The source text of this very test serves as a file that exists and can be read but is not a
    // list.
    QTest::newRow("not a list") << QString(CORV_TEST_DATA "/../test_startupfile.cpp") << "notes.LST"
                                << "Cannot Open  'notes.LST'\n File Format Is Invalid"
                                << "   0";
}

void TestStartupFile::fileOnTheCommandLine()
{
    QFETCH(QString, fixture);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(QString, guests);
    const QString path = files_ + QLatin1Char('/') + name;
    // Without a fixture nothing is copied, so the path leads to no file and the open error is
    // expected.
    if (!fixture.isEmpty())
        QVERIFY(copyTo(fixture, path));

    ScriptedMessages messages(services_);
    ScriptedFileDialog dialog(services_);
    bool aboutSeen = false;
    // Arranged before start(), which waits for the About box. At that moment no message may have
    // been asked yet, which proves that an error about the file comes after the box.
    corv::test::whenModal<QDialog>([&](QDialog *d) {
        // The list is opened only after the About box.
        aboutSeen = messages.asked().isEmpty() && d->isVisible();
        d->accept();
    });
    Program program(services_);
    // A relative name is taken from the folder the program was started in.
    const QString before = QDir::currentPath();
    // The folder is changed only around start() and put back before the checks, so a failed check
    // cannot leave the other tests in the wrong folder.
    QDir::setCurrent(files_);
    const bool started = program.start(name);
    QDir::setCurrent(before);
    QVERIFY(started);
    QVERIFY(aboutSeen);
    WFORM *w = program.mainWindow();
    QVERIFY(w->isVisible());
    QCOMPARE(guestsShown(w), guests);
    if (message.isEmpty()) {
        QVERIFY(messages.asked().isEmpty());
        // Reading a list from a file does not count as changing it.
        QVERIFY(!program.list().dataChanged());
        QCOMPARE(recentItems(w), QStringList{"&1 " + name});
    } else {
        QCOMPARE(messages.asked().size(), 1);
        QCOMPARE(messages.asked()[0].text, message);
        QCOMPARE(messages.asked()[0].title, QString("ERROR"));
        // A file that could not be opened is not remembered.
        QCOMPARE(recentItems(w), QStringList{});
    }
    // Save offers the file named at start-up, as if it had been chosen in the dialog.
    program.list().addReserve("Late Name");
    w->findChild<QAction *>(QStringLiteral("mnuSave"))->trigger();
    QCOMPARE(dialog.requests().size(), 1);
    QCOMPARE(dialog.requests()[0].initialName, path);
    closeQuietly(program);
}

void TestStartupFile::secondStartHandsItsFileOver_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<MsgAnswer>("answer");
    QTest::addColumn<QString>("guests");
    // With nothing changed no question comes up, so this answer is not used. The guest count tells
    // the outcome: 6 is the list handed over, 1 the guest already there.
    QTest::newRow("nothing changed") << false << MsgAnswer::Ok << "   6";
    QTest::newRow("changed, no save") << true << MsgAnswer::No << "   6";
    QTest::newRow("changed, cancel") << true << MsgAnswer::Cancel << "   1";
    QTest::newRow("changed, Yes, save cancelled") << true << MsgAnswer::Yes << "   1";
}

void TestStartupFile::secondStartHandsItsFileOver()
{
    QFETCH(bool, changed);
    QFETCH(MsgAnswer, answer);
    QFETCH(QString, guests);
    const QString path = files_ + QStringLiteral("/handed over.LST");
    QVERIFY(copyTo(kMixed, path));

    ScriptedMessages messages(services_);
    ScriptedFileDialog dialog(services_); // cancels the save dialog
    corv::test::whenModal<QDialog>([](QDialog *d) { d->accept(); });
    Program program(services_);
    QVERIFY(program.start());
    WFORM *w = program.mainWindow();
    program.list().addGuest("Mine Only", -1, 0);
    // Adding the guest has marked the list as changed, so the flag is set to what the row wants
    // only after that.
    program.list().setDataChanged(changed);
    messages.script({answer});

    // The real program, started a second time with a relative file name.
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The second process needs no display this way, and its window, if it had one, would not be
    // seen.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    second.setProcessEnvironment(env);
    second.setWorkingDirectory(files_);
    // Set up before the process starts, so its end cannot be missed. Waiting on the spy also keeps
    // the event loop of this process running, which lets the first copy take the file over; a
    // blocking wait would hold it up.
    QSignalSpy finished(&second, &QProcess::finished);
    // The name is relative to the working folder of the second process and not to that of the
    // test, so it has to be resolved before the first copy can open it.
    second.start(QStringLiteral(CORV_BINARY_DIR "/corvelantine"), {QStringLiteral("handed over.LST")});
    QVERIFY(finished.wait(30000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(second.readAllStandardError(), QByteArray());

    // Yes leads to the save dialog, which is cancelled here, and that must keep the old list just
    // as Cancel does.
    if (answer == MsgAnswer::Yes)
        QTRY_COMPARE(dialog.kinds(), QStringList{"Save"});
    // The list may open only after the second process has ended, so the label is polled for a
    // while and not read once.
    QTRY_COMPARE(guestsShown(w), guests);
    if (changed) {
        QCOMPARE(messages.asked().size(), 1);
        QCOMPARE(messages.asked()[0].text, QString("Data Has Changed, Save Before Opening New File"));
        QCOMPARE(messages.asked()[0].title, QString("EXIT"));
        QCOMPARE(messages.asked()[0].buttons, MsgButtons::YesNoCancel);
    } else {
        QVERIFY(messages.asked().isEmpty());
    }
    if (guests == QStringLiteral("   6")) {
        QCOMPARE(reservesShown(w), QString("   5"));
        QVERIFY(!program.list().dataChanged());
    } else {
        // The user's unsaved guest is still there, and still marked as unsaved.
        QVERIFY(program.list().dataChanged());
    }
    closeQuietly(program);
}

void TestStartupFile::handedFileWaitsForTheOpenDialog()
{
    // A file handed over while the user is in a dialog opens once it is closed,
    // not behind it.
    const QString path = files_ + QStringLiteral("/later.LST");
    QVERIFY(copyTo(kSmall, path));
    ScriptedMessages messages(services_);
    ScriptedFileDialog dialog(services_);
    corv::test::whenModal<QDialog>([](QDialog *d) { d->accept(); });
    Program program(services_);
    QVERIFY(program.start());
    WFORM *w = program.mainWindow();

    // Stands for any dialog the user may have open. It belongs to the main window and blocks it
    // once exec() runs.
    QDialog userDialog(w);
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    second.setProcessEnvironment(env);
    QSignalSpy finished(&second, &QProcess::finished);
    bool stillEmptyWhileOpen = false;
    QObject::connect(&second, &QProcess::finished, &userDialog, [&] {
        // Give the running copy every chance to act wrongly before the dialog closes.
        QCoreApplication::processEvents();
        // Noted here and checked after exec(), because a failed check inside this function would
        // leave it before accept() and the dialog would stay open.
        stillEmptyWhileOpen = guestsShown(w) == QStringLiteral("   0");
        userDialog.accept();
    });
    second.start(QStringLiteral(CORV_BINARY_DIR "/corvelantine"), {path});
    // This loop drives everything meanwhile: the end of the second process, the hand-over and the
    // function above that closes the dialog.
    userDialog.exec();
    QCOMPARE(finished.size(), 1);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(stillEmptyWhileOpen);
    // Closing the dialog only clears the way; the file opens when the event loop runs again, which
    // this check sees to.
    QTRY_COMPARE(guestsShown(w), QString("   3"));
    QVERIFY(messages.asked().isEmpty());
    closeQuietly(program);
}

void TestStartupFile::fileHandedOverWhileTheAboutBoxIsUp_data()
{
    QTest::addColumn<bool>("mainWindowPainted");
    QTest::newRow("main window painted") << true;
    QTest::newRow("main window never painted") << false;
}

void TestStartupFile::fileHandedOverWhileTheAboutBoxIsUp()
{
    // The second start finishes while the first still shows its start-up About
    // box: the first copy takes the file then and opens it once the box is closed,
    // also when its main window is never drawn (minimised, hidden).
    QFETCH(bool, mainWindowPainted);
    // The filter goes with this object at the end of the row, so the next row draws its window as
    // usual.
    PaintBlocker blocker;
    if (!mainWindowPainted)
        qApp->installEventFilter(&blocker);
    const QString path = files_ + QStringLiteral("/early.LST");
    QVERIFY(copyTo(kSmall, path));
    ScriptedMessages messages(services_);
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    second.setProcessEnvironment(env);
    bool aboutStillUp = false;
    QString guestsWhileUp;
    Program program(services_);
    // The second process is started from within the About box, so it is certain that the first
    // copy is still in start() at that time.
    corv::test::whenModal<QDialog>([&](QDialog *about) {
        // The box is the context of the connection, which therefore ends with it. Its pointer is
        // captured by value, since the parameter is gone by the time the process finishes.
        QObject::connect(&second, &QProcess::finished, about, [&, about] {
            aboutStillUp = about->isVisible();
            guestsWhileUp = guestsShown(program.mainWindow());
            about->accept();
        });
        second.start(QStringLiteral(CORV_BINARY_DIR "/corvelantine"), {path});
    });
    QVERIFY(program.start());
    // The box is closed only when the second process has finished, so its exit status is final
    // once start() returns.
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(second.readAllStandardError(), QByteArray());
    QVERIFY(aboutStillUp);
    // Taken while the box was up: the hand-over had succeeded, but the list was not opened behind
    // the box.
    QCOMPARE(guestsWhileUp, QString("   0"));
    QTRY_COMPARE(guestsShown(program.mainWindow()), QString("   3"));
    QVERIFY(messages.asked().isEmpty());
    closeQuietly(program);
}

void TestStartupFile::recentListsInTheFileMenu()
{
    // The ampersand is there on purpose. A menu takes a single one as the mark of its shortcut
    // letter, so the caption must show it doubled.
    const QString first = files_ + QStringLiteral("/first & best.LST");
    QVERIFY(copyTo(kSmall, first));
    ScriptedMessages messages(services_);
    ScriptedFileDialog dialog(services_);
    corv::test::whenModal<QDialog>([](QDialog *d) { d->accept(); });
    {
        // The inner block ends this program before the next one is built, so the later part sees
        // only what was saved to the settings.
        Program program(services_);
        QVERIFY(program.start(first));
        WFORM *w = program.mainWindow();
        QCOMPARE(recentItems(w), QStringList{"&1 first && best.LST"});

        // Saving under another name puts it first.
        dialog.script({files_ + QStringLiteral("/second.LST")});
        w->findChild<QAction *>(QStringLiteral("mnuSave"))->trigger();
        QCOMPARE(recentItems(w), (QStringList{"&1 second.LST", "&2 first && best.LST"}));

        // Opening one already listed moves it up, not in twice.
        w->findChild<QAction *>(QStringLiteral("mnuRecent2"))->trigger();
        QVERIFY(messages.asked().isEmpty());
        QCOMPARE(recentItems(w), (QStringList{"&1 first && best.LST", "&2 second.LST"}));

        // Four at most, the oldest falls off.
        for (const char *name : {"/c.LST", "/d.LST", "/e.LST"}) {
            QVERIFY(copyTo(kSmall, files_ + QLatin1String(name)));
            // Keeps Open from asking about unsaved changes, for which no answer is scripted.
            program.list().setDataChanged(false);
            dialog.script({files_ + QLatin1String(name)});
            w->findChild<QAction *>(QStringLiteral("mnuOpen"))->trigger();
        }
        // Three lists have come in above the two already there. That makes five, so second.LST,
        // the one at the bottom, is dropped.
        QCOMPARE(recentItems(w), (QStringList{"&1 e.LST", "&2 d.LST", "&3 c.LST", "&4 first && best.LST"}));
        closeQuietly(program);
    }

    // Kept for the next start; a file gone meanwhile gives the open error and leaves the menu.
    QVERIFY(QFile::remove(files_ + QStringLiteral("/d.LST")));
    // Forgets the messages so far, so the count further down covers the second program alone.
    messages.clear();
    corv::test::whenModal<QDialog>([](QDialog *d) { d->accept(); });
    Program next(services_);
    QVERIFY(next.start());
    WFORM *w = next.mainWindow();
    // d.LST is still listed although its file is gone: starting the program does not remove it,
    // only the attempt to open it does.
    QCOMPARE(recentItems(w), (QStringList{"&1 e.LST", "&2 d.LST", "&3 c.LST", "&4 first && best.LST"}));
    next.list().addReserve("Unsaved Name");
    // The two answers are used in turn: No to saving the changes, then Ok to the open error.
    messages.script({MsgAnswer::No, MsgAnswer::Ok});
    w->findChild<QAction *>(QStringLiteral("mnuRecent2"))->trigger();
    QCOMPARE(messages.asked().size(), 2);
    QCOMPARE(messages.asked()[0].text, QString("Data Has Changed, Save Before Opening New File"));
    QCOMPARE(messages.asked()[1].text, QString("Cannot Open  'd.LST'\n No such file or directory"));
    // The entry is taken out and those below it move up and are numbered anew.
    QCOMPARE(recentItems(w), (QStringList{"&1 e.LST", "&2 c.LST", "&3 first && best.LST"}));
    // The failed opening has not cleared the list in memory, even though the user chose not to
    // save it.
    QCOMPARE(reservesShown(w), QString("   1"));
    closeQuietly(next);
}

void TestStartupFile::recentListsSurviveADamagedSettingsFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("kept");
    // The length is given because the data begins with a zero byte, where a plain string would
    // end.
    QTest::newRow("binary junk") << QByteArray("\x00\xff\xfe[[[\x01=\n==", 11) << QStringList{};
    QTest::newRow("unclosed section") << QByteArray("[RecentLists\nfiles=/a.LST\n") << QStringList{};
    QTest::newRow("a number") << QByteArray("[RecentLists]\nfiles=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n")
                              << QStringList{};
    // The relative name is dropped, and the repeated one is kept once, in its first place.
    QTest::newRow("relative and repeated") << QByteArray("[RecentLists]\nfiles=a.LST, /x/b.LST, /x/b.LST, /x/c.LST\n")
                                           << QStringList{"/x/b.LST", "/x/c.LST"};
    // Of five valid names the first four stay, the same limit as in the menu.
    QTest::newRow("too many") << QByteArray("[RecentLists]\nfiles=/1.LST, /2.LST, /3.LST, /4.LST, /5.LST\n")
                              << QStringList{"/1.LST", "/2.LST", "/3.LST", "/4.LST"};
}

void TestStartupFile::recentListsSurviveADamagedSettingsFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, kept);
    const QString settings = RecentLists::defaultSettingsFile();
    // Checked before anything is written, so the test cannot overwrite settings outside its own
    // folder.
    QVERIFY(settings.startsWith(dir_->path()));
    QVERIFY(QDir().mkpath(QFileInfo(settings).absolutePath()));
    {
        // The block closes the file, so its content is on disk before it is read back.
        QFile f(settings);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(content), content.size());
    }
    QCOMPARE(RecentLists().paths(), kept);

    // The program starts over it and records the next list it opens.
    const QString list = files_ + QStringLiteral("/fresh.LST");
    QVERIFY(copyTo(kSmall, list));
    ScriptedMessages messages(services_);
    corv::test::whenModal<QDialog>([](QDialog *d) { d->accept(); });
    Program program(services_);
    QVERIFY(program.start(list));
    QVERIFY(messages.asked().isEmpty());
    // The new list goes on top of whatever was kept. value() gives an empty string for an empty
    // menu, so the check fails without a crash.
    QCOMPARE(recentItems(program.mainWindow()).value(0), QString("&1 fresh.LST"));
    closeQuietly(program);
    // A new object reads the settings again, which shows that the damaged file was replaced by a
    // usable one.
    QCOMPARE(RecentLists().paths().value(0), list);
}

void TestStartupFile::longRecentNamesShownCut_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tip"); // the status tip and tooltip
    const QString more(u'\u2026');
    QTest::newRow("a short name, whole") << "/x/party.LST"
                                         << "&1 party.LST"
                                         << "/x/party.LST";
    // The longest name a folder holds.
    const QString longest = QString(120, u'a') + QString(131, u'b') + ".LST";
    QTest::newRow("255 characters") << "/x/" + longest << "&1 " + QString(29, u'a') + more + QString(26, u'b') + ".LST"
                                    << "/x/" + longest;
    // Only a damaged or foreign settings file holds such a name.
    const QString huge = QString(1 << 20, u'n') + ".LST";
    QTest::newRow("a megabyte") << "/x/" + huge << "&1 " + QString(29, u'n') + more + QString(26, u'n') + ".LST"
                                << "/x/" + QString(146, u'n') + more + QString(146, u'n') + ".LST";
    // The length is counted before the ampersands are doubled. "A&B" and 26 letters make the 29 in
    // front, 22 letters and "&end.LST" the 30 behind, so the caption itself comes out two longer.
    QTest::newRow("ampersands at both ends") << "/x/A&B" + QString(100, u'c') + "&end.LST"
                                             << "&1 A&&B" + QString(26, u'c') + more + QString(22, u'c') + "&&end.LST"
                                             << "/x/A&B" + QString(100, u'c') + "&end.LST";
    // A character of two UTF-16 units is not split at either end of the cut.
    const QString emoji = QStringLiteral("\U0001F600");
    // Each emoji takes two units. Of the 29 in front, 14 emoji use 28 and the odd unit is given
    // up; of the 30 behind, 12 emoji and "x.LST" use 29.
    QTest::newRow("emoji") << "/x/" + emoji.repeated(100) + "x.LST"
                           << "&1 " + emoji.repeated(14) + more + emoji.repeated(12) + "x.LST"
                           << "/x/" + emoji.repeated(100) + "x.LST";
}

// A long name is cut in the middle in the File menu, both ends kept, so the
// menu stays narrow whatever the settings file holds.
void TestStartupFile::longRecentNamesShownCut()
{
    QFETCH(QString, path);
    QFETCH(QString, caption);
    QFETCH(QString, tip);
    const QString settings = RecentLists::defaultSettingsFile();
    QVERIFY(QDir().mkpath(QFileInfo(settings).absolutePath()));
    {
        QFile f(settings);
        QVERIFY(f.open(QIODevice::WriteOnly));
        const QByteArray content = "[RecentLists]\nfiles=" + path.toUtf8() + "\n";
        QCOMPARE(f.write(content), content.size());
    }
    // The settings give back the full path, however long. The cut is for display only, so the item
    // can still open the right file.
    QCOMPARE(RecentLists().paths(), QStringList{path});

    ScriptedMessages messages(services_);
    corv::test::whenModal<QDialog>([](QDialog *d) { d->accept(); });
    Program program(services_);
    QVERIFY(program.start());
    WFORM *w = program.mainWindow();
    QCOMPARE(recentItems(w), QStringList{caption});
    QAction *item = w->findChild<QAction *>(QStringLiteral("mnuRecent1"));
    // The tips show the path with its folder and with single ampersands, unlike the caption.
    QCOMPARE(item->statusTip(), tip);
    QCOMPARE(item->toolTip(), tip);
    closeQuietly(program);
}

void TestStartupFile::helpIsFoundBesideTheProgramOrInstalled_data()
{
    QTest::addColumn<bool>("beside");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("found");
    QTest::newRow("beside the program") << true << false << "bin/corvelantine.hlp";
    QTest::newRow("installed") << false << true << "share/corvelantine/corvelantine.hlp";
    QTest::newRow("both: beside wins") << true << true << "bin/corvelantine.hlp";
    // With no help file in either place the answer is still a path, the one beside the program,
    // though nothing exists there.
    QTest::newRow("neither: beside, reported on F1") << false << false << "bin/corvelantine.hlp";
}

void TestStartupFile::helpIsFoundBesideTheProgramOrInstalled()
{
    QFETCH(bool, beside);
    QFETCH(bool, installed);
    QFETCH(QString, found);
    const QString prefix = dir_->filePath(QStringLiteral("usr"));
    QVERIFY(QDir().mkpath(prefix + QStringLiteral("/bin")));
    QVERIFY(QDir().mkpath(prefix + QStringLiteral("/share/corvelantine")));
    // Each pair joins a flag of the row with the place its file goes to. Any file will do, since
    // only its presence is looked at, so a list serves as the help file.
    for (const auto &[wanted, where] : {std::pair{beside, QStringLiteral("/bin/corvelantine.hlp")},
                                        std::pair{installed, QStringLiteral("/share/corvelantine/corvelantine.hlp")}})
        if (wanted)
            QVERIFY(copyTo(kSmall, prefix + where));
    // The text of the path is compared, so the installed file must come back as "share/..." right
    // below the prefix and not as a detour through "bin/..".
    QCOMPARE(Program::helpFileFor(prefix + QStringLiteral("/bin")), prefix + QLatin1Char('/') + found);
}

QTEST_MAIN(TestStartupFile)
#include "test_startupfile.moc"
