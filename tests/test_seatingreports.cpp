// Place cards, table cards and the kitchen sheet: the lines and pages built,
// and what the printed PDF shows when read back with poppler.
#include "model/GuestList.h"
#include "model/Lines.h"
#include "printing/PrintCommand.h"
#include "printing/WPRPG.h"
#include "reports/CardDrawing.h"
#include "reports/ReportBuilder.h"
#include "reports/ReportDrawing.h"
#include "reports/SeatingReports.h"
#include "reports/WPRSEL.h"
#include "reports/WPRT.h"
#include "seating/SeatingMoves.h"
#include "support/FixedDate.h"
#include "support/ModalAnswer.h"
#include "support/PdfText.h"
#include "support/RecordingSurface.h"
#include "support/ScriptedFileDialog.h"
#include "support/ScriptedMessages.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

using namespace corv;
using corv::test::RecordingSurface;
using corv::test::ScriptedFileDialog;
using corv::test::ScriptedMessages;
using corv::test::whenModal;

namespace {

// The length is passed explicitly because a string_view need not end in a null character. The
// report's text fields go through here so that they can be compared with QString literals, which
// QCOMPARE prints readably when they differ.
QString q(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Gives the program's standard output, or a text starting with '<' when it doesn't start, crashes,
// exits with a non-zero code or takes longer than 60 seconds. A caller needs no error path of its
// own: the failure text doesn't match the pattern it looks for, so its own check fails.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

using Word = corv::test::PdfWord;
using corv::test::pdfPages;
using corv::test::pdfPageText;
using corv::test::pdfPageWords;

// Three tables in use (2, 5, 9) with two meals; guests named "Given Family" so
// that every name is two words found on its own.
struct Dinner {
    // The tests read this list again to work out what they expect, so guests added after
    // construction, such as the fifty in fullTableOnOnePage, count on both sides of a comparison.
    GuestList list;
    ReportSession session;
    // Indexed by table number. build() passes its address to buildReport, so a name has to be set
    // before build() or print() is called.
    TableNames tableNames{};
    QPointer<WPRT> open;
    Dinner()
    {
        list.setListHeading("Wedding Dinner");
        list.addMeal("Fish", 0);
        list.addMeal("Lamb", 0);
        struct G {
            const char *name;
            const char *meal;
            int table;
        };
        // Table 2 gets 3 guests, table 5 gets 4 and table 9 gets 8, which makes 15 seated. Owen
        // Oscar at table 0 is the one without a seat and must not turn up on a card or in a count.
        // The expected codes, page counts and kitchen totals below all rest on these numbers, so a
        // changed row here means changing them too.
        const G guests[] = {
            {"Adams Alice", "Fish", 2}, {"Baker Bruno", "Lamb", 2},
            {"Clark Cora", "", 2},      {"Dodd Dennis", "Fish", 5},
            {"Evans Erin", "Fish", 5},  {"Ford Felix", "Lamb", 5},
            {"Grant Gina", "Lamb", 5},  {"Hill Hector", "", 9},
            {"Irwin Iris", "Fish", 9},  {"Jones Jonah", "Lamb", 9},
            {"Kent Kara", "Fish", 9},   {"Lloyd Lena", "Lamb", 9},
            {"Moore Milo", "Fish", 9},  {"Nash Nora", "Fish", 9},
            {"Owen Oscar", "", 0},      {"Abcdefghijklmnopqrstuvwxyz Abcd", "Lamb", 9},
        };
        // An empty meal text becomes position -1, which the kitchen sheet counts as "No meal". The
        // meals have to be added before this loop, because mealPositionOf looks them up in the
        // list.
        for (const G &g : guests)
            list.addGuest(g.name, *g.meal ? mealPositionOf(list, g.meal) : -1, g.table);
    }
    // Builds a fresh report on each call, with a fixed calendar date so that the result doesn't
    // depend on the day of the run. The default range 1 to 99 takes in the three tables in use and
    // leaves out table 0.
    ReportState build(ReportKind kind, int first = 1, int last = 99) const
    {
        ReportSelection selection;
        selection.kind = kind;
        selection.firstTable = first;
        selection.lastTable = last;
        ReportState report;
        buildReport(list.state(), selection, CalendarDate{2026, 12, 22}, report, &tableNames);
        return report;
    }
    // Guests of the tables, in table order, each as "name:table".
    QStringList seated(int first, int last) const
    {
        // Worked out from the guest list alone, not from a report, so that it can serve as the
        // expected value. Seats are counted from 1, and each seat holds an index into guests(). A
        // table without guests adds nothing, so a wide range such as 1 to 99 is fine.
        QStringList out;
        for (int t = first; t <= last; ++t)
            for (int j = 1; j <= list.guestsAtTable(t); ++j)
                out << QStringLiteral("%1:%2")
                           .arg(q(trimmed(guestName(list.guests()[size_t(list.table(t)[j])]))))
                           .arg(t);
        return out;
    }
};

// Puts the code letters of the lines in one string, so that a whole report can be compared at a
// glance: "ccc*" is three cards and the end line. '@' stands between two pages and '*' closes the
// report.
QString codes(const ReportState &report)
{
    QString out;
    // Lines are numbered from 1, and lineCount leaves out the closing '*' line, hence the + 1. The
    // second bound keeps the loop inside the vector if that closing line is absent.
    for (int n = 1; n <= report.lineCount + 1 && n <= int(report.lines.size()); ++n)
        out += QLatin1Char(report.line(n).code);
    return out;
}

// The next report dialog: an option, the table range, OK.
void chooseInReportDialog(int option, const QString &from, const QString &to)
{
    // Has to be called before the dialog opens, since the dialog is modal and the call that opens
    // it doesn't return until it is answered. The lambda runs after this function has returned, so
    // it captures its values by copy.
    whenModal<WPRSEL>([=](WPRSEL *dialog) {
        auto *r = dialog->findChild<QRadioButton *>(QStringLiteral("prformat%1").arg(option));
        // The click goes near the left edge, at half height, where the round indicator is. A radio
        // button reacts only within its indicator and label, so a click in the centre of a wide
        // button could miss.
        QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(6, r->height() / 2));
        for (auto [name, text] : {std::pair{"ftable", from}, std::pair{"ttable", to}}) {
            auto *box = dialog->findChild<QLineEdit *>(name);
            // Selecting the old text first makes the typed number replace it instead of being
            // added to it.
            box->selectAll();
            QTest::keyClicks(box, text);
        }
        QTest::mouseClick(dialog->findChild<QPushButton *>("pOk"), Qt::LeftButton);
    });
}

} // namespace

