// Print Plan and Save Plan as PDF: one landscape page, read back with pdftotext,
// holds every table's number and every seated guest's name.
#include "model/EditHistory.h"
#include "model/GuestList.h"
#include "plan/TablePlan.h"
#include "platform/Services.h"
#include "printing/PlanPrintCommands.h"
#include "support/PdfText.h"
#include "support/ScriptedFileDialog.h"
#include "support/ScriptedMessages.h"
#include "ui/main/WFORM.h"
#include "ui/plan/WPLAN.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using namespace corv;
using corv::test::ScriptedFileDialog;
using corv::test::ScriptedMessages;

namespace {

// Runs a command line tool, blocks until it ends and returns what it wrote to standard output.
// Error text is not returned, so a caller who must know about a failure passes exitCode.
QString run(const QString &program, const QStringList &args, int *exitCode = nullptr)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished(120000);
    // The exit code has a meaning only after a normal exit; a crash is reported as -1, which no
    // caller takes for success.
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Every text the page holds, one print a line, in the order drawn.
QStringList pdfLines(const QString &file)
{
    // With -raw the text comes in content order instead of a rebuilt layout, and the lone "-"
    // sends it to standard output, where run() collects it.
    QStringList lines = run("pdftotext", {"-raw", file, "-"}).split('\n');
    // Trimmed so that a test can ask for a whole line: lines.contains("40") then finds the table
    // number 40 as a text of its own, and not a longer line with 40 somewhere in it.
    for (QString &l : lines)
        l = l.trimmed();
    return lines;
}

// Page size in points, from pdfinfo.
QSizeF pdfPageSize(const QString &file)
{
    // A line such as "Page size: 842 x 595 pts" gives the two captures 842 and 595, width first.
    const QRegularExpressionMatch m =
        QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+))").match(run("pdfinfo", {file}));
    // Without a match the size is the invalid -1 x -1. Its sides are equal, so it fails the
    // landscape check and the portrait check alike.
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

// Names without digits, so no name can pass for a table's number.
std::string nameOf(int i)
{
    // The number is written in base 26, lowest digit first, so each letter goes in front of the
    // last: 0 gives "Guest Aaa", 1 "Guest Aab", 27 "Guest Abb". Three letters tell 17576 guests
    // apart, more than the 4950 of the largest dinner here.
    std::string letters;
    for (int k = 0; k < 3; ++k, i /= 26)
        letters.insert(letters.begin(), char('a' + i % 26));
    letters[0] = char(letters[0] - 'a' + 'A');
    return "Guest " + letters;
}

// A filled guest list, the plan that follows it and the test's own record of who sits where. The
// history and the plan are built on the list, so the list must stay declared before them.
struct Dinner {
    GuestList list;
    EditHistory history{list};
    TablePlan plan{list};
    // Table number and name of each seated guest. The page is checked against this record of what
    // went in, not against the plan that drew it.
    std::vector<std::pair<int, std::string>> seated;

    Dinner(int tables, int perTable, int unseated = 3)
    {
        list.addMeal("Fish", 0);
        std::vector<NewGuest> guests;
        for (int t = 1; t <= tables; ++t) {
            for (int g = 0; g < perTable; ++g) {
                // The count runs on from table to table, so no name repeats: with 8 guests a
                // table, the first one at table 2 is number 8, "Guest Aai".
                const std::string name = nameOf(int(guests.size()));
                guests.push_back({name, 0, t});
                seated.emplace_back(t, name);
            }
        }
        // These get meal -1 and table 0, that is neither. Their names start with "Unseated", the
        // word the page check looks for to catch a guest drawn without a table.
        for (int g = 0; g < unseated; ++g)
            guests.push_back({"Unseated " + nameOf(g), -1, 0});
        list.addGuests(guests);
    }
};

// A PDF file drawn landscape has a landscape page; a printer's queue turns the
// drawing a quarter onto its portrait sheet, so there the heading reads upwards.
enum class Sheet { Landscape, TurnedOnPortrait };

// Checks one page of the wanted orientation, then the table numbers and the names. A failed check
// returns from this function alone: the test counts as failed, but its caller runs on.
void verifyEverythingOnThePage(const QString &file, const Dinner &d, Sheet sheet)
{
    QCOMPARE(test::pdfPages(file), 1);
    const QSizeF page = pdfPageSize(file);
    if (sheet == Sheet::Landscape) {
        QVERIFY2(page.width() > page.height(), "the page is not landscape");
    } else {
        QVERIFY2(page.width() < page.height(), "the sheet is not portrait");
        // A portrait sheet does not show yet that the drawing was turned. The box of one heading
        // word does: for text running upwards it is taller than wide.
        const QList<test::PdfWord> words = test::pdfPageWords(file, 1);
        const auto heading = std::find_if(words.begin(), words.end(), [](const auto &w) { return w.text == "Table"; });
        QVERIFY(heading != words.end());
        QVERIFY2(heading->box.height() > heading->box.width(), "the drawing is not turned onto the sheet");
    }
    // Words in the order drawn: a name's words stay together whichever way the text runs.
    const QStringList words =
        run("pdftotext", {"-raw", file, "-"}).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    // The blanks at both ends let a name be looked up with a blank on each side even when it is
    // the first or last text of the page, so a name is never matched inside a longer word.
    const QString all = " " + words.join(' ') + " ";
    // The list of words is compared entry by entry, so table 1 is not met by a 12.
    for (int t : d.plan.shownTables())
        QVERIFY2(words.contains(QString::number(t)), qPrintable(QStringLiteral("table %1 is not on the page").arg(t)));
    for (const auto &[table, name] : d.seated)
        QVERIFY2(all.contains(" " + QString::fromStdString(name) + " "),
                 qPrintable(
                     QStringLiteral("%1 (table %2) is not on the page").arg(QString::fromStdString(name)).arg(table)));
    QVERIFY2(!all.contains("Unseated"), "a guest without a table is drawn");
}

