/*
 * Drives the help key against real widgets and checks what the user then sees. Before each test,
 * init registers a small page from a temporary folder and installs the key on the application,
 * with scripted message boxes that record what was asked. A test presses F1 or posts it, takes a
 * Shown snapshot and compares. cleanup closes the viewer and waits until no top-level window is
 * left, so a test must keep its windows in local scope. The later tests search the shipped help
 * file for words the user meets in dialogs, messages and menus.
 */
#include "support/GuardedFifo.h"
#include "support/ModalAnswer.h"
#include "support/ScriptedMessages.h"
#include "ui/about/Help.h"
#include "ui/about/HelpViewer.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <memory>

using namespace corv;
using corv::test::ScriptedMessages;

namespace {

const QString kSourceHelp = QStringLiteral(CORV_TEST_DATA "/../../resources/corvelantine.hlp");

// What the user sees after pressing a key: which file, which page, and whether
// the viewer can take input (on top of any modal dialog).
struct Shown {
    bool open = false;
    QString path;
    QString text;
    bool onTop = false;
    bool modal = false;
};

// The snapshot is copied out of the viewer, so it can still be compared after the viewer is
// closed. A viewer that exists but is hidden counts as not open.
Shown whatIsShown(const Help &help)
{
    Shown s;
    HelpViewer *v = help.viewer();
    s.open = v && v->isVisible();
    if (!s.open)
        return s;
    s.path = v->path();
    s.text = v->browser()->toPlainText();
    QWidget *modal = QApplication::activeModalWidget();
    // With no modal dialog there is nothing to block the viewer. With one, the viewer takes input
    // only if it is itself the active modal widget.
    s.onTop = !modal || modal == v;
    s.modal = v->windowModality() != Qt::NonModal;
    return s;
}

void pressF1(QWidget *target)
{
    QTest::keyClick(target, Qt::Key_F1);
}

// What Help > Help does; the posted key is delivered before this returns.
void injectF1(QWidget *fallback)
{
    postHelpKey(fallback);
    QCoreApplication::sendPostedEvents();
}

// Waits with the event loop running until Help no longer reports a viewer, as the viewer may
// outlive close for a moment. Works with no viewer too, which cleanup relies on after tests that
// closed it themselves.
void closeViewer(const Help &help)
{
    if (HelpViewer *v = help.viewer())
        v->close();
    QTRY_VERIFY(!help.viewer());
}

// A window with a text box that has the focus.
struct PlainWindow {
    // Declared before edit, because the constructor hands its address to the text box as parent;
    // the window then owns the box.
    QWidget window;
    QLineEdit *edit;
    PlainWindow() : edit(new QLineEdit(&window))
    {
        window.setObjectName(QStringLiteral("PlainWindow"));
        (new QVBoxLayout(&window))->addWidget(edit);
        window.show();
        // The window has to be active first: QApplication::focusWidget reports the text box only
        // in the active window.
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("the window did not become active");
        edit->setFocus();
    }
};

} // namespace

// Qt runs init and cleanup around each test and each data row. services_ comes first among the
// members, so it is destroyed last and outlives the messages and the Help built on it.
class TestHelp : public QObject {
    Q_OBJECT
    corv::Services services_;
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void f1AndInjectedF1ShowTheSamePage();
    void insideAModalDialog_data();
    void insideAModalDialog();
    void viewerRevertsToAnOrdinaryWindow();
    void f1WhileReadingKeepsThePlace();
    void cannotOpen_data();
    void cannotOpen();
    void installingTwiceStillOpensOnce();
    void registeredPathIsCleaned();
    void realHelpFile();
    void helpQuotesTheEntryDialogsTexts();
    void helpQuotesTheSeatingTexts();
    void helpQuotesTheImportTexts();
    void helpQuotesTheEditMenuTexts();
    void helpFileLiesBesideTheProgram();

private:
    QTemporaryDir dir_;
    QString helpFile_;
    std::unique_ptr<ScriptedMessages> messages_;
    std::unique_ptr<Help> help_;
};

void TestHelp::initTestCase()
{
    QVERIFY(dir_.isValid());
    helpFile_ = dir_.filePath(QStringLiteral("corvelantine.hlp"));
    QFile f(helpFile_);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<html><head><title>Test help</title></head><body><h1>Test help page</h1>"
            "<p>Find with wildcards.</p></body></html>");
}

void TestHelp::init()
{
    messages_ = std::make_unique<ScriptedMessages>(services_);
    help_ = std::make_unique<Help>(services_);
    help_->installKey(*qApp);
    help_->setFile(helpFile_);
}