// The tests go from the inside out: first the report lines as data, then font size and card
// positions on a recording surface, then real PDF files read back, and last the preview window.
// When several fail together, the earliest one is usually the place to start.
class TestSeatingReports : public QObject {
    Q_OBJECT
    corv::Services services_;
private slots:
    void initTestCase();
    void cleanup();
    void placeCardLines_data();
    void placeCardLines();
    void tableCardLines();
    void kitchenSheetLines();
    void nameSizeFitsTheLongestName_data();
    void nameSizeFitsTheLongestName();
    void cardsDrawCutMarksInsideThePage();
    void placeCardsInPdf_data();
    void placeCardsInPdf();
    void tableCardsInPdf();
    void fullTableOnOnePage();
    void kitchenSheetInPdf();
    void previewShowsCards_data();
    void previewShowsCards();

private:
    // Returns the path of the PDF, or a text starting with '<' that says what went wrong. Callers
    // check for the '<' before they read the file. The QVERIFY macros can't be used inside,
    // because they return without a value.
    QString print(const Dinner &dinner, ReportKind kind, int first, int last, const QString &name);
    // Every guest expected once, whole on its own card, with the card's own table under the name.
    void verifyPlaceCards(const QString &file, const QStringList &expected);
    // Shared by all tests of the run, so each PDF needs a file name of its own. The directory and
    // its contents are removed when the test object is destroyed.
    QTemporaryDir dir_;
};

void TestSeatingReports::initTestCase()
{
    QVERIFY(dir_.isValid());
}