// Asks pdftotext for its version and takes exit code 0 as a yes. pdfinfo comes in the same
// poppler-utils package and is not asked separately.
bool havePoppler()
{
    int code = -1;
    run("pdftotext", {"-v"}, &code);
    return code == 0;
}

} // namespace

class TestPlanPrinting : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void pdfHoldsEveryTableAndGuest_data();
    void pdfHoldsEveryTableAndGuest();
    void pdfShowsNamesSeatsAndShapes();
    void failedPdfSaveLeavesNoFile();
    void printsThroughTheQueue();
    void planWindowSavesThePlanAsPdf();

private:
    Services services_;
};

void TestPlanPrinting::initTestCase()
{
    // A failure in initTestCase() keeps Qt Test from running the test functions, so missing tools
    // show up as this one message instead of a row of empty pages.
    QVERIFY2(havePoppler(), "pdftotext and pdfinfo (poppler-utils) are needed; scripts/setup.sh installs them");
}

void TestPlanPrinting::pdfHoldsEveryTableAndGuest_data()
{
    QTest::addColumn<int>("tables");
    QTest::addColumn<int>("perTable");
    QTest::addRow("a dinner of 12 tables") << 12 << 8;
    // The largest plan there can be: 99 is the highest table number and 50 the most guests a table
    // takes, so 4950 names have to fit on one page.
    QTest::addRow("every table full") << 99 << 50;
    QTest::addRow("one table") << 1 << 10;
}

void TestPlanPrinting::pdfHoldsEveryTableAndGuest()
{
    QFETCH(int, tables);
    QFETCH(int, perTable);
    Dinner d(tables, perTable);
    QTemporaryDir dir;
    const QString path = dir.filePath("plan.pdf");
    ScriptedMessages messages(services_);
    ScriptedFileDialog dialog(services_);
    // The answer is laid ready before the command runs, because the command asks for the file name
    // while savePlanAsPdf() is still on the stack.
    dialog.script({path});
    PlanPrintCommands(d.plan, services_).savePlanAsPdf(nullptr);
    QCOMPARE(dialog.kinds(), QStringList{"SavePdf"});
    QVERIFY(messages.asked().isEmpty());
    verifyEverythingOnThePage(path, d, Sheet::Landscape);
}

void TestPlanPrinting::pdfShowsNamesSeatsAndShapes()
{
    Dinner d(3, 12);
    // Each table has twelve guests but a different number of seats, 10, 12 and 14, so the three
    // counts looked for below each belong to one table.
    QVERIFY(d.plan.setTableProperties(2, {"Top Table", TableShape::Rectangle, 12, false}));
    QVERIFY(d.plan.setTableProperties(3, {"Window", TableShape::Round, 14, false}));
    // A table without guests is in the plan only because it was added by hand. It must be drawn
    // too, with its name, its number and "0 / 10".
    PlanTable extra;
    extra.number = 40;
    extra.name = "Band";
    extra.x = 2000;
    extra.y = 1500;
    QVERIFY(d.plan.addTable(extra));
    QTemporaryDir dir;
    const QString path = dir.filePath("plan.pdf");
    // An empty answer means the file was written; otherwise the comparison prints the text that
    // came back.
    QCOMPARE(PlanPrintCommands(d.plan, services_).writePdf(path), QString());
    const QStringList lines = pdfLines(path);
    QVERIFY(lines.contains("Corvelantine - Table Plan"));
    // Table 1 keeps the default ten seats: twelve guests show it.
    QVERIFY(lines.contains("12 / 10"));
    QVERIFY(lines.contains("Top Table"));
    QVERIFY(lines.contains("12 / 12"));
    QVERIFY(lines.contains("12 / 14"));
    QVERIFY(lines.contains("Band"));
    QVERIFY(lines.contains("40"));
    QVERIFY(lines.contains("0 / 10"));
}

