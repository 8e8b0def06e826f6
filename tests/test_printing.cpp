// The Print command end to end: into a PDF file for most cases, and through the
// default CUPS queue (scripts/setup-printer.sh) for the real thing.
#include "model/GuestList.h"
#include "model/Lines.h"
#include "printing/PrintCommand.h"
#include "printing/PrintValues.h"
#include "printing/SavePdfCommand.h"
#include "printing/WPRCNL.h"
#include "printing/WPRPG.h"
#include "reports/ReportBuilder.h"
#include "reports/ReportDrawing.h"
#include "support/ModalAnswer.h"
#include "support/PdfText.h"
#include "support/RecordingSurface.h"
#include "support/ScriptedFileDialog.h"
#include "support/ScriptedMessages.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

using namespace corv;
using corv::test::RecordingSurface;
using corv::test::ScriptedFileDialog;
using corv::test::ScriptedMessages;
using corv::test::whenModal;

namespace {

// Runs a tool to its end, waiting up to 60 seconds, and returns its standard output followed by
// its standard error, so a failed check can quote both. Callers that don't care about success
// leave out the exit code.
QString run(const QString &program, const QStringList &arguments, int *exitCode = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}

// Both tools must be on the search path. Tests that read a PDF back check this first and fail with
// a clear message, instead of failing later on empty text.
bool havePoppler()
{
    return !QStandardPaths::findExecutable("pdftotext").isEmpty() &&
           !QStandardPaths::findExecutable("pdfinfo").isEmpty();
}

using Word = corv::test::PdfWord;
using corv::test::pdfPages;
using corv::test::pdfPageText;
using corv::test::pdfPageWords;

// The heading line's page number: the word right of "Page" whose top is level
// with it (the two are drawn from the same top in different sizes).
QString printedPageNumber(const QString &file, int page)
{
    const QList<Word> words = pdfPageWords(file, page);
    // The page may hold the word "Page" more than once, so a label without a number level with it
    // is passed over and the search goes on. With no match at all the result is empty, which can't
    // equal an expected number.
    for (const Word &label : words) {
        if (label.text != "Page")
            continue;
        for (const Word &number : words)
            if (number.box.left() > label.box.right() && qAbs(number.box.top() - label.box.top()) < label.box.height())
                return number.text;
    }
    return {};
}

// What each page of a built report must show when printed.
struct PageContent {
    // The number printed in the heading, which is not the position in the file: when pages 2 to 3
    // are printed, the first sheet carries number 2.
    int number = 0;
    QStringList guests;
};

// Derives the expected pages from the report's own lines, so the tests hold no fixed guest lists.
// It starts with page 1 already open because the first page has no break line before it, and it
// stops at lineCount, so lines stored beyond the count add nothing.
QList<PageContent> pagesOf(const ReportState &report)
{
    QList<PageContent> pages{PageContent{1, {}}};
    for (int n = 1; n <= report.lineCount; ++n) {
        const ReportLine &line = report.line(n);
        // A break line opens the next page and later guests go there. Three '@' lines therefore
        // give pages 1 to 4.
        if (line.code == '@')
            pages.append(PageContent{int(pages.size()) + 1, {}});
        else if (line.code == 'Q')
            pages.last().guests << QString::fromStdString(line.name).trimmed();
    }
    return pages;
}

// The page's own heading and number, the title, the column titles and its guests.
void verifyPrintedPage(const QString &file, int sheet, const PageContent &page, const QStringList &otherGuests)
{
    // A failing check returns from this helper and not from the test that called it. The test is
    // marked as failed, but its later pages are still checked.
    const QString text = pdfPageText(file, sheet);
    // The whole page text goes into the failure message, because the generated PDF is gone once
    // the run has ended.
    const QByteArray where = "page " + QByteArray::number(page.number) + ":\n" + text.toUtf8();
    QVERIFY2(text.contains("Dinner at Eight"), where);
    QVERIFY2(text.contains("Guest List"), where);
    QCOMPARE(printedPageNumber(file, sheet), QString::number(page.number));
    for (const char *title : {"Name", "Meal", "Table"})
        QVERIFY2(text.contains(title), where);
    for (const QString &guest : page.guests)
        QVERIFY2(text.contains(guest), "missing " + guest.toUtf8() + " on " + where);
    // Finding no guest of another page shows that the break fell in the right place. A plain
    // substring search is enough with the fixture's names, since they all have three digits and
    // none is the beginning of another.
    for (const QString &guest : otherGuests)
        QVERIFY2(!text.contains(guest), "unexpected " + guest.toUtf8() + " on " + where);
}

// Collects the guests that must be absent from the given page. The pages are matched by their
// printed number, which starts at 1, and not by their index in the list.
QStringList guestsExcept(const QList<PageContent> &pages, int page)
{
    QStringList guests;
    for (const PageContent &p : pages)
        if (p.number != page)
            guests << p.guests;
    return guests;
}

// Names the default printer for this process only, as CUPS reads it from the
// environment (LPDEST first, then PRINTER).
class DefaultPrinterOverride {
public:
    explicit DefaultPrinterOverride(const QString &queue)
    {
        // Whether a variable was set is kept apart from its value, because an unset variable and
        // an empty one both read as empty but have to be restored differently.
        for (const char *name : {"LPDEST", "PRINTER"})
            saved_.append({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
        // LPDEST has to go, since it would win over the PRINTER value set next.
        qunsetenv("LPDEST");
        qputenv("PRINTER", queue.toUtf8());
    }
    ~DefaultPrinterOverride() { restore(); }
    // Can be called before the end of the scope to get the real default printer back early. The
    // saved list is emptied at the end, so the destructor's second call changes nothing.
    void restore()
    {
        for (const Saved &s : std::as_const(saved_)) {
            if (s.wasSet)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
        saved_.clear();
    }

private:
    struct Saved {
        // Points to a string literal from the constructor's loop, so it stays valid as long as the
        // program runs.
        const char *name;
        bool wasSet;
        QByteArray value;
    };
    QList<Saved> saved_;
};

// Arranges the answer to the page range dialog and must come before the command, which stays
// inside that dialog until it is closed. The texts are captured by value because the answer is
// given after this function has returned.
void answerRange(const QString &from, const QString &to)
{
    whenModal<WPRPG>([from, to](WPRPG *dialog) {
        dialog->findChild<QLineEdit *>("fpg")->setText(from);
        dialog->findChild<QLineEdit *>("tpg")->setText(to);
        QTest::mouseClick(dialog->findChild<QPushButton *>("cOk"), Qt::LeftButton);
    });
}

// The CUPS-PDF queue's output folder, or empty when the default printer is not one.
QString cupsPdfOutput(QString *why)
{
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (printer.isNull()) {
        *why = "no default printer (is CUPS running? scripts/setup-printer.sh sets one up)";
        return {};
    }
    if (!printer.makeAndModel().contains("CUPS-PDF")) {
        *why =
            "the default printer " + printer.printerName() + " is not a CUPS-PDF queue whose output can be read back";
        return {};
    }
    if (!havePoppler()) {
        *why = "pdfinfo and pdftotext (poppler-utils) are not installed";
        return {};
    }
    // The environment variable takes precedence, and the CUPS-PDF configuration is read only when
    // it is empty or not set.
    QString out = qEnvironmentVariable("CORV_PDF_OUT");
    if (out.isEmpty()) {
        QFile conf("/etc/cups/cups-pdf.conf");
        if (conf.open(QIODevice::ReadOnly)) {
            // The multiline option lets ^ match at each line start, so "Out" is found anywhere in
            // the file while a line beginning with "#Out" is ignored. The capture ends at the
            // first white space.
            const QRegularExpressionMatch m = QRegularExpression(R"(^Out\s+(\S+))", QRegularExpression::MultilineOption)
                                                  .match(QString::fromUtf8(conf.readAll()));
            if (m.hasMatch())
                out = m.captured(1);
        }
    }
    // The setting may hold placeholders that Qt does not expand. "${HOME}/PDF" becomes the PDF
    // folder in the user's home, and without this step the folder check below would fail.
    out.replace("${HOME}", QDir::homePath());
    out.replace("${USER}", qEnvironmentVariable("USER"));
    if (out.isEmpty() || !QDir(out).exists()) {
        *why = "the CUPS-PDF output folder is unknown; set CORV_PDF_OUT";
        return {};
    }
    return out;
}

// Waits until the queue has finished a job whose title contains `token` and
// returns its PDF.
QString waitForQueuedPdf(const QString &out, const QString &token)
{
    QString file;
    // Done when the queue is empty and the file reads as a whole PDF.
    auto finished = [&] {
        const QStringList found = QDir(out).entryList({"*" + token + "*.pdf"}, QDir::Files);
        // lpstat -o lists the unfinished jobs of all queues, so a foreign job also delays the
        // result. The file alone is not enough, as it can appear while it is still being written.
        if (found.isEmpty() || !run("lpstat", {"-o"}).trimmed().isEmpty())
            return false;
        file = QDir(out).filePath(found.first());
        // Starts as a failure, so the file counts as complete only when pdfinfo itself has read it
        // and returned 0.
        int exitCode = -1;
        run("pdfinfo", {file}, &exitCode);
        return exitCode == 0;
    };
    // `file` may already be set when the 90 seconds run out, so the result of the wait decides. An
    // unfinished PDF is never returned.
    return QTest::qWaitFor(finished, 90000) ? file : QString();
}

// A list of 170 guests at 17 tables with two meals: a Guest List of four pages.
struct Fixture {
    Services &services;
    GuestList list;
    ReportState report;
    DrawingState drawing;
    ReportTexts texts;
    RecordingSurface previewSurface;
    QWidget preview;
    // The command gets the addresses of these two. A preview scrolled away from its first line
    // makes it noticeable when the command does not put the position back.
    int firstShown = 26;
    int lastShown = 50;
    PrintValues values;
    // Holds pointers to the members above, so the fixture must outlive the command and its members
    // must stay where they are. A test may change the report or the values in place, and the
    // request sees the change.
    PrintRequest request;

    explicit Fixture(Services &s) : services(s)
    {
        list.setListHeading("Dinner at Eight");
        list.addMeal("Fish", 0);
        list.addMeal("Lamb", 0);
        for (int i = 1; i <= 170; ++i) {
            // Adding 1000 and dropping the first digit pads the number with zeros: guest 1 is
            // "Guest 001" and guest 170 is "Guest 170".
            const std::string name = "Guest " + std::to_string(1000 + i).substr(1);
            // Some without a meal or a table, so the legend is printed too.
            list.addGuest(name, i % 9 == 0 ? -1 : i % 2, i % 13 == 0 ? 0 : i % 17 + 1);
        }
        ReportSelection selection;
        selection.kind = ReportKind::GuestList;
        buildReport(list.state(), selection, CalendarDate{2024, 3, 9}, report);
        texts = ReportTexts{list.listHeading(), report.title, report.date};
        // Lays out for the preview before any printing. This is the state that
        // verifyPreviewRestored later expects to find again.
        computeLayout(previewSurface, drawing, texts);
        preview.resize(640, 480);
        preview.show();

        request.preview = &preview;
        request.report = &report;
        request.drawing = &drawing;
        request.texts = texts;
        request.previewSurface = &previewSurface;
        request.firstShownLine = &firstShown;
        request.lastShownLine = &lastShown;
        request.services = &services;
        request.values = &values;
        // Keeps the pause at each page break to 10 milliseconds. Queue jobs set the real pause,
        // and tests that must act on the dialog themselves set a very long one.
        request.printingDialogMs = 10;
    }
};

} // namespace

// Qt Test runs the slots in the order they are declared: first printing to files, then through the
// queue, then saving as PDF. The queue tests fail with the stored reason when no usable queue was
// found, while the file tests still run. Each test builds its own Fixture, but the services and
// the temporary folder are shared by all.
class TestPrinting : public QObject {
    Q_OBJECT
    corv::Services services_;
private slots:
    void initTestCase();
    void cleanup();

    void wholeReportToFile();
    void pageRangeToFile();
    void cancelInPageRangeDialogChangesNothing();
    void cancelInPrintingDialogThenPrintAgain();
    void hourglassOverPreviewOnly();
    void overlongPageGoesOnNextSheet();
    void printFileCannotBeWritten();
    void noDefaultPrinter();

    void wholeReportThroughQueue();
    void pageThreeThroughQueue();
    void cancelThroughQueue();
    void refusedJob();

    void savedPdfMatchesThePrintedPages();
    void savedPdfPageRange();
    void savePdfCancelled_data();
    void savePdfCancelled();
    void savePdfCannotBeWritten();
    void longReportSavedAsPdf();

private:
    // The preview is as it was: first shown line, device and its layout, pointer.
    void verifyPreviewRestored(const Fixture &f);
    // The folder lasts for the whole run, so files of earlier tests are still in it. A test that
    // expects a file to be missing needs a name that no other test writes.
    QString pdfFile(const QString &name) const { return tempDir_.filePath(name); }
    // A job through the real queue: a title of its own to find its PDF by, and the real pause.
    QString prepareQueueJob(Fixture &f)
    {
        // The process number separates this run from others and the counter separates the jobs
        // within it, as in corvtest4321x1 and corvtest4321x2. The file is looked up by this token,
        // so an old PDF in the output folder is not taken for the new one.
        const QString token = QStringLiteral("corvtest%1x%2").arg(QCoreApplication::applicationPid()).arg(++jobs_);
        f.request.jobTitle = token;
        f.request.printingDialogMs = WPRCNL::kPauseMs;
        return token;
    }

    QTemporaryDir tempDir_;
    QString queueOut_;
    QString whyNoQueue_;
    int jobs_ = 0;
    // Filled as soon as a PDF is found and before its content is checked, so cleanup removes it
    // from the user's output folder even when a check fails.
    QStringList queuedFiles_;
};

void TestPrinting::initTestCase()
{
    // A failure here stops the whole run, because nearly every test writes to this folder. A
    // missing queue is only noted, and the tests that need it report it themselves.
    QVERIFY(tempDir_.isValid());
    queueOut_ = cupsPdfOutput(&whyNoQueue_);
}

void TestPrinting::cleanup()
{
    for (const QString &file : std::as_const(queuedFiles_))
        QFile::remove(file);
    queuedFiles_.clear();
    // Waits for windows that are deleted a little later from the event loop. A window left behind
    // by one test could be taken for a dialog of the next.
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestPrinting::verifyPreviewRestored(const Fixture &f)
{
    QCOMPARE(f.firstShown, 26);
    QCOMPARE(f.drawing.device, DrawingDevice::Preview);
    // Computes a fresh layout from the same texts on a new surface as the reference. Stops and
    // sizes left over from the printer layout would differ from it.
    DrawingState previewLayout;
    RecordingSurface surface;
    computeLayout(surface, previewLayout, f.texts);
    QVERIFY(f.drawing.columnStops == previewLayout.columnStops);
    QCOMPARE(f.drawing.normalSize, previewLayout.normalSize);
    QCOMPARE(f.preview.cursor().shape(), Qt::ArrowCursor);
}

void TestPrinting::wholeReportToFile()
{
    QVERIFY2(havePoppler(), "pdfinfo and pdftotext (poppler-utils) are not installed; scripts/test.sh installs them");
    Fixture f(services_);
    QCOMPARE(f.report.pageCount, 4);
    f.request.outputFile = pdfFile("whole.pdf");
    ScriptedMessages messages(services_);
    answerRange("1", "4");
    runPrintCommand(f.request);

    // A successful print asks and reports nothing, so one message is already a failure.
    QVERIFY(messages.asked().isEmpty());
    QCOMPARE(pdfPages(f.request.outputFile), f.report.pageCount);
    const QList<PageContent> pages = pagesOf(f.report);
    // The whole report is printed, so the sheet position and the printed page number are the same
    // here.
    for (const PageContent &page : pages)
        verifyPrintedPage(f.request.outputFile, page.number, page, guestsExcept(pages, page.number));
    // The legend and totals close the last page.
    const QString last = pdfPageText(f.request.outputFile, 4);
    QVERIFY2(last.contains("Totals") && last.contains("* = No Meal or Table assigned"), qPrintable(last));
    verifyPreviewRestored(f);
}

// A range that starts later begins with a page break; it costs no blank sheet.
void TestPrinting::pageRangeToFile()
{
    QVERIFY2(havePoppler(), "pdfinfo and pdftotext (poppler-utils) are not installed; scripts/test.sh installs them");
    Fixture f(services_);
    f.request.outputFile = pdfFile("range.pdf");
    answerRange("2", "3");
    runPrintCommand(f.request);

    // The chosen range stays in the values after the command has finished.
    QCOMPARE(f.values.printFromPage, int16_t(2));
    QCOMPARE(pdfPages(f.request.outputFile), 2);
    const QList<PageContent> pages = pagesOf(f.report);
    // The list index starts at 0, so pages[1] is page 2, expected on the first sheet. The number
    // in its heading must still be 2.
    verifyPrintedPage(f.request.outputFile, 1, pages[1], guestsExcept(pages, 2));
    verifyPrintedPage(f.request.outputFile, 2, pages[2], guestsExcept(pages, 3));
    verifyPreviewRestored(f);
}

void TestPrinting::cancelInPageRangeDialogChangesNothing()
{
    Fixture f(services_);
    f.request.outputFile = pdfFile("cancelled.pdf");
    f.drawing.columnStops[3] = 1234; // a mark that only a new layout would wipe out
    ScriptedMessages messages(services_);
    whenModal<WPRPG>([](WPRPG *dialog) {
        // Cancel must close the dialog whatever is in the boxes, so a page number outside the
        // report is left there.
        dialog->findChild<QLineEdit *>("fpg")->setText("0");
        QTest::mouseClick(dialog->findChild<QPushButton *>("cCancel"), Qt::LeftButton);
    });
    runPrintCommand(f.request);

    // After a cancel the last page is 0, which is no page of any report.
    QCOMPARE(f.values.printToPage, int16_t(0));
    QVERIFY(messages.asked().isEmpty());
    QVERIFY(!QFile::exists(f.request.outputFile));
    QCOMPARE(f.firstShown, 26);
    QCOMPARE(f.lastShown, 50);
    QCOMPARE(f.drawing.columnStops[3], 1234.0);
    QVERIFY(!f.preview.testAttribute(Qt::WA_SetCursor)); // never touched
}

void TestPrinting::cancelInPrintingDialogThenPrintAgain()
{
    QVERIFY2(havePoppler(), "pdfinfo and pdftotext (poppler-utils) are not installed; scripts/test.sh installs them");
    Fixture f(services_);
    f.request.outputFile = pdfFile("cancel.pdf");
    f.request.printingDialogMs = 600000; // only the click closes it
    answerRange("1", "4");
    whenModal<WPRCNL>(
        [](WPRCNL *dialog) { QTest::mouseClick(dialog->findChild<QPushButton *>("pCancel"), Qt::LeftButton); });
    runPrintCommand(f.request);

    // Page 1 complete, then the new page with its one empty line, and the end.
    const QList<PageContent> pages = pagesOf(f.report);
    QCOMPARE(pdfPages(f.request.outputFile), 2);
    verifyPrintedPage(f.request.outputFile, 1, pages[0], guestsExcept(pages, 1));
    QCOMPARE(pdfPageText(f.request.outputFile, 2).trimmed(), QString());
    verifyPreviewRestored(f);

    // The second run uses the same request and values, with whatever the cancelled run left in
    // them. Four full pages show that the earlier cancel does not stop a new job.
    f.request.outputFile = pdfFile("again.pdf");
    f.request.printingDialogMs = 10;
    answerRange("1", "4");
    runPrintCommand(f.request);
    QCOMPARE(pdfPages(f.request.outputFile), 4);
    verifyPrintedPage(f.request.outputFile, 4, pages[3], guestsExcept(pages, 4));
}

void TestPrinting::hourglassOverPreviewOnly()
{
    Fixture f(services_);
    f.request.outputFile = pdfFile("cursor.pdf");
    bool previewBusy = false;
    // Starts with a shape that the check below rejects, as previewBusy starts as false. If the
    // printing dialog never appears, the test fails instead of passing on defaults.
    Qt::CursorShape dialogShape = Qt::BlankCursor;
    // Pages 1 to 2 have one break between them and so one printing dialog, the one answered below.
    // With the long pause, a second dialog would wait ten minutes for a click.
    answerRange("1", "2");
    whenModal<WPRCNL>([&](WPRCNL *dialog) {
        // The shapes are only recorded here and checked after the command, because a failed check
        // inside this function would leave the dialog open.
        previewBusy = f.preview.testAttribute(Qt::WA_SetCursor) && f.preview.cursor().shape() == Qt::WaitCursor;
        dialogShape = dialog->cursor().shape();
        dialog->accept();
    });
    f.request.printingDialogMs = 600000;
    runPrintCommand(f.request);

    QVERIFY(previewBusy);
    QCOMPARE(dialogShape, Qt::ArrowCursor);
    QCOMPARE(f.preview.cursor().shape(), Qt::ArrowCursor);
}

// Page breaks are fixed when the report is built; a page that is still too long
// for the sheet goes on over the next sheet instead of off its bottom edge.
void TestPrinting::overlongPageGoesOnNextSheet()
{
    QVERIFY2(havePoppler(), "pdfinfo and pdftotext (poppler-utils) are not installed; scripts/test.sh installs them");
    Fixture f(services_);
    ReportState &report = f.report;
    report.lines.clear();
    // The heading lines of a single page. No '@' follows, so the report itself asks for no new
    // page and further sheets can come only from running out of room.
    for (char code : {'A', 'B', '[', 'C'})
        report.lines.push_back(ReportLine{code});
    // In a heading line the table field carries the page number, right-aligned to two places.
    report.lines.front().table = " 1";
    QStringList guests;
    for (int i = 1; i <= 120; ++i) {
        ReportLine guest{'Q'};
        guest.name = "Long Page Guest " + std::to_string(i);
        guest.name.resize(30, ' ');
        report.lines.push_back(guest);
        guests << QString::fromStdString(guest.name).trimmed();
    }
    // Counted before the end mark is added, so the count covers the 4 heading lines and 120
    // guests, 124 in all, and the mark follows directly after them.
    report.lineCount = int(report.lines.size());
    report.lines.push_back(ReportLine{'*'});
    report.pageCount = 1;
    f.request.outputFile = pdfFile("long.pdf");
    answerRange("1", "1");
    runPrintCommand(f.request);

    const int sheets = pdfPages(f.request.outputFile);
    QVERIFY2(sheets >= 2, qPrintable(QString::number(sheets)));
    // Where the page is split depends on the font and the paper, so the sheets are joined and
    // searched as one text.
    QString text;
    for (int sheet = 1; sheet <= sheets; ++sheet)
        text += pdfPageText(f.request.outputFile, sheet);
    for (const QString &guest : std::as_const(guests))
        QVERIFY2(QRegularExpression("\\b" + guest + "\\b").match(text).hasMatch(), qPrintable("missing " + guest));
}

void TestPrinting::printFileCannotBeWritten()
{
    Fixture f(services_);
    f.request.outputFile = pdfFile("no such folder/report.pdf");
    ScriptedMessages messages(services_);
    // The range is still asked for, and the missing folder is reported once after it.
    answerRange("1", "4");
    runPrintCommand(f.request);

    QCOMPARE(messages.asked().size(), 1);
    QCOMPARE(messages.asked()[0].text,
             QStringLiteral("The print file \"%1\" could not be written.").arg(f.request.outputFile));
    QCOMPARE(messages.asked()[0].title, QString());
    QCOMPARE(messages.asked()[0].buttons, MsgButtons::Ok);
    verifyPreviewRestored(f);
}

// Without a default printer Qt would quietly write a PDF file somewhere instead.
void TestPrinting::noDefaultPrinter()
{
    // Must come before the command and leaves outputFile unset, so the job is meant for the
    // default printer. The check below makes sure that CUPS really finds none.
    DefaultPrinterOverride noPrinter("CorvelantineNoSuchQueue");
    QVERIFY2(QPrinterInfo::defaultPrinter().isNull(),
             "CUPS still names a default printer with PRINTER set to a queue that does not exist");

    Fixture f(services_);
    ScriptedMessages messages(services_);
    answerRange("1", "4");
    runPrintCommand(f.request);

    QCOMPARE(messages.asked().size(), 1);
    QVERIFY2(messages.asked()[0].text.startsWith("There is no default printer."), qPrintable(messages.asked()[0].text));
    QCOMPARE(messages.asked()[0].title, QString());
    QCOMPARE(messages.asked()[0].buttons, MsgButtons::Ok);
    verifyPreviewRestored(f);
    // The preview can print again at once.
    noPrinter.restore();
    // The second print goes to a file, so this part also works on a machine that has no printer at
    // all.
    f.request.outputFile = pdfFile("after-no-printer.pdf");
    messages.clear();
    answerRange("1", "1");
    runPrintCommand(f.request);
    QVERIFY(messages.asked().isEmpty());
    QVERIFY(QFile::exists(f.request.outputFile));
}

// The real thing, with the real two-second printing dialog at each break.
void TestPrinting::wholeReportThroughQueue()
{
    QVERIFY2(!queueOut_.isEmpty(),
             qPrintable("No CUPS-PDF queue to print through (scripts/setup-printer.sh makes one): " + whyNoQueue_));
    Fixture f(services_);
    const QString token = prepareQueueJob(f);
    ScriptedMessages messages(services_);
    answerRange("1", "4");
    runPrintCommand(f.request);
    QVERIFY(messages.asked().isEmpty());

    const QString file = waitForQueuedPdf(queueOut_, token);
    QVERIFY2(!file.isEmpty(), "the queue produced no PDF");
    queuedFiles_ << file;
    // The three breaks each take the real pause, but they must not add a sheet or split the job:
    // one PDF holds all four pages.
    QCOMPARE(pdfPages(file), f.report.pageCount);
    const QList<PageContent> pages = pagesOf(f.report);
    for (const PageContent &page : pages)
        verifyPrintedPage(file, page.number, page, guestsExcept(pages, page.number));
    verifyPreviewRestored(f);
}

void TestPrinting::pageThreeThroughQueue()
{
    QVERIFY2(!queueOut_.isEmpty(),
             qPrintable("No CUPS-PDF queue to print through (scripts/setup-printer.sh makes one): " + whyNoQueue_));
    Fixture f(services_);
    const QString token = prepareQueueJob(f);
    answerRange("3", "3");
    runPrintCommand(f.request);

    const QString file = waitForQueuedPdf(queueOut_, token);
    QVERIFY2(!file.isEmpty(), "the queue produced no PDF");
    queuedFiles_ << file;
    QCOMPARE(pdfPages(file), 1);
    const QList<PageContent> pages = pagesOf(f.report);
    // One sheet with the heading number 3. The page break that comes before page 3 in the report
    // must not produce an empty sheet in front of it.
    verifyPrintedPage(file, 1, pages[2], guestsExcept(pages, 3));
}

void TestPrinting::cancelThroughQueue()
{
    QVERIFY2(!queueOut_.isEmpty(),
             qPrintable("No CUPS-PDF queue to print through (scripts/setup-printer.sh makes one): " + whyNoQueue_));
    Fixture f(services_);
    const QString token = prepareQueueJob(f);
    answerRange("1", "4");
    // The real pause applies here, so the click has to arrive before the dialog closes by itself.
    whenModal<WPRCNL>(
        [](WPRCNL *dialog) { QTest::mouseClick(dialog->findChild<QPushButton *>("pCancel"), Qt::LeftButton); });
    runPrintCommand(f.request);

    // A cancelled job is still ended properly and sent, so the queue delivers a PDF: the complete
    // first page and the empty page begun at the break.
    const QString file = waitForQueuedPdf(queueOut_, token);
    QVERIFY2(!file.isEmpty(), "the queue produced no PDF");
    queuedFiles_ << file;
    QCOMPARE(pdfPages(file), 2);
    const QList<PageContent> pages = pagesOf(f.report);
    verifyPrintedPage(file, 1, pages[0], guestsExcept(pages, 1));
    QCOMPARE(pdfPageText(file, 2).trimmed(), QString());
}

// A queue that refuses jobs: CUPS's own words reach the user, not a silent success.
void TestPrinting::refusedJob()
{
    QVERIFY2(!queueOut_.isEmpty(),
             qPrintable("No CUPS-PDF queue to print through (scripts/setup-printer.sh makes one): " + whyNoQueue_));
    // The process number in the name keeps the queue apart from the user's own and from those of a
    // parallel run.
    const QString queue = QStringLiteral("CorvRefuse%1").arg(QCoreApplication::applicationPid());
    int status = 0;
    const QString said =
        run("lpadmin", {"-p", queue, "-E", "-v", "cups-pdf:/", "-m", "lsb/usr/cups-pdf/CUPS-PDF_opt.ppd"}, &status);
    QVERIFY2(status == 0, qPrintable("cannot add a print queue here: " + said));
    // Set up only after the queue exists, so there is something to remove. Being declared before
    // the printer override, it runs after it, and the old default printer is back before the queue
    // goes.
    auto removeQueue = qScopeGuard([&] { run("lpadmin", {"-x", queue}); });
    // lpadmin -E has just made the queue accept jobs, so it has to be told separately to refuse
    // them. The queue is still found as a printer, which sets this case apart from having no
    // default printer.
    run("cupsreject", {queue}, &status);
    QCOMPARE(status, 0);

    DefaultPrinterOverride refusing(queue);
    QCOMPARE(QPrinterInfo::defaultPrinter().printerName(), queue);

    Fixture f(services_);
    ScriptedMessages messages(services_);
    answerRange("1", "1");
    runPrintCommand(f.request);

    QCOMPARE(messages.asked().size(), 1);
    QCOMPARE(messages.asked()[0].text, QStringLiteral("Destination \"%1\" is not accepting jobs.").arg(queue));
    QCOMPARE(messages.asked()[0].title, QString());
    QCOMPARE(messages.asked()[0].buttons, MsgButtons::Ok);
    verifyPreviewRestored(f);
}

// Save as PDF writes the pages the queue prints: the same words at the same
// places on every page, read back with poppler from both files.
void TestPrinting::savedPdfMatchesThePrintedPages()
{
    QVERIFY2(!queueOut_.isEmpty(),
             qPrintable("No CUPS-PDF queue to print through (scripts/setup-printer.sh makes one): " + whyNoQueue_));
    Fixture f(services_);
    const QString token = prepareQueueJob(f);
    answerRange("1", "4");
    runPrintCommand(f.request);
    const QString printed = waitForQueuedPdf(queueOut_, token);
    QVERIFY2(!printed.isEmpty(), "the queue produced no PDF");
    queuedFiles_ << printed;

    // A second fixture, so the saved file does not depend on anything the print job left behind.
    Fixture g(services_);
    const QString saved = pdfFile("saved.pdf");
    ScriptedFileDialog files(services_);
    files.script({saved});
    ScriptedMessages messages(services_);
    answerRange("1", "4");
    runSavePdfCommand(g.request);
    QVERIFY(messages.asked().isEmpty());
    // The save dialog is opened exactly once.
    QCOMPARE(files.kinds(), QStringList{"SavePdf"});

    QCOMPARE(pdfPages(saved), pdfPages(printed));
    // The two files embed the font differently, so poppler gives its words boxes
    // of other heights: the tops of one font size differ by one constant, which
    // must be the same all over the page; the lefts must be equal.
    const auto byPlace = [](QList<Word> words) {
        std::sort(words.begin(), words.end(), [](const Word &a, const Word &b) {
            const int la = qRound(a.box.left() * 2), lb = qRound(b.box.left() * 2);
            return la != lb ? la < lb : a.box.top() < b.box.top();
        });
        return words;
    };
    // Lives outside the page loop, so a size must keep the same shift through all pages and not
    // just within one.
    QHash<int, double> shiftOfSize;
    for (int page = 1; page <= pdfPages(printed); ++page) {
        const QList<Word> want = byPlace(pdfPageWords(printed, page));
        const QList<Word> got = byPlace(pdfPageWords(saved, page));
        // Two pages that both yield no words would otherwise count as equal.
        QVERIFY(want.size() > 20);
        QCOMPARE(got.size(), want.size());
        for (int i = 0; i < want.size(); ++i) {
            const QByteArray where = "page " + QByteArray::number(page) + ", word " + want[i].text.toUtf8();
            QCOMPARE(got[i].text, want[i].text);
            QVERIFY2(qAbs(got[i].box.left() - want[i].box.left()) < 0.5, where);
            // Heights are grouped in quarter units, so 12.0 and 12.1 both give 48 and count as one
            // font size.
            const int size = qRound(got[i].box.height() * 4);
            const double shift = got[i].box.top() - want[i].box.top();
            // The first word of a size sets its shift and the later ones are measured against it.
            // After a first shift of 1.2, a word shifted by 0.8 passes and one shifted by 2.0
            // fails.
            if (!shiftOfSize.contains(size))
                shiftOfSize.insert(size, shift);
            QVERIFY2(qAbs(shift - shiftOfSize.value(size)) < 0.5, where);
        }
    }
    verifyPreviewRestored(g);
}

void TestPrinting::savedPdfPageRange()
{
    QVERIFY2(havePoppler(), "pdfinfo and pdftotext (poppler-utils) are not installed; scripts/test.sh installs them");
    Fixture f(services_);
    const QString saved = pdfFile("saved range.pdf");
    ScriptedFileDialog files(services_);
    files.script({saved});
    answerRange("2", "3");
    runSavePdfCommand(f.request);
    QCOMPARE(pdfPages(saved), 2);
    const QList<PageContent> pages = pagesOf(f.report);
    verifyPrintedPage(saved, 1, pages[1], guestsExcept(pages, 2));
    verifyPrintedPage(saved, 2, pages[2], guestsExcept(pages, 3));
    // Nothing but the file itself is left in its folder.
    QCOMPARE(QDir(tempDir_.path()).entryList({"*saved range*"}, QDir::Files | QDir::Hidden),
             QStringList{"saved range.pdf"});
    verifyPreviewRestored(f);
}

// Cancelling at any point leaves an existing file as it was and no new one.
void TestPrinting::savePdfCancelled_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("page range") << "range";
    QTest::newRow("file dialog") << "file";
}

void TestPrinting::savePdfCancelled()
{
    QFETCH(QString, where);
    Fixture f(services_);
    const QString saved = pdfFile("kept.pdf");
    {
        QFile old(saved);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    ScriptedFileDialog files(services_);
    // An empty name stands for Cancel in the file dialog. In the page range case a usable name is
    // still offered, so a command that went on regardless would overwrite the file and be caught.
    files.script({where == "file" ? QString() : saved});
    ScriptedMessages messages(services_);
    if (where == "range") {
        whenModal<WPRPG>([](WPRPG *dialog) { dialog->reject(); });
    } else {
        answerRange("1", "4");
    }
    runSavePdfCommand(f.request);
    QVERIFY(messages.asked().isEmpty());
    // The page range comes first: when it is cancelled, the file dialog must not open at all.
    QCOMPARE(files.kinds(), where == "range" ? QStringList{} : QStringList{"SavePdf"});
    QFile old(saved);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old"));
    verifyPreviewRestored(f);
}

void TestPrinting::savePdfCannotBeWritten()
{
    Fixture f(services_);
    const QString saved = pdfFile("no such folder/report.pdf");
    ScriptedFileDialog files(services_);
    files.script({saved});
    ScriptedMessages messages(services_);
    answerRange("1", "4");
    runSavePdfCommand(f.request);
    QCOMPARE(messages.asked().size(), 1);
    // Only the beginning is compared, because the reason after the line break can differ between
    // systems.
    QVERIFY(messages.asked()[0].text.startsWith(QStringLiteral("Cannot Save '%1'\n").arg(saved)));
    QCOMPARE(messages.asked()[0].title, QStringLiteral("ERROR"));
    QVERIFY(!QFile::exists(saved));
    verifyPreviewRestored(f);
}

// A report of hundreds of pages writes with a progress bar; Cancel there stops
// it and leaves no file, and left alone it writes every page.
void TestPrinting::longReportSavedAsPdf()
{
    QVERIFY2(havePoppler(), "pdfinfo and pdftotext (poppler-utils) are not installed; scripts/test.sh installs them");
    Fixture f(services_);
    // The list is filled directly instead of through GuestList, so the data derived from the
    // guests has to be rebuilt before the report is made.
    ListState full;
    for (int i = 0; i < kMaxGuests; ++i)
        full.guests.push_back(makeGuestLine("Guest " + std::to_string(100000 + i), {}, 1 + i % 99));
    rebuildDerived(full);
    ReportSelection selection;
    selection.kind = ReportKind::GuestList;
    // Replaces the fixture's report in place. The request points to it, so the command writes the
    // long report without further setup.
    buildReport(full, selection, CalendarDate{2024, 3, 9}, f.report);
    QCOMPARE(f.report.pageCount, 619);
    const QString pages = QString::number(f.report.pageCount);

    const QString cancelled = pdfFile("cancelled.pdf");
    ScriptedFileDialog files(services_);
    // Two names for two runs: the first is cancelled and the second runs to its end.
    files.script({cancelled, pdfFile("long.pdf")});
    ScriptedMessages messages(services_);
    // Stays at -1 if the progress dialog never appears, which the check after the command then
    // reports.
    int shownAt = -1;
    answerRange("1", pages);
    whenModal<QProgressDialog>(
        [&](QProgressDialog *progress) {
            shownAt = progress->value();
            QVERIFY(progress->maximum() == 619);
            progress->cancel();
        },
        60000);
    runSavePdfCommand(f.request);
    QVERIFY(shownAt >= 0);
    // The cancel came before the last page, so the missing file is due to it and not to a job that
    // was already complete.
    QVERIFY(shownAt < 619);
    QVERIFY(messages.asked().isEmpty());
    QVERIFY(!QFile::exists(cancelled));
    // Also finds a partly written file under a similar or hidden name, which the exact name above
    // would miss.
    QCOMPARE(QDir(tempDir_.path()).entryList({"*cancelled*"}, QDir::Files | QDir::Hidden), QStringList{});

    answerRange("1", pages);
    runSavePdfCommand(f.request);
    QVERIFY(messages.asked().isEmpty());
    QCOMPARE(pdfPages(pdfFile("long.pdf")), 619);
    // The last guest, number 32766 counted from 0, stands on the last page, so the report was
    // written to its end and not just to the right number of pages.
    QVERIFY(pdfPageText(pdfFile("long.pdf"), 619).contains("Guest 132766"));
    verifyPreviewRestored(f);
}

// The dialogs and the preview are widgets and need a QApplication, which this macro creates before
// the tests run.
QTEST_MAIN(TestPrinting)
#include "test_printing.moc"