// Runs after every test function and every data row. It keeps processing events until no top-level
// widget is left, hidden ones included, so a window that outlives its test is reported here and
// can't disturb the next one.
void TestSeatingReports::cleanup()
{
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

// The marks column has one character per line: 'l' and 'r' for the left and right card of a pair,
// 'o' for a last card alone in its row, and a space for a line that isn't a card. Tables 2 to 5
// seat 7 guests: six cards fill a page as "lrlrlr", the seventh starts the next page as 'o'.
void TestSeatingReports::placeCardLines_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QString>("marks");
    QTest::newRow("all tables: six cards a page") << 1 << 99 << "cccccc@cccccc@ccc*"
                                                  << "lrlrlr lrlrlr lro ";
    QTest::newRow("one table") << 2 << 2 << "ccc*"
                               << "lro ";
    QTest::newRow("two tables") << 2 << 5 << "cccccc@c*"
                                << "lrlrlr o ";
    QTest::newRow("a range with nobody seated") << 10 << 20 << "*"
                                                << " ";
}

void TestSeatingReports::placeCardLines()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QString, codes);
    QFETCH(QString, marks);
    Dinner d;
    const ReportState report = d.build(ReportKind::PlaceCards, first, last);
    // The :: is needed because the fetched column of the same name hides the function.
    QCOMPARE(::codes(report), codes);
    QString shownMarks;
    QStringList cards;
    for (const ReportLine &line : report.lines) {
        // Lines other than cards give a space, which keeps the marks in step with the codes,
        // position by position.
        shownMarks += line.code == 'c' ? QLatin1Char(line.mark) : QLatin1Char(' ');
        if (line.code == 'c') {
            cards << QStringLiteral("%1:%2").arg(q(trimmed(line.name)), q(trimmed(line.table)));
            QCOMPARE(line.meal, guestMeal(d.list.guests()[size_t(d.list.findGuest(line.name))]));
        }
    }
    QCOMPARE(shownMarks, marks);
    // Compares order as well as content: cards run by table and then by seat, and a guest left out
    // or printed twice shows up here.
    QCOMPARE(cards, d.seated(first, last));
    // '@' stands only between pages, so there is one page more than there are '@' lines. An empty
    // range still makes one page, with just the end line.
    QCOMPARE(report.pageCount, int(codes.count('@')) + 1);
    QCOMPARE(report.title, std::string("Place Cards"));
}

void TestSeatingReports::tableCardLines()
{
    Dinner d;
    const ReportState report = d.build(ReportKind::TableCards, 3, 9);
    // One page a table in use: its number, then its guests.
    QCOMPARE(codes(report), QStringLiteral("tgggg@tgggggggg*"));
    QCOMPARE(report.pageCount, 2);
    QCOMPARE(report.line(1).table, std::string(" 5"));
    QCOMPARE(report.line(7).table, std::string(" 9"));
    QStringList names;
    for (const ReportLine &line : report.lines)
        if (line.code == 'g')
            names << q(trimmed(line.name));
    QStringList expected;
    // Cuts the ":table" part off, since a guest line on a table card is compared by name alone.
    for (const QString &s : d.seated(3, 9))
        expected << s.section(QLatin1Char(':'), 0, 0);
    QCOMPARE(names, expected);
    QCOMPARE(report.title, std::string("Table Cards"));
}