void TestPlanPrinting::failedPdfSaveLeavesNoFile()
{
    Dinner d(2, 2);
    QTemporaryDir dir;
    // The parent folder does not exist, so the file cannot be created at this path.
    const QString path = dir.filePath("no such folder/plan.pdf");
    ScriptedMessages messages(services_);
    ScriptedFileDialog dialog(services_);
    dialog.script({path});
    PlanPrintCommands(d.plan, services_).savePlanAsPdf(nullptr);
    QCOMPARE(messages.asked().size(), 1);
    // Only the start of the message is compared, up to the line break; what follows it is left
    // open.
    QVERIFY(messages.asked()[0].text.startsWith("Cannot Save '" + QDir::toNativeSeparators(path) + "'\n"));
    QCOMPARE(messages.asked()[0].title, QStringLiteral("ERROR"));
    QVERIFY(!QFile::exists(path));

    // Cancelling the file dialog does nothing at all.
    messages.clear();
    // An empty path stands for a cancelled dialog. The messages were cleared first, so the check
    // below counts from zero.
    dialog.script({QString()});
    PlanPrintCommands(d.plan, services_).savePlanAsPdf(nullptr);
    QVERIFY(messages.asked().isEmpty());
}

void TestPlanPrinting::printsThroughTheQueue()
{
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    // Checked before anything is printed: without it the job would go to whatever printer happens
    // to be the default.
    QVERIFY2(!printer.isNull() && printer.makeAndModel().contains("CUPS-PDF"),
             "No CUPS-PDF default queue to print through (scripts/setup-printer.sh makes one)");
    QString out;
    QFile conf("/etc/cups/cups-pdf.conf");
    if (conf.open(QIODevice::ReadOnly)) {
        // MultilineOption lets ^ match at the start of each line, so a line commented out with #
        // is passed over and the capture is the path after "Out".
        const QRegularExpressionMatch m = QRegularExpression(R"(^Out\s+(\S+))", QRegularExpression::MultilineOption)
                                              .match(QString::fromUtf8(conf.readAll()));
        out = m.hasMatch() ? m.captured(1) : QString();
    }
    QVERIFY2(QDir(out).exists(), "the CUPS-PDF output folder is unknown");

    Dinner d(12, 8);
    // The job's title carries the heading: it names the file the queue writes.
    const QString token = "Plan" + QUuid::createUuid().toString(QUuid::Id128).left(12);
    d.list.setListHeading(token.toStdString());
    ScriptedMessages messages(services_);
    PlanPrintCommands(d.plan, services_).printPlan(nullptr);
    QVERIFY(messages.asked().isEmpty());

    QString file;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     // Asked again until three things hold: a file with the token is there, lpstat
                     // lists no job any more, and pdfinfo can open the file. A file that is there
                     // but still being written is tried again.
                     const QStringList found = QDir(out).entryList({"*" + token + "*.pdf"}, QDir::Files);
                     if (found.isEmpty() || !run("lpstat", {"-o"}).trimmed().isEmpty())
                         return false;
                     file = QDir(out).filePath(found.first());
                     int code = -1;
                     run("pdfinfo", {file}, &code);
                     return code == 0;
                 },
                 90000),
             "the queue produced no PDF");
    verifyEverythingOnThePage(file, d, Sheet::TurnedOnPortrait);
    // Reached after a failed page check as well, since that returns from its helper alone, so the
    // output folder does not keep this job's file.
    QFile::remove(file);
}

void TestPlanPrinting::planWindowSavesThePlanAsPdf()
{
    ScriptedMessages messages(services_);
    ScriptedFileDialog dialog(services_);
    GuestList list;
    EditHistory history{list};
    TablePlan plan{list};
    EditState edit;
    {
        // Both windows live in this inner block. They are destroyed in reverse order, the plan
        // window before the main window, and both before the list and the plan they show.
        WFORM main(list, edit, services_);
        list.addGuest("Ann Lee", -1, 4);
        list.addGuest("Bob Lee", -1, 7);
        QVERIFY(plan.setTableProperties(7, {"Top Table", TableShape::Round, 8, false}));
        WPLAN window(main, plan);
        auto *menu = window.findChild<QMenu *>("mnuPlan");
        QVERIFY(menu);
        // Every item of the menu keeps a mnemonic of its own.
        QSet<QChar> letters;
        for (QAction *a : menu->actions()) {
            if (a->isSeparator())
                continue;
            // The letter after the ampersand is the mnemonic: "Pri&nt Plan" gives n. It is lowered
            // before it is compared, because N and n are the same key.
            const int amp = a->text().indexOf('&');
            QVERIFY2(amp >= 0, qPrintable(a->text()));
            const QChar letter = a->text().at(amp + 1).toLower();
            QVERIFY2(!letters.contains(letter), qPrintable(a->text()));
            letters << letter;
        }
        QCOMPARE(window.findChild<QAction *>("mnuPrintPlan")->text(), QStringLiteral("Pri&nt Plan\u2026"));
        QTemporaryDir dir;
        const QString path = dir.filePath("room.pdf");
        dialog.script({path});
        window.findChild<QAction *>("mnuSavePlanPdf")->trigger();
        QVERIFY(messages.asked().isEmpty());
        const QString text = run("pdftotext", {"-raw", path, "-"});
        QVERIFY2(text.contains("Ann Lee") && text.contains("Bob Lee") && text.contains("Top Table"), qPrintable(text));
        list.setDataChanged(false);
    }
}

QTEST_MAIN(TestPlanPrinting)
#include "test_planprinting.moc"