void TestHelp::cleanup()
{
    closeViewer(*help_);
    help_.reset();
    messages_.reset();
    // A window left over here would still be there in the next test, where it could hold the focus
    // or block input.
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestHelp::f1AndInjectedF1ShowTheSamePage()
{
    Shown byKey;
    Shown byMenu;
    {
        PlainWindow w;
        QCOMPARE(QApplication::focusWidget(), w.edit);
        pressF1(w.edit);
        byKey = whatIsShown(*help_);
        closeViewer(*help_);

        // Closing the viewer need not give the focus back, so the window is activated again; the
        // posted key then starts from the same state as the pressed one.
        w.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        QCOMPARE(QApplication::focusWidget(), w.edit);
        injectF1(&w.window);
        byMenu = whatIsShown(*help_);
        QCOMPARE(w.edit->text(), QString()); // the key went to help, not into the text box
    }
    QVERIFY(byKey.open);
    QCOMPARE(byKey.path, helpFile_);
    QVERIFY(byKey.text.contains(QStringLiteral("Test help page")));
    QVERIFY(!byKey.modal);
    // This also proves the second viewer was open: a closed snapshot has an empty path, while
    // byKey.path is already known to be helpFile_.
    QCOMPARE(byMenu.path, byKey.path);
    QCOMPARE(byMenu.text, byKey.text);
    QCOMPARE(byMenu.modal, byKey.modal);
    QVERIFY(messages_->asked().isEmpty());
}

void TestHelp::insideAModalDialog_data()
{
    QTest::addColumn<bool>("injected");
    QTest::addColumn<bool>("viewerAlreadyOpen");
    QTest::newRow("F1") << false << false;
    QTest::newRow("injected F1") << true << false;
    QTest::newRow("F1, viewer already open behind") << false << true;
    QTest::newRow("injected F1, viewer already open behind") << true << true;
}

void TestHelp::insideAModalDialog()
{
    QFETCH(bool, injected);
    QFETCH(bool, viewerAlreadyOpen);
    PlainWindow main;
    if (viewerAlreadyOpen) {
        pressF1(main.edit);
        QVERIFY(whatIsShown(*help_).open);
    }

    QDialog dialog(&main.window);
    auto *edit = new QLineEdit(&dialog);
    Shown shown;
    bool focusInDialog = false;
    bool dialogStillOpen = false;
    // Set up before exec, which blocks until the dialog closes. Results go into captured locals
    // and are checked afterwards: a QVERIFY failing in here would return from the lambda before
    // accept, and exec would go on waiting.
    test::whenModal<QDialog>([&](QDialog *d) {
        d->activateWindow();
        edit->setFocus();
        focusInDialog = QTest::qWaitFor([edit] { return QApplication::focusWidget() == edit; });
        if (injected)
            injectF1(d);
        else
            pressF1(edit);
        shown = whatIsShown(*help_);
        if (HelpViewer *v = help_->viewer())
            v->close();
        // The viewer must be gone first; only then does the dialog's visibility show that closing
        // help left it open. A timeout gives false.
        dialogStillOpen = QTest::qWaitFor([this] { return !help_->viewer(); }) && d->isVisible();
        d->accept();
    });
    dialog.exec();

    QVERIFY(focusInDialog);
    QVERIFY(shown.open);
    QCOMPARE(shown.path, helpFile_);
    QVERIFY(shown.text.contains(QStringLiteral("Test help page")));
    // A viewer behind the dialog would take no input: it must be the one on top.
    QVERIFY(shown.onTop);
    QVERIFY(shown.modal);
    QVERIFY(dialogStillOpen);
}

void TestHelp::viewerRevertsToAnOrdinaryWindow()
{
    PlainWindow main;
    QDialog dialog(&main.window);
    test::whenModal<QDialog>([](QDialog *d) {
        pressF1(d);
        d->accept(); // the dialog closes while help is still open
    });
    dialog.exec();
    QVERIFY(whatIsShown(*help_).open);
    closeViewer(*help_);

    // Opened again from the main window, it does not block the main window.
    main.edit->setFocus();
    pressF1(main.edit);
    const Shown s = whatIsShown(*help_);
    QVERIFY(s.open);
    QVERIFY(!s.modal);
}

void TestHelp::f1WhileReadingKeepsThePlace()
{
    // The small test page would fit the window without scrolling, so the long one is used.
    help_->setFile(kSourceHelp);
    PlainWindow w;
    pressF1(w.edit);
    HelpViewer *viewer = help_->viewer();
    QVERIFY(viewer);
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    QScrollBar *bar = viewer->browser()->verticalScrollBar();
    // Half of a range above 100 is at least 50, well away from 0, so a viewer that reloads and
    // jumps to the top is noticed.
    QVERIFY(bar->maximum() > 100);
    bar->setValue(bar->maximum() / 2);
    const int place = bar->value();

    pressF1(viewer->browser());
    QCOMPARE(help_->viewer(), viewer);
    QCOMPARE(bar->value(), place);
}

void TestHelp::cannotOpen_data()
{
    QTest::addColumn<QString>("path");
    // Text the message has to contain: the full path, or just the file's usual name when no path
    // was registered.
    QTest::addColumn<QString>("named");
    const QString missing = dir_.filePath(QStringLiteral("nowhere/corvelantine.hlp"));
    QTest::newRow("missing file") << missing << missing;
    QTest::newRow("a folder") << dir_.path() << dir_.path();
    const QString fifo = dir_.filePath(QStringLiteral("pipe.hlp"));
    QTest::newRow("a FIFO") << fifo << fifo;
    QTest::newRow("nothing registered") << QString() << QStringLiteral("corvelantine.hlp");
}

void TestHelp::cannotOpen()
{
    QFETCH(QString, path);
    QFETCH(QString, named);
    std::unique_ptr<corv::test::GuardedFifo> fifo;
    if (path.endsWith(QStringLiteral("pipe.hlp"))) {
        fifo = std::make_unique<corv::test::GuardedFifo>(path);
        QVERIFY(fifo->made());
    }
    help_->setFile(path);
    PlainWindow w;
    pressF1(w.edit);
    // Opening a FIFO for reading can block until a writer appears, which would freeze the program,
    // so help has to turn it down without opening it.
    if (fifo)
        QVERIFY2(!fifo->readerSeen(), "the FIFO was opened to be read");

    QCOMPARE(messages_->asked().size(), 1);
    const auto &asked = messages_->asked().first();
    QVERIFY2(asked.text.contains(named), qPrintable(asked.text));
    QCOMPARE(asked.title, QStringLiteral("Help"));
    QCOMPARE(asked.buttons, MsgButtons::Ok);
    QVERIFY(!help_->viewer());
    // Nothing else is affected: the window still takes typing.
    QTest::keyClicks(w.edit, QStringLiteral("abc"));
    QCOMPARE(w.edit->text(), QStringLiteral("abc"));

    // Once the file is there, F1 works.
    help_->setFile(helpFile_);
    pressF1(w.edit);
    QVERIFY(whatIsShown(*help_).open);
    QCOMPARE(messages_->asked().size(), 1);
}

// init has installed the key once already. A missing file makes openings countable, since each
// attempt shows one message: a key handled twice would leave 2 in the list instead of 1.
void TestHelp::installingTwiceStillOpensOnce()
{
    help_->installKey(*qApp);
    help_->setFile(dir_.filePath(QStringLiteral("missing.hlp")));
    PlainWindow w;
    pressF1(w.edit);
    QCOMPARE(messages_->asked().size(), 1);
}

void TestHelp::registeredPathIsCleaned()
{
    // The program's folder may already end in a separator (the root folder).
    help_->setFile(QStringLiteral("/") + QStringLiteral("/corvelantine.hlp"));
    // The two parts join to //corvelantine.hlp, and the doubled separator is folded into one.
    // Nothing is opened here, so the file need not exist.
    QCOMPARE(help_->file(), QStringLiteral("/corvelantine.hlp"));
    help_->setFile(QStringLiteral("/opt/corvelantine/bin/corvelantine.hlp"));
    QCOMPARE(help_->file(), QStringLiteral("/opt/corvelantine/bin/corvelantine.hlp"));
}

void TestHelp::realHelpFile()
{
    QVERIFY(QFile::exists(kSourceHelp));
    help_->setFile(kSourceHelp);
    PlainWindow w;
    pressF1(w.edit);
    QVERIFY(whatIsShown(*help_).open);
    QTextBrowser *browser = help_->viewer()->browser();
    QCOMPARE(browser->documentTitle(), QStringLiteral("Corvelantine v2.0 Help"));

    // Every link inside the page leads to an anchor that exists.
    QSet<QString> anchors;
    QStringList links;
    // Anchor names and links are kept in the character formats, so the walk goes through each
    // fragment of each block. A fragment can carry both a name and a link.
    for (QTextBlock b = browser->document()->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            for (const QString &name : f.anchorNames())
                anchors.insert(name);
            if (f.isAnchor() && !f.anchorHref().isEmpty())
                links.append(f.anchorHref());
        }
    }
    // Keeps the loop below from passing on a page whose links were not found at all.
    QVERIFY(links.size() >= 10);
    for (const QString &link : links) {
        // A link to anywhere outside the page fails; for the rest the # is dropped, so #name needs
        // an anchor called name.
        QVERIFY2(link.startsWith(QLatin1Char('#')), qPrintable(link));
        QVERIFY2(anchors.contains(link.mid(1)), qPrintable(link));
    }

    // The seven reports, under the names the Report Format dialog gives them.
    const QString text = browser->toPlainText();
    for (const char *report : {"Guest List", "Guest not assigned to a table", "Guest not assigned a meal",
                               "Reserve List", "Table List ---", "Meal List  ---", "Summary"})
        QVERIFY2(text.contains(QString::fromLatin1(report)), report);
}