void TestSeatingReports::kitchenSheetLines()
{
    Dinner d;
    const ReportState report = d.build(ReportKind::KitchenSheet, 1, 5);
    QCOMPARE(codes(report), QStringLiteral("AB[hnnn[kll[m*"));
    // The key: each meal with its number and its guests at the tables of the range.
    QCOMPARE(q(report.line(5).table + report.line(5).meal + report.line(5).count1),
             QStringLiteral(" 1Fish                   3"));
    QCOMPARE(q(report.line(6).table + report.line(6).meal + report.line(6).count1),
             QStringLiteral(" 2Lamb                   3"));
    QCOMPARE(q(report.line(7).table + report.line(7).meal + report.line(7).count1),
             QStringLiteral("  No meal                1"));
    QCOMPARE(q(report.line(9).cells), QStringLiteral("    1    2 NoneTotal"));
    QCOMPARE(q(report.line(10).table + report.line(10).cells), QStringLiteral(" 2    1    1    1    3"));
    QCOMPARE(q(report.line(11).table + report.line(11).cells), QStringLiteral(" 5    2    2    0    4"));
    QCOMPARE(q(report.line(13).cells), QStringLiteral("    3    3    1    7"));
    QCOMPARE(report.pageCount, 1);
    QCOMPARE(report.title, std::string("Kitchen Sheet"));

    // Many tables: the rows go on, under their column titles, on the next page.
    GuestList many;
    // With a single meal at position 0, the odd tables order Fish and the even ones nothing. Of 99
    // tables that makes 50 Fish and 49 without a meal, the three totals checked at the end.
    many.addMeal("Fish", 0);
    for (int t = 1; t <= 99; ++t)
        many.addGuest("Guest " + std::to_string(100 + t), t % 2 ? 0 : -1, t);
    ReportSelection selection;
    selection.kind = ReportKind::KitchenSheet;
    ReportState big;
    buildReport(many.state(), selection, CalendarDate{2026, 12, 22}, big);
    const QString c = codes(big);
    QCOMPARE(big.pageCount, 2);
    QCOMPARE(c.count('l'), 99);
    // Page one holds 50 table rows and page two the other 49. The second page repeats the headings
    // and column titles but not the meal key, and the totals come once, after the last row.
    QVERIFY2(c.startsWith("AB[hnn[k" + QString(50, 'l') + "@AB[k" + QString(49, 'l') + "[m*"), qPrintable(c));
    // The last line is the '*' end line, so the totals are the one before it.
    QCOMPARE(q(big.lines[big.lines.size() - 2].cells), QStringLiteral("   50   49   99"));
}

// The text width is characters × 12 × size. For 30 characters, size 13 takes 4680 of the 4800
// twips and size 14 would take 5040, so 13 is right. Five characters would fit at a far larger
// size, so the limit of 24 decides. Ten characters at 20 take exactly 2400, which shows that an
// exact fit is allowed.
void TestSeatingReports::nameSizeFitsTheLongestName_data()
{
    QTest::addColumn<int>("characters");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("most");
    QTest::addColumn<double>("size");
    // The stand-in surface: a character is 12 twips a point wide.
    QTest::newRow("30 characters in 4800 twips") << 30 << 4800.0 << 40.0 << 13.0;
    QTest::newRow("a short name is capped by the card's height") << 5 << 4800.0 << 24.0 << 24.0;
    QTest::newRow("exactly fitting") << 10 << 2400.0 << 40.0 << 20.0;
}

void TestSeatingReports::nameSizeFitsTheLongestName()
{
    QFETCH(int, characters);
    QFETCH(double, width);
    QFETCH(double, most);
    QFETCH(double, size);
    RecordingSurface s;
    QCOMPARE(fitFontSize(s, characters, width, most), size);
    // fitFontSize also leaves the surface set to the size it returns, so a caller can draw
    // straight away; the width check below measures with that size.
    QCOMPARE(s.fontSize(), size);
    QVERIFY(s.textWidth(std::string(size_t(characters), 'W')) <= width);
}

void TestSeatingReports::cardsDrawCutMarksInsideThePage()
{
    Dinner d;
    // Table 9 seats 8 guests, so the first page is full with six cards. The loop below stops at
    // the page break and draws only those.
    const ReportState report = d.build(ReportKind::PlaceCards, 9, 9);
    RecordingSurface s(11520);
    DrawingState drawing;
    drawing.device = DrawingDevice::Printer;
    // The layout has to be computed before the first drawLine, on the same surface and drawing
    // state.
    computeLayout(s, drawing, ReportTexts{});
    for (const ReportLine &line : report.lines) {
        if (line.code == '@' || line.code == '*')
            break;
        drawLine(s, drawing, line, ReportTexts{});
    }
    // Three rows of two: names centred on their card, every name whole.
    const CardGeometry g = cardGeometry(11520, 0);
    int names = 0;
    for (const auto &p : s.prints()) {
        // Only the names are printed in bold, so this picks them out from the other texts on a
        // card. The count of six afterwards confirms it.
        if (!p.bold)
            continue;
        ++names;
        // The right edge comes from the recorded font size and the surface's own character width.
        // The check allows one twip of rounding on either side.
        const double right = p.x + double(p.text.size()) * s.charWidth(p.size);
        const int column = p.x < g.left(1) ? 0 : 1;
        QVERIFY2(p.x >= g.left(column) + g.padding - 1 && right <= g.left(column) + g.width - g.padding + 1,
                 p.text.c_str());
    }
    QCOMPARE(names, 6);
    // Two cards share a row, so six cards move the position down by three rows, each a card's
    // height plus the gap.
    QCOMPARE(s.currentY(), 3 * (g.height + g.gap));
}

