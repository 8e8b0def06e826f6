#include "model/Lines.h"
#include "printing/PageRange.h"
#include "printing/PrintLoop.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTest>

using namespace corv;

namespace {

// A printer that writes down, in order, every finished line (its texts joined by
// "|"), every new page, the end of the job and the printing dialog. It can be
// told to fail at a given step.
class LoggingPrinter : public DrawingSurface, public PrintJob {
public:
    QStringList log;
    int failAtNewPage = 0; // the n-th newPage fails
    int failAtPrint = 0;   // the n-th print fails
    bool failAtEndJob = false;
    bool failFromStart = false;

    double innerWidth() const override { return 11520; }
    void setFontName(const std::string &) override {}
    void setFontSize(double) override {}
    void setBold(bool) override {}
    void setUnderline(bool) override {}
    double currentX() const override { return x_; }
    void setCurrentX(double twips) override { x_ = twips; }
    double currentY() const override { return y_; }
    void setCurrentY(double twips) override { y_ = twips; }
    void print(std::string_view text) override
    {
        pending_ << QString::fromLatin1(text.data(), qsizetype(text.size())).trimmed();
        x_ += textWidth(text);
        if (++prints_ == failAtPrint)
            fail("drawing failed");
    }
    void endLine() override
    {
        pending_.removeAll(QString());
        log << "line:" + pending_.join('|');
        pending_.clear();
        x_ = 0;
        y_ += 240;
    }
    double textWidth(std::string_view text) override { return 144.0 * double(text.size()); }

    void newPage() override
    {
        flush();
        log << "newPage";
        if (++newPages_ == failAtNewPage)
            fail("out of paper");
    }
    void endJob() override
    {
        flush();
        log << "endJob";
        if (failAtEndJob)
            fail("job refused");
    }
    std::string failure() const override { return failFromStart ? "no printer" : failure_; }

    void dialog()
    {
        flush();
        log << "dialog";
    }
    int count(const QString &entry) const { return int(log.count(entry)); }
    // Entries mentioning `text`, in order.
    QStringList with(const QString &text) const { return log.filter(text); }

private:
    void flush()
    {
        if (!pending_.isEmpty())
            log << "part:" + pending_.join('|');
        pending_.clear();
    }
    void fail(const char *text)
    {
        if (failure_.empty())
            failure_ = text;
    }

    QStringList pending_;
    int prints_ = 0;
    int newPages_ = 0;
    std::string failure_;
    double x_ = 0;
    double y_ = 0;
};

ReportLine lineOf(char code)
{
    ReportLine line;
    line.code = code;
    return line;
}

QString guestName(int page, int i)
{
    return QStringLiteral("Guest p%1n%2").arg(page).arg(i);
}

// A guest list of `pages` pages with `perPage` guests each, named after their
// page, ending with totals and the end mark; and one line left over from an
// earlier, longer build after the end mark.
ReportState guestReport(int pages, int perPage)
{
    ReportState report;
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            report.lines.push_back(lineOf('@'));
        ReportLine heading = lineOf('A');
        heading.table = rightAlign(page, 2);
        report.lines.push_back(heading);
        for (char code : {'B', '[', 'C'})
            report.lines.push_back(lineOf(code));
        for (int i = 1; i <= perPage; ++i) {
            ReportLine guest = lineOf('Q');
            guest.name = fitText(guestName(page, i).toStdString(), 30);
            guest.meal = fitText("Fish", 20);
            guest.table = rightAlign(3, 2);
            report.lines.push_back(guest);
        }
    }
    report.lines.push_back(lineOf('['));
    ReportLine totals = lineOf('L');
    totals.count1 = rightAlign(pages * perPage, 4);
    report.lines.push_back(totals);
    report.lineCount = int(report.lines.size());
    report.lines.push_back(lineOf('*'));
    ReportLine leftover = lineOf('Q');
    leftover.name = fitText("Leftover Guest", 30);
    report.lines.push_back(leftover);
    report.pageCount = pages;
    return report;
}

// The guests of pages from..to, in report order.
QStringList guestsOfPages(int from, int to, int perPage)
{
    QStringList names;
    for (int page = from; page <= to; ++page)
        for (int i = 1; i <= perPage; ++i)
            names << guestName(page, i);
    return names;
}

QStringList printedGuests(const LoggingPrinter &printer)
{
    static const QRegularExpression guest(R"(^(Guest p\d+n\d+|Leftover Guest|Guest after the end)$)");
    QStringList names;
    for (const QString &entry : printer.log)
        for (const QString &part : entry.section(':', 1).split('|'))
            if (guest.match(part).hasMatch())
                names << part;
    return names;
}

struct Fixture {
    ReportState report;
    DrawingState drawing;
    ReportTexts texts{"Corvelantine", "Guest List", "01/02/03"};
    PrintValues values;
    LoggingPrinter printer;

    explicit Fixture(int pages = 4, int perPage = 3) : report(guestReport(pages, perPage))
    {
        drawing.device = DrawingDevice::Printer;
    }

    // Runs the loop over pages from..to; the printing dialog does `atDialog`.
    std::string run(int from, int to, const std::function<void(int)> &atDialog = {})
    {
        const PrintLoopInput input{report, drawing, texts, findPageRange(report, from, to)};
        int dialogs = 0;
        return runPrintLoop(input, printer, printer, values, [&] {
            printer.dialog();
            values.cancelPrinting = 'n'; // as the dialog does on opening
            if (atDialog)
                atDialog(++dialogs);
        });
    }
};

} // namespace

