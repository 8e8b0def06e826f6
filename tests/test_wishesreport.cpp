// The Seating Wishes report: every party and apart pair with their tables and
// each broken wish marked, as the preview shows it, as a printed PDF reads, and
// where the report dialog offers it.
#include "model/GuestList.h"
#include "model/Lines.h"
#include "printing/PrintCommand.h"
#include "printing/WPRPG.h"
#include "reports/ReportBuilder.h"
#include "reports/ReportDrawing.h"
#include "reports/ReportSession.h"
#include "reports/WPRSEL.h"
#include "reports/WPRT.h"
#include "support/FixedDate.h"
#include "support/ModalAnswer.h"
#include "support/PdfText.h"
#include "support/RecordingSurface.h"
#include "support/ScriptedMessages.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace corv;
using corv::test::RecordingSurface;
using corv::test::ScriptedMessages;
using corv::test::whenModal;

namespace {

// Pointer and length go in together, because a string_view need not end in a null character; the
// bytes are read as UTF-8.
QString q(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

using Names = std::vector<std::string>;

// A small dinner whose seating keeps some wishes and breaks others.
struct Dinner {
    GuestList list;
    PlanWishes wishes;
    Dinner()
    {
        list.setListHeading("Lee Wedding");
        // Table 0 means no table. Of the parties below, the first sits whole at table 4, the
        // second is split over tables 2 and 3 with Cy Wu unseated, the third has nobody seated and
        // the fourth has one of its two seated.
        const std::pair<const char *, int> guests[] = {
            {"Ann Lee", 4}, {"Al Lee", 4},   {"Bo Wu", 2},    {"Bea Wu", 3},  {"Cy Wu", 0},   {"Dan Orr", 0},
            {"Dee Orr", 0}, {"Eve Pike", 5}, {"Fay Pike", 0}, {"Gil Roe", 6}, {"Hal Kim", 6}, {"Ivy Ng", 0},
        };
        for (auto [name, table] : guests)
            list.addGuest(name, -1, table);
        // A reserve has no table, yet that does not break the party: the expected text reads
        // "Together 6" from Gil Roe's table alone.
        list.addReserve("Res Roe");
        wishes.parties = {Names{"Ann Lee", "Al Lee"}, Names{"Bo Wu", "Bea Wu", "Cy Wu"}, Names{"Dan Orr", "Dee Orr"},
                          Names{"Eve Pike", "Fay Pike"}, Names{"Gil Roe", "Res Roe"}};
        // One pair sits apart at tables 4 and 2, one is broken with both at table 6, and one is
        // still open because Ivy Ng has no table. With parties 2 and 4 that makes 3 broken out of
        // 5 + 3 wishes, the count near the end of kBody.
        wishes.apart = {{"Ann Lee", "Bo Wu"}, {"Hal Kim", "Gil Roe"}, {"Ivy Ng", "Ann Lee"}};
    }
    ReportState build() const
    {
        ReportSelection selection;
        selection.kind = ReportKind::SeatingWishes;
        ReportState report;
        // The fixed date keeps the heading the same on any day: it prints as 12/22/26.
        buildReport(list.state(), selection, CalendarDate{2026, 12, 22}, report, nullptr, &wishes);
        return report;
    }
};

// What the report says below its page heading, as printed: the words of each
// drawn line in order, a broken wish's mark included.
const QStringList kBody{
    "Parties Wish Table",
    "Party 1 Together 4",
    "Ann Lee 4",
    "Al Lee 4",
    "! Party 2 BROKEN: at 2 tables",
    "Bo Wu 2",
    "Bea Wu 3",
    "Cy Wu *",
    "Party 3 Not seated yet",
    "Dan Orr *",
    "Dee Orr *",
    "! Party 4 BROKEN: 1 without a table",
    "Eve Pike 5",
    "Fay Pike *",
    "Party 5 Together 6",
    "Gil Roe 6",
    "Res Roe On the reserve list *",
    "Kept Apart Wish Table",
    "Apart 1 Apart",
    "Ann Lee 4",
    "Bo Wu 2",
    "! Apart 2 BROKEN: both at table 6",
    "Hal Kim 6",
    "Gil Roe 6",
    "Apart 3 Apart, not all seated yet",
    "Ivy Ng *",
    "Ann Lee 4",
    "Wishes broken : 3 of 8",
    "! = Wish broken * = No table",
};

// Each line drawn on its own: its prints in the order drawn, joined and simplified.
QStringList drawnLines(const ReportState &report, const ReportTexts &texts)
{
    RecordingSurface surface;
    DrawingState state;
    state.device = DrawingDevice::Printer;
    // The layout goes into the drawing state that drawLine works from, so it comes before the
    // first line is drawn.
    computeLayout(surface, state, texts);
    QStringList out;
    // Report lines count from 1 up to and including lineCount.
    for (int n = 1; n <= report.lineCount; ++n) {
        // Without this the prints of earlier lines would pile up and be repeated in each later
        // entry.
        surface.clearRecord();
        drawLine(surface, state, report.line(n), texts);
        QStringList words;
        for (const auto &p : surface.prints())
            words << q(p.text);
        // simplified() shrinks the padding between columns to single spaces. A line that prints
        // nothing but blanks is left out, which is why kBody has no empty entries.
        const QString line = words.join(u' ').simplified();
        if (!line.isEmpty())
            out << line;
    }
    return out;
}

} // namespace

class TestWishesReport : public QObject {
    Q_OBJECT
    corv::Services services_;
private slots:
    void initTestCase();
    void cleanup();
    void linesOfKeptAndBrokenWishes();
    void noWishes();
    void longReportKeepsEachWishOnAPage();
    void printedPdfReadsTheSame();
    void offeredOnlyWithWishes_data();
    void offeredOnlyWithWishes();

private:
    QTemporaryDir dir_;
};

void TestWishesReport::initTestCase()
{
    QVERIFY(dir_.isValid());
}

void TestWishesReport::cleanup()
{
    // topLevelWidgets() counts hidden windows too, so a closed window must really be destroyed
    // before the next test starts. QTRY_VERIFY runs the event loop while it waits, which lets
    // deferred deletes happen.
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestWishesReport::linesOfKeptAndBrokenWishes()
{
    const Dinner d;
    const ReportState report = d.build();
    QCOMPARE(q(report.title), QStringLiteral("Seating Wishes"));
    QCOMPARE(report.pageCount, 1);
    const QStringList lines = drawnLines(report, {d.list.listHeading(), report.title, report.date});
    // The first two drawn lines are the page heading; what follows is compared with the same list
    // the PDF test uses.
    QCOMPARE(lines.mid(0, 2), (QStringList{"Lee Wedding Page 1", "Seating Wishes 12/22/26"}));
    QCOMPARE(lines.mid(2), kBody);
}

void TestWishesReport::noWishes()
{
    Dinner d;
    // The guests stay and only the wishes go, so build() still hands over a wishes object, though
    // an empty one.
    d.wishes = {};
    const ReportState report = d.build();
    const QStringList lines = drawnLines(report, {d.list.listHeading(), report.title, report.date});
    QCOMPARE(lines.mid(2), QStringList{"No seating wishes"});
}

// Parties of five on a long list: pages break between wishes, never inside one,
// and every page starts with the heading.
void TestWishesReport::longReportKeepsEachWishOnAPage()
{
    Dinner d;
    d.wishes = {};
    // Party p sits whole at table 1 + p % 9, so parties 0, 9, 18 and 27 share table 1 and every
    // wish is kept. With one line for the wish and five for its guests, 30 parties give 180 lines,
    // more than three pages of 58.
    for (int p = 0; p < 30; ++p) {
        Names party;
        for (int g = 0; g < 5; ++g) {
            const std::string name = "Guest " + std::to_string(p) + "-" + std::to_string(g);
            d.list.addGuest(name, -1, 1 + p % 9);
            party.push_back(name);
        }
        d.wishes.parties.push_back(party);
    }
    const ReportState report = d.build();
    QVERIFY(report.pageCount >= 3);
    int page = 0;
    int linesOnPage = 0;
    bool inWish = false;
    for (int n = 1; n <= report.lineCount; ++n) {
        const ReportLine &line = report.line(n);
        // An 'A' line is the heading that opens a page, and its table field carries the page
        // number.
        if (line.code == 'A') {
            ++page;
            QCOMPARE(q(trimmed(line.table)), QString::number(page));
            QVERIFY2(!inWish, qPrintable(QStringLiteral("page %1 starts inside a wish").arg(page)));
            linesOnPage = 0;
        }
        // A line coded '@' must have a heading directly after it, so it cannot be the last line of
        // the report.
        if (line.code == '@')
            QCOMPARE(report.line(n + 1).code, 'A');
        ++linesOnPage;
        QVERIFY(linesOnPage <= 58);
        if (line.code == 'v')
            inWish = true;
        else if (line.code != 'x')
            inWish = false;
    }
    QCOMPARE(page, report.pageCount);
}

void TestWishesReport::printedPdfReadsTheSame()
{
    const Dinner d;
    ReportState report = d.build();
    DrawingState drawing;
    ReportTexts texts{d.list.listHeading(), report.title, report.date};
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
    // The request holds addresses of locals, which stay alive until runPrintCommand has returned.
    request.firstShownLine = &firstShown;
    request.lastShownLine = &lastShown;
    request.printingDialogMs = 10;
    request.outputFile = dir_.filePath("wishes.pdf");
    // The click is set up before the command runs, because the modal dialog holds up
    // runPrintCommand until it is answered.
    whenModal<WPRPG>([](WPRPG *dialog) { QTest::mouseClick(dialog->findChild<QPushButton *>("cOk"), Qt::LeftButton); });
    ScriptedMessages messages(services_);
    runPrintCommand(request);
    QVERIFY(messages.asked().isEmpty());
    QCOMPARE(corv::test::pdfPages(request.outputFile), 1);

    QStringList lines;
    for (const QString &line : corv::test::pdfPageText(request.outputFile, 1).split(u'\n')) {
        if (!line.simplified().isEmpty())
            lines << line.simplified();
    }
    // The heading's larger face puts the page number on a line of its own.
    const QString text = lines.join(u'\n');
    QVERIFY2(text.contains("Lee Wedding Page"), qPrintable(text));
    QVERIFY2(text.contains("Seating Wishes 12/22/26"), qPrintable(text));
    // If the first title is missing, indexOf gives -1; raising that to 0 keeps the whole text, and
    // the comparison below then fails on it.
    lines = lines.mid(std::max<qsizetype>(lines.indexOf("Parties Wish Table"), 0));
    QCOMPARE(lines, kBody);
}

void TestWishesReport::offeredOnlyWithWishes_data()
{
    QTest::addColumn<bool>("withWishes");
    QTest::newRow("wishes") << true;
    QTest::newRow("none") << false;
}

// The dialog offers the report beside the other seating reports while the plan
// holds a wish, and the preview then shows it.
void TestWishesReport::offeredOnlyWithWishes()
{
    QFETCH(bool, withWishes);
    corv::test::FixedDate date(services_, {2026, 12, 22});
    Dinner d;
    if (!withWishes)
        d.wishes = {};
    ReportSession session;
    // The session asks for the wishes through this call and gets a copy of what d holds at that
    // moment, so d must outlive the use of the session.
    session.wishes = [&d] { return d.wishes; };
    QPointer<WPRT> open;
    QString caption;
    bool enabled = false;
    whenModal<WPRSEL>([&](WPRSEL *dialog) {
        auto *option = dialog->findChild<QRadioButton *>("prformat10");
        // Caption and state are read while the dialog still exists and are checked after it has
        // closed.
        caption = option->text();
        enabled = option->isEnabled();
        // The click lands near the left edge, on the round indicator, since a radio button wider
        // than its text ignores clicks in the empty part.
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
        QTest::mouseClick(dialog->findChild<QPushButton *>("pOk"), Qt::LeftButton);
    });
    QPointer<WPRT> w = openReportWindow(d.list, session, open, services_, nullptr);
    // The QPointer turns null if the window is destroyed, so w is tested before each call during
    // the wait of up to ten seconds.
    QVERIFY(QTest::qWaitFor([&w] { return w && w->showsReport(); }, 10000));
    QCOMPARE(caption, QStringLiteral("Seating Wishes"));
    QCOMPARE(enabled, withWishes);
    // A disabled option takes no click: the report shown is another one.
    QCOMPARE(session.selection.kind == ReportKind::SeatingWishes, withWishes);
    if (withWishes) {
        QCOMPARE(q(session.report.title), QStringLiteral("Seating Wishes"));
        QCOMPARE(w->findChild<QLabel *>("npg")->text(), QStringLiteral(" 1"));
    }
    // cleanup() waits until no top-level widget is left, so the window may not stay open.
    w->close();
}

QTEST_MAIN(TestWishesReport)
#include "test_wishesreport.moc"