// Prints through the real command, with a scripted click on OK. The dialog answer and the message
// recorder have to be in place before runPrintCommand, which opens the dialog. The request holds
// pointers to the local variables, so these must live until the command returns.
QString TestSeatingReports::print(const Dinner &dinner, ReportKind kind, int first, int last, const QString &name)
{
    ReportState report = dinner.build(kind, first, last);
    DrawingState drawing;
    ReportTexts texts{dinner.list.listHeading(), report.title, report.date};
    RecordingSurface previewSurface;
    computeLayout(previewSurface, drawing, texts);
    QWidget preview;
    preview.show();
    int firstShown = 1;
    int lastShown = 25;
    PrintRequest request;
    request.services = &services_;
    request.preview = &preview;
    request.report = &report;
    request.drawing = &drawing;
    request.texts = texts;
    request.previewSurface = &previewSurface;
    request.firstShownLine = &firstShown;
    request.lastShownLine = &lastShown;
    request.printingDialogMs = 10;
    request.outputFile = dir_.filePath(name);
    whenModal<WPRPG>([](WPRPG *d) { QTest::mouseClick(d->findChild<QPushButton *>("cOk"), Qt::LeftButton); });
    ScriptedMessages messages(services_);
    // A message box during printing counts as a failure, and so does a PDF whose page count
    // differs from the report's.
    runPrintCommand(request);
    if (!messages.asked().isEmpty())
        return QStringLiteral("<print failed: %1>").arg(messages.asked().first().text);
    if (pdfPages(request.outputFile) != report.pageCount)
        return QStringLiteral("<%1 pages, not %2>").arg(pdfPages(request.outputFile)).arg(report.pageCount);
    return request.outputFile;
}

void TestSeatingReports::verifyPlaceCards(const QString &file, const QStringList &expected)
{
    // Every guest of the tables once, whole on one line, and under the name the
    // card's own table.
    const QRegularExpressionMatch size = QRegularExpression(R"(Page size:\s+([\d.]+) x)").match(run("pdfinfo", {file}));
    // The page width is read from the file, so the middle that separates left from right cards
    // doesn't depend on the paper size.
    QVERIFY(size.hasMatch());
    const double middle = size.captured(1).toDouble() / 2;
    QStringList found;
    QStringList everyName;
    for (int page = 1; page <= pdfPages(file); ++page) {
        const QList<Word> words = pdfPageWords(file, page);
        for (int i = 0; i + 1 < words.size(); ++i) {
            // A guest's name is two neighbouring words on one line. Tops more than one unit apart
            // mean that the second word belongs to another line.
            const Word &a = words[i];
            const Word &b = words[i + 1];
            const QString name = a.text + QLatin1Char(' ') + b.text;
            if (qAbs(b.box.top() - a.box.top()) > 1)
                continue;
            // The colon makes the comparison cover the whole name. If the long name were printed
            // as "Abcdefghijklmnopqrstuvwxyz Abc", it wouldn't match the expected "... Abcd:9",
            // and the guest would be missing from the result.
            bool known = false;
            for (const QString &e : expected)
                known |= e.startsWith(name + QLatin1Char(':'));
            if (!known)
                continue;
            everyName << name;
            // The "Table" word nearest below the name, within the name's card.
            int table = -1;
            // Stopping one word early guarantees that a word follows the "Table" found; that next
            // word is read as the table number.
            for (int j = 0; j + 1 < words.size(); ++j) {
                const Word &t = words[j];
                if (t.text != "Table" || t.box.top() <= a.box.center().y() || t.box.right() < a.box.left() ||
                    t.box.left() > b.box.right())
                    continue;
                if (table < 0 || t.box.top() < words[table].box.top())
                    table = j;
            }
            QVERIFY2(table >= 0, qPrintable(name));
            // Whole on its own card: a left card's name ends before the middle of
            // the sheet, a right card's starts after it.
            QVERIFY2((b.box.right() < middle) == (a.box.left() < middle), qPrintable(name));
            QVERIFY2(words[table].box.height() < a.box.height(), qPrintable(name)); // the name is the large text
            found << name + QLatin1Char(':') + words[table + 1].text;
        }
    }
    // Words come in page order and guests in table order, so both lists are sorted first. Repeated
    // entries stay in, so a card printed twice fails the comparison.
    found.sort();
    QStringList sortedExpected = expected;
    sortedExpected.sort();
    QCOMPARE(found, sortedExpected);
    QCOMPARE(everyName.size(), expected.size());
}