class TestPrintLoop : public QObject {
    Q_OBJECT
private slots:
    void pagesOfTheRange_data();
    void pagesOfTheRange();
    void pageBreakStartsPageWithEmptyLine();
    void cancelAtFirstPageBreak();
    void secondRunAfterCancelPrintsNormally();
    void failureStopsTheRun_data();
    void failureStopsTheRun();
    void stopsAtCountedEndMark();
};

void TestPrintLoop::pagesOfTheRange_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("dialogs");
    // n pages from page 1: n - 1 breaks; from a later page also the one before it.
    QTest::newRow("whole report") << 1 << 4 << 3;
    QTest::newRow("only page 1") << 1 << 1 << 0;
    QTest::newRow("pages 1 to 2") << 1 << 2 << 1;
    QTest::newRow("3 to 3") << 3 << 3 << 1;
    QTest::newRow("2 to 3") << 2 << 3 << 2;
    QTest::newRow("last page") << 4 << 4 << 1;
    QTest::newRow("2 to last") << 2 << 4 << 3;
}

// Exactly the guests of the range are printed, nothing after the end mark; one
// dialog and one new page per break; the job is ended once, last.
void TestPrintLoop::pagesOfTheRange()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, dialogs);

    Fixture f;
    QCOMPARE(f.run(from, to), std::string());
    QCOMPARE(printedGuests(f.printer), guestsOfPages(from, to, 3));
    QCOMPARE(f.printer.count("dialog"), dialogs);
    QCOMPARE(f.printer.count("newPage"), dialogs);
    QCOMPARE(f.printer.count("endJob"), 1);
    QCOMPARE(f.printer.log.last(), QString("endJob"));
    // Each printed page carries its own number.
    for (int page = from; page <= to; ++page)
        QVERIFY2(!f.printer.with(QStringLiteral("Page|%1").arg(page)).isEmpty(), qPrintable(f.printer.log.join('\n')));
    QVERIFY(f.printer.with(QStringLiteral("Page|%1").arg(to + 1)).isEmpty());
}

void TestPrintLoop::pageBreakStartsPageWithEmptyLine()
{
    Fixture f;
    f.run(2, 2);
    // Dialog, new page, one empty line, then the page's heading line.
    const int at = int(f.printer.log.indexOf("dialog"));
    QCOMPARE(at, 0);
    QCOMPARE(f.printer.log.mid(at, 3), QStringList({"dialog", "newPage", "line:"}));
    QVERIFY(f.printer.log[at + 3].contains("Page|2"));
}

// The page before the break is complete; the new page gets its empty line and
// the job ends; nothing more is printed.
void TestPrintLoop::cancelAtFirstPageBreak()
{
    Fixture f;
    QCOMPARE(f.run(1, 4, [&](int) { f.values.cancelPrinting = 'y'; }), std::string());
    QCOMPARE(printedGuests(f.printer), guestsOfPages(1, 1, 3));
    const int at = int(f.printer.log.indexOf("dialog"));
    QCOMPARE(f.printer.log.mid(at), QStringList({"dialog", "newPage", "line:", "endJob"}));
}

void TestPrintLoop::secondRunAfterCancelPrintsNormally()
{
    Fixture f;
    f.run(1, 4, [&](int) { f.values.cancelPrinting = 'y'; });
    QCOMPARE(f.values.cancelPrinting, 'y');

    f.printer.log.clear();
    QCOMPARE(f.run(1, 4), std::string());
    QCOMPARE(printedGuests(f.printer), guestsOfPages(1, 4, 3));
    QCOMPARE(f.printer.count("dialog"), 3);
    QCOMPARE(f.printer.log.last(), QString("endJob"));
}

void TestPrintLoop::failureStopsTheRun_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QStringList>("guests");
    QTest::addColumn<bool>("endJobCalled");
    QTest::newRow("before the first line") << "start"
                                           << "no printer" << QStringList() << false;
    QTest::newRow("at the second page break") << "newPage"
                                              << "out of paper" << guestsOfPages(1, 2, 3) << false;
    // The third print is on page 1's heading line, before any guest.
    QTest::newRow("while drawing") << "print"
                                   << "drawing failed" << QStringList() << false;
    QTest::newRow("at the end of the job") << "endJob"
                                           << "job refused" << guestsOfPages(1, 4, 3) << true;
}

void TestPrintLoop::failureStopsTheRun()
{
    QFETCH(QString, step);
    QFETCH(QString, failure);
    QFETCH(QStringList, guests);
    QFETCH(bool, endJobCalled);

    Fixture f;
    f.printer.failFromStart = step == "start";
    f.printer.failAtNewPage = step == "newPage" ? 2 : 0;
    f.printer.failAtPrint = step == "print" ? 3 : 0;
    f.printer.failAtEndJob = step == "endJob";

    QCOMPARE(QString::fromStdString(f.run(1, 4)), failure);
    QCOMPARE(printedGuests(f.printer), guests);
    QCOMPARE(f.printer.count("endJob"), endJobCalled ? 1 : 0);
    if (step == "newPage")
        QCOMPARE(f.printer.log.last(), QString("newPage"));
}

// The Summary counts its end mark as its last line: the run stops there too.
void TestPrintLoop::stopsAtCountedEndMark()
{
    Fixture f;
    ReportState &report = f.report;
    report.lines.clear();
    for (char code : {'A', 'B', '[', 'U', 'J', '*', 'T'})
        report.lines.push_back(lineOf(code));
    report.lines.back().name = fitText("Guest after the end", 30);
    report.lineCount = 6;
    report.pageCount = 1;
    QCOMPARE(f.run(1, 1), std::string());
    QVERIFY(printedGuests(f.printer).isEmpty());
    QCOMPARE(f.printer.log.last(), QString("endJob"));
}

QTEST_APPLESS_MAIN(TestPrintLoop)
#include "test_printloop.moc"