void TestHelp::helpQuotesTheEntryDialogsTexts()
{
    // A user looking up a message or a hint of the entry dialog finds it word for word.
    HelpViewer viewer;
    QString reason;
    QVERIFY2(viewer.load(kSourceHelp, &reason), qPrintable(reason));
    const QString text = viewer.browser()->toPlainText();
    for (const char *shown :
         {"Entry ADDED Successfully", "Name = 3 to 30 characters long", "Meal = 3 to 20 characters long",
          "Meal = Blank or meal from List", "Table = Blank or 1 to 99", "ERROR", "Name Must Be 3 To 30 Characters",
          "Meal Must Be 3 To 20 Characters", "Table # Must Be Blank or = 1 To 99",
          "Selected Table is FULL, The Limit is 50 guests", "Name Is Allready In The Reserve List",
          "Name Is Allready In The guest List", "Meal Is Allready In The Meal List",
          "The guest List is FULL, The Limit is 32767 guests", "Selected Meal is FULL, The Limit is 9999 guests"})
        QVERIFY2(text.contains(QString::fromLatin1(shown)), shown);
}

void TestHelp::helpQuotesTheSeatingTexts()
{
    HelpViewer viewer;
    QString reason;
    QVERIFY2(viewer.load(kSourceHelp, &reason), qPrintable(reason));
    // simplified folds line breaks and runs of blanks into single spaces, so a phrase is found
    // even where a break splits it.
    const QString text = viewer.browser()->toPlainText().simplified();
    // The arrow and the ellipsis take several bytes in UTF-8, so these are decoded with fromUtf8;
    // fromLatin1 would make a character of each byte.
    for (const char *shown : {"Seating \u25B8 Seat Guests Without a Table\u2026", "Seats a table", "From table",
                              "To table", "What will be done:", "Left without a table:",
                              "Every guest already has a table.", "The first table must not be higher than the last.",
                              "Free Seat", "Seat a name from the reserve list there, with the meal",
                              "Seat a Reserve Name at Table 7\u2026", "Place Cards", "Table Cards", "Kitchen Sheet"})
        QVERIFY2(text.contains(QString::fromUtf8(shown)), shown);
}