void TestSeatingReports::placeCardsInPdf_data()
{
    QTest::addColumn<bool>("savedAsPdf");
    QTest::newRow("printed") << false;
    QTest::newRow("saved as PDF from the preview") << true;
}

void TestSeatingReports::placeCardsInPdf()
{
    QFETCH(bool, savedAsPdf);
    Dinner d;
    QString file;
    if (!savedAsPdf) {
        file = print(d, ReportKind::PlaceCards, 2, 9, "place.pdf");
    } else {
        // This way goes through the windows: report dialog, preview, PDF button, file dialog and
        // print dialog. Each answer is set up before the click or call that needs it.
        corv::test::FixedDate date(services_, {2026, 12, 22});
        chooseInReportDialog(7, "2", "9");
        QPointer<WPRT> w = openReportWindow(d.list, d.session, d.open, services_, nullptr);
        QVERIFY(QTest::qWaitFor([&w] { return w && w->showsReport(); }, 10000));
        ScriptedFileDialog files(services_);
        ScriptedMessages messages(services_);
        file = dir_.filePath("saved.pdf");
        files.script({file});
        whenModal<WPRPG>([](WPRPG *r) { QTest::mouseClick(r->findChild<QPushButton *>("cOk"), Qt::LeftButton); });
        QTest::mouseClick(w->findChild<QPushButton *>("pPdf"), Qt::LeftButton);
        // The file may exist while a dialog is still open, so the wait covers both.
        QTRY_VERIFY(QFile::exists(file) && !QApplication::activeModalWidget());
        // value(0) gives a default entry for an empty list, so the message text can be evaluated
        // even when nothing was asked.
        QVERIFY2(messages.asked().isEmpty(), qPrintable(messages.asked().value(0).text));
        w->close();
    }
    QVERIFY2(!file.startsWith('<'), qPrintable(file));
    verifyPlaceCards(file, d.seated(2, 9));
    QCOMPARE(pdfPages(file), 3);
}

void TestSeatingReports::tableCardsInPdf()
{
    Dinner d;
    d.tableNames[5] = "Top Table";
    const QString file = print(d, ReportKind::TableCards, 1, 99, "tables.pdf");
    QVERIFY2(!file.startsWith('<'), qPrintable(file));
    // One page per table in use, in ascending order, so page 2 belongs to table 5, the only one
    // with a name set.
    const int tables[] = {2, 5, 9};
    for (int page = 1; page <= 3; ++page) {
        const int t = tables[page - 1];
        const QString text = pdfPageText(file, page);
        const QByteArray where = "page " + QByteArray::number(page) + ":\n" + text.toUtf8();
        // The number is the largest word of the page.
        const QList<Word> words = pdfPageWords(file, page);
        const Word *largest = nullptr;
        for (const Word &w : words)
            if (!largest || w.box.height() > largest->box.height())
                largest = &w;
        QVERIFY2(largest && largest->text == QString::number(t), where);
        // Goes through all 15 seated guests on each page: a name must appear exactly once on its
        // own table's page and not at all on the others.
        for (const QString &guest : d.seated(1, 99)) {
            const QString name = guest.section(QLatin1Char(':'), 0, 0);
            const bool here = guest.section(QLatin1Char(':'), 1).toInt() == t;
            QVERIFY2(text.count(name) == (here ? 1 : 0), qPrintable(name + " on " + where));
        }
        QVERIFY2(!text.contains("Owen Oscar"), where);
        // The table's name from the plan, under its number, on its own card only.
        QCOMPARE(text.contains("Top Table"), t == 5);
    }
}

void TestSeatingReports::fullTableOnOnePage()
{
    // Fifty guests with names of 30 characters: the table's card is still one sheet.
    Dinner d;
    d.tableNames[40] = "Abcdefghijklmnopqrstuvwxyz Abc";
    // "Fullname" with three digits, a space and 18 letters makes 30 characters. Counting from 100
    // keeps all the names equally long and different from each other.
    for (int i = 0; i < 50; ++i)
        d.list.addGuest("Fullname" + std::to_string(100 + i) + " Abcdefghijklmnopqr", -1, 40);
    const QString file = print(d, ReportKind::TableCards, 40, 40, "full.pdf");
    QVERIFY2(!file.startsWith('<'), qPrintable(file));
    // Only page 1 is read, so a name that had moved to a second page would be missing from this
    // text.
    const QString text = pdfPageText(file, 1);
    QVERIFY2(text.contains("Abcdefghijklmnopqrstuvwxyz Abc"), qPrintable(text));
    for (int i = 0; i < 50; ++i)
        QVERIFY2(text.contains(QStringLiteral("Fullname%1 Abcdefghijklmnopqr").arg(100 + i)), qPrintable(text));
}

void TestSeatingReports::kitchenSheetInPdf()
{
    Dinner d;
    const QString file = print(d, ReportKind::KitchenSheet, 1, 99, "kitchen.pdf");
    QVERIFY2(!file.startsWith('<'), qPrintable(file));
    const QString text = pdfPageText(file, 1);
    QVERIFY2(text.contains("Wedding Dinner"), qPrintable(text));
    QVERIFY2(text.contains("Kitchen Sheet"), qPrintable(text));
    // The key, then one row a table and the totals, as the caterer reads them.
    QStringList rows;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString simple = line.simplified();
        // Picks the table rows out of the page text by their shape: a key row is a number and a
        // meal, or "No meal", then a count; the others are "Table", a number or "Totals" followed
        // by four fields. simplified() first reduces the column spacing to single spaces.
        if (QRegularExpression(R"(^(\d+ \S+|No meal) \d+$)").match(simple).hasMatch() ||
            QRegularExpression(R"(^(Table|\d+|Totals)( \S+){4}$)").match(simple).hasMatch())
            rows << simple;
    }
    // The totals are sums over the rows: Fish 1 + 2 + 4 = 7, Lamb 1 + 2 + 3 = 6, no meal 1 + 0 + 1
    // = 2, together 15. Owen Oscar has no meal either but isn't seated, so he isn't counted.
    QCOMPARE(rows, (QStringList{"1 Fish 7", "2 Lamb 6", "No meal 2", "Table 1 2 None Total", "2 1 1 1 3", "5 2 2 0 4",
                                "9 4 3 1 8", "Totals 7 6 2 15"}));
}

void TestSeatingReports::previewShowsCards_data()
{
    // The option number selects the radio button in the report dialog. The page label is compared
    // with its leading space.
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("pages");
    QTest::addColumn<bool>("scrollBar");
    QTest::newRow("Place Cards") << 7 << " 1" << true;
    QTest::newRow("Table Cards") << 8 << " 1" << true;
    QTest::newRow("Kitchen Sheet") << 9 << " 1" << false;
}

void TestSeatingReports::previewShowsCards()
{
    QFETCH(int, option);
    QFETCH(QString, pages);
    QFETCH(bool, scrollBar);
    corv::test::FixedDate date(services_, {2026, 12, 22});
    Dinner d;
    chooseInReportDialog(option, "2", "2");
    QPointer<WPRT> w = openReportWindow(d.list, d.session, d.open, services_, nullptr);
    QVERIFY(QTest::qWaitFor([&w] { return w && w->showsReport(); }, 10000));
    QCOMPARE(w->findChild<QLabel *>("npg")->text(), pages);
    // Three cards are fewer than 21 lines but taller than the picture: it scrolls.
    QCOMPARE(w->findChild<QScrollBar *>("VScroll1")->isVisibleTo(w), scrollBar);
    // Counts the pixels that aren't white. This shows only that something was drawn; the texts and
    // positions are checked by the tests above.
    const QImage picture = w->surface().picture().toImage();
    int ink = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ink += picture.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
    QVERIFY(ink > 100);
    w->close();
}

// Supplies a main() with the QApplication that the widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestSeatingReports)
#include "test_seatingreports.moc"