void TestHelp::helpQuotesTheImportTexts()
{
    HelpViewer viewer;
    QString reason;
    QVERIFY2(viewer.load(kSourceHelp, &reason), qPrintable(reason));
    const QString text = viewer.browser()->toPlainText().simplified();
    // These are copies, not taken from the program's sources: when a message or a limit changes,
    // the list has to follow together with the help file.
    for (const char *shown :
         {"File \u25B8 Import Guests\u2026", "File \u25B8 Export Lists\u2026", "Save as PDF\u2026",
          "The Reserve List is FULL, The Limit is 100 names",
          "Meal Is Not In The Meal List, And The Meal List is FULL (10 meals)",
          "List Must Be Blank, Guest, Reserve or Meal", "A reserve name has no meal or table: they were left out",
          "Name taken as", "Meal taken as", "Cannot Import", "The file is not a text file.", "The file is empty.",
          "Save Refused Rows\u2026", "First row is a header", "Which list"})
        QVERIFY2(text.contains(QString::fromUtf8(shown)), shown);
}

void TestHelp::helpQuotesTheEditMenuTexts()
{
    HelpViewer viewer;
    QString reason;
    QVERIFY2(viewer.load(kSourceHelp, &reason), qPrintable(reason));
    const QString text = viewer.browser()->toPlainText().simplified();
    // Undo and redo entries are quoted with sample names, such as Smith or Brown / Jones, so the
    // help page has to keep those very examples.
    for (const char *shown : {"Edit \u25B8 Undo", "Edit \u25B8 Redo", "Ctrl+Z", "Ctrl+Y", "Ctrl+Shift+Z",
                              "Undo Add Guest Smith", "Redo Switch Brown / Jones", "Change Reserve Name", "Rename Meal",
                              "Move name to Reserve List", "Give meal to guest", "Change Heading", "Import n Guests"})
        QVERIFY2(text.contains(QString::fromUtf8(shown)), shown);
}

void TestHelp::helpFileLiesBesideTheProgram()
{
    // The build copies the help file next to the program, where F1 looks for it.
    QFile built(QStringLiteral(CORV_BINARY_DIR "/corvelantine.hlp"));
    QVERIFY2(built.open(QIODevice::ReadOnly), "build the corvelantine target: it copies the help file");
    QFile source(kSourceHelp);
    QVERIFY(source.open(QIODevice::ReadOnly));
    QCOMPARE(built.readAll(), source.readAll());
}

// Makes a QApplication, which the widgets and the key installed on qApp need.
QTEST_MAIN(TestHelp)
#include "test_help.moc"
