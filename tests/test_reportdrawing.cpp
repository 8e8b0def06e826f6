#include "model/Lines.h"
#include "model/ListState.h"
#include "reports/ReportBuilder.h"
#include "reports/ReportDrawing.h"
#include "support/RecordingSurface.h"

#include <QTest>

using namespace corv;
using corv::test::RecordingSurface;

namespace {

constexpr double kChar = 144; // a normal-size character on the worked example's surface
constexpr double kWidth = 11520;

// The worked example: 11520 twips, 144 twips a character at 12 points.
RecordingSurface printerSurface()
{
    RecordingSurface s(kWidth);
    s.setCharWidth(12, kChar);
    s.setCharWidth(20, 240);
    return s;
}

ReportTexts texts()
{
    return {"Corvelantine", "Guest List", "03/07/09"};
}

DrawingState printerLayout(RecordingSurface &s)
{
    DrawingState state;
    state.device = DrawingDevice::Printer;
    computeLayout(s, state, texts());
    return state;
}

// One print as "x@text" with x in characters and the font state after "|":
// b = bold, u = underline, then the size.
QString describe(const RecordingSurface::Print &p)
{
    QString flags;
    if (p.bold)
        flags += 'b';
    if (p.underline)
        flags += 'u';
    return QStringLiteral("%1@%2|%3%4")
        .arg(p.x / kChar, 0, 'f', 2)
        .arg(QString::fromStdString(p.text), flags)
        .arg(p.size);
}

QStringList describeAll(const RecordingSurface &s)
{
    QStringList out;
    for (const auto &p : s.prints())
        out << describe(p);
    return out;
}

ReportLine sampleLine(char code)
{
    ReportLine l;
    l.code = code;
    l.mark = '*';
    l.name = std::string("Mary Smith") + std::string(20, ' ');
    l.meal = std::string("Beef") + std::string(16, ' ');
    l.count1 = "  12";
    l.count2 = "   3";
    l.table = " 7";
    return l;
}

// A surface that notes the font in force when the width is read.
class WidthWatcher : public RecordingSurface {
public:
    using RecordingSurface::RecordingSurface;
    double innerWidth() const override
    {
        fontWhenRead = fontName();
        sizeWhenRead = fontSize();
        return RecordingSurface::innerWidth();
    }
    mutable std::string fontWhenRead;
    mutable double sizeWhenRead = 0;
};

} // namespace

class TestReportDrawing : public QObject {
    Q_OBJECT
private slots:
    void workedExample_data();
    void workedExample();
    void deviceFonts_data();
    void deviceFonts();
    void previewStopsFromMeasuredWidths();
    void lineKinds_data();
    void lineKinds();
    void previewOnlyKinds();
    void printerOnlyKinds();
    void longNumbersDrawnWhole_data();
    void longNumbersDrawnWhole();
};

void TestReportDrawing::workedExample_data()
{
    QTest::addColumn<int>("stop");
    QTest::addColumn<double>("position"); // in characters from the left edge
    QTest::newRow("0 page label") << 0 << 71.83;
    QTest::newRow("1 names") << 1 << 2.0;
    QTest::newRow("2 end of names") << 2 << 31.0;
    QTest::newRow("3 meals") << 3 << 42.0;
    QTest::newRow("4 end of meals") << 4 << 62.0;
    QTest::newRow("5 table title") << 5 << 73.0;
    QTest::newRow("6 table numbers") << 6 << 76.75;
    QTest::newRow("7 meal list tables") << 7 << 45.75;
    QTest::newRow("8 summary labels") << 8 << 31.0;
    QTest::newRow("9 summary colon") << 9 << 39.0;
    // "Corvelantine" in the 20-point heading font is 12 x 240 twips wide.
    QTest::newRow("10 heading centred") << 10 << 30.0;
    QTest::newRow("11 title centred") << 11 << 35.0;
    QTest::newRow("12 unused") << 12 << 78.83;
    QTest::newRow("13 end of page number") << 13 << 79.83;
    QTest::newRow("14 summary counts") << 14 << 46.0;
}

void TestReportDrawing::workedExample()
{
    QFETCH(int, stop);
    QFETCH(double, position);
    RecordingSurface s = printerSurface();
    const DrawingState state = printerLayout(s);
    QVERIFY2(qAbs(state.columnStops[size_t(stop)] / kChar - position) < 0.005,
             qPrintable(QString::number(state.columnStops[size_t(stop)] / kChar)));
}

void TestReportDrawing::deviceFonts_data()
{
    QTest::addColumn<bool>("printer");
    QTest::addColumn<QString>("font");
    QTest::addColumn<double>("sizeWhenWidthRead");
    QTest::addColumn<double>("normal");
    QTest::addColumn<double>("heading");
    QTest::addColumn<double>("offsetK");
    // The preview's width is read with the font name set and the size untouched.
    QTest::newRow("preview") << false << "Courier New" << 9.0 << 11.0 << 16.0 << 800.0;
    QTest::newRow("printer") << true << "Courier" << 12.0 << 12.0 << 20.0 << 600.0;
}

void TestReportDrawing::deviceFonts()
{
    QFETCH(bool, printer);
    QFETCH(QString, font);
    QFETCH(double, sizeWhenWidthRead);
    QFETCH(double, normal);
    QFETCH(double, heading);
    QFETCH(double, offsetK);
    WidthWatcher s(kWidth);
    s.setFontSize(9);
    s.setBold(true);
    s.setUnderline(true);
    DrawingState state;
    state.device = printer ? DrawingDevice::Printer : DrawingDevice::Preview;
    computeLayout(s, state, texts());

    QCOMPARE(QString::fromStdString(s.fontWhenRead), font);
    QCOMPARE(s.sizeWhenRead, sizeWhenWidthRead);
    QCOMPARE(state.normalSize, normal);
    QCOMPARE(state.headingSize, heading);
    // "Page" is measured bold in the normal size.
    QCOMPARE(state.columnStops[0], kWidth - 4 * s.charWidth(normal) - offsetK);
    // Left in the normal size, plain.
    QCOMPARE(QString::fromStdString(s.fontName()), font);
    QCOMPARE(s.fontSize(), normal);
    QVERIFY(!s.bold());
    QVERIFY(!s.underline());
    QVERIFY(s.prints().empty());
}

void TestReportDrawing::previewStopsFromMeasuredWidths()
{
    // A preview picture 9375 twips wide whose 11-point characters are 132 twips:
    // the stops follow the measured widths, not character counts.
    RecordingSurface s(9375);
    s.setCharWidth(11, 132);
    s.setCharWidth(16, 192);
    DrawingState state;
    computeLayout(s, state, {"Dinner", "Totals", "12/31/99"});
    // One cell is 117.1875 twips, the gap 889.125.
    QCOMPARE(state.columnStops[0], 8047.0);  // 4 characters of "Page" and 800 from the right
    QCOMPARE(state.columnStops[3], 4951.5);  // 2 cells, the 29-character name title and the gap
    QCOMPARE(state.columnStops[10], 4111.5); // "Dinner" centred in 192-twip characters
    QCOMPARE(state.columnStops[11], 4291.5); // "Totals" centred
    QCOMPARE(state.columnStops[13], 9103.0); // the 8-character date after stop 0
}

void TestReportDrawing::lineKinds_data()
{
    QTest::addColumn<char>("code");
    QTest::addColumn<QStringList>("prints");
    const QString name = "Mary Smith" + QString(20, ' ');
    const QString meal = "Beef" + QString(16, ' ');
    const QString nameTitle = "             Name            ";
    const QString mealTitle = "        Meal        ";
    auto row = [](const char *label, char code, QStringList prints) { QTest::newRow(label) << code << prints; };
    row("[ blank", '[', {});
    row("A heading", 'A', {"30.00@Corvelantine|b20", "71.83@Page|b12", "77.83@ 7|12"});
    row("C guest titles", 'C', {"2.00@" + nameTitle + "|bu12", "42.00@" + mealTitle + "|bu12", "73.00@Table|bu12"});
    row("D table head", 'D', {"2.00@Table Number :|bu12", "16.00@ |12", "17.00@ 7|12"});
    row("E meal head", 'E', {"2.00@Meal :|bu12", "8.00@ |12", "9.00@" + meal + "|12"});
    row("F table titles", 'F', {"2.00@" + nameTitle + "|bu12", "42.00@" + mealTitle + "|bu12"});
    row("G meal titles", 'G', {"2.00@" + nameTitle + "|bu12", "42.00@Table|bu12"});
    row("H reserve title", 'H', {"2.00@" + nameTitle + "|bu12"});
    row("I legend", 'I', {"2.00@* = No Meal or Table assigned|b12"});
    row("J sub-heading", 'J', {"31.00@Guests not assigned :|b12"});
    row("K legend counts", 'K', {"2.00@No Table : |b12", "13.00@  12|12", "42.00@No Meal : |b12", "52.00@   3|12"});
    row("L guest totals", 'L', {"2.00@Totals|b12", "27.00@  12|b12", "58.00@   3|b12", "74.75@ 7|b12"});
    row("M table totals", 'M', {"2.00@Totals|b12", "27.00@  12|b12", "58.00@   3|b12"});
    row("N one count", 'N', {"2.00@Totals|b12", "27.00@  12|b12"});
    row("O table grand total", 'O', {"2.00@Grand Total|b12", "27.00@  12|b12", "58.00@   3|b12"});
    row("P meal grand total", 'P', {"2.00@Grand Total|b12", "27.00@  12|b12"});
    row("Q guest", 'Q', {"0.00@*|12", "2.00@" + name + "|12", "42.00@" + meal + "|12", "74.75@ 7|12"});
    row("R table guest", 'R', {"0.00@*|12", "2.00@" + name + "|12", "42.00@" + meal + "|12"});
    row("S meal guest", 'S', {"0.00@*|12", "2.00@" + name + "|12", "43.75@ 7|12"});
    row("T reserve", 'T', {"2.00@" + name + "|12"});
    const std::pair<char, const char *> summary[] = {{'U', "Guests"},  {'V', "Tables"}, {'W', "Meals"},
                                                     {'X', "Reserve"}, {'Y', "Tables"}, {'Z', "Meals"}};
    for (auto [code, label] : summary) {
        const QByteArray rowName = QByteArray(1, code) + " summary " + label;
        row(rowName.constData(), code, {QStringLiteral("31.00@%1|b12").arg(label), "39.00@:|b12", "42.00@  12|12"});
    }
}

void TestReportDrawing::lineKinds()
{
    QFETCH(char, code);
    QFETCH(QStringList, prints);
    RecordingSurface s = printerSurface();
    const DrawingState state = printerLayout(s);
    s.setCurrentY(1000);
    drawLine(s, state, sampleLine(code), texts());

    QCOMPARE(describeAll(s), prints);
    // Every kind draws one line and leaves the font plain and normal-sized.
    QCOMPARE(s.lineEnds(), 1);
    QCOMPARE(s.currentX(), 0.0);
    for (const auto &p : s.prints())
        QCOMPARE(p.y, 1000.0);
    QCOMPARE(s.fontSize(), 12.0);
    QVERIFY(!s.bold());
    QVERIFY(!s.underline());
}

void TestReportDrawing::previewOnlyKinds()
{
    RecordingSurface s(9375);
    DrawingState state;
    computeLayout(s, state, texts());

    s.setCurrentY(500);
    drawLine(s, state, sampleLine('@'), texts());
    QCOMPARE(int(s.prints().size()), 1);
    QCOMPARE(s.prints()[0].text, std::string(80, '='));
    QCOMPARE(s.prints()[0].x, 0.0);
    QCOMPARE(s.lineEnds(), 1);

    // "B" moves down 40 twips, then the centred title and the date at stop 0.
    s.clearRecord();
    s.setCurrentY(500);
    drawLine(s, state, sampleLine('B'), texts());
    QCOMPARE(int(s.prints().size()), 2);
    QCOMPARE(s.prints()[0].text, std::string("Guest List"));
    QCOMPARE(s.prints()[0].x, state.columnStops[11]);
    QCOMPARE(s.prints()[0].y, 540.0);
    QCOMPARE(s.prints()[1].text, std::string("03/07/09"));
    QCOMPARE(s.prints()[1].x, state.columnStops[0]);
    QVERIFY(!s.prints()[1].bold);
    QCOMPARE(s.lineEnds(), 1);
    QCOMPARE(s.currentY(), 540.0 + s.lineHeight(11));

    // The end mark draws nothing at all.
    s.clearRecord();
    drawLine(s, state, sampleLine('*'), texts());
    QVERIFY(s.prints().empty());
    QCOMPARE(s.lineEnds(), 0);
}

void TestReportDrawing::printerOnlyKinds()
{
    RecordingSurface s = printerSurface();
    const DrawingState state = printerLayout(s);

    // The print loop starts the page itself: "@" draws nothing.
    drawLine(s, state, sampleLine('@'), texts());
    QVERIFY(s.prints().empty());
    QCOMPARE(s.lineEnds(), 0);

    // "B" prints an empty line before the title and date.
    s.setCurrentY(1000);
    drawLine(s, state, sampleLine('B'), texts());
    QCOMPARE(describeAll(s), (QStringList{"35.00@Guest List|12", "71.83@03/07/09|12"}));
    QCOMPARE(s.prints()[0].y, 1000.0 + s.lineHeight(12));
    QCOMPARE(s.lineEnds(), 2);

    // The page number ends where the date ends.
    s.clearRecord();
    drawLine(s, state, sampleLine('A'), texts());
    const auto &number = s.prints().back();
    QCOMPARE(number.x + s.textWidth(number.text), state.columnStops[0] + s.textWidth("03/07/09"));
}

void TestReportDrawing::longNumbersDrawnWhole_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<char>("code");
    QTest::addColumn<QStringList>("prints");
    auto row = [](const char *label, ReportKind kind, char code, QStringList prints) {
        QTest::newRow(label) << int(kind) << code << prints;
    };
    // 12,345 guests, none with a meal or a table; the counts end at their stops.
    row("L guest totals", ReportKind::GuestList, 'L',
        {"2.00@Totals|b12", "26.00@12345|b12", "58.00@   0|b12", "74.75@ 0|b12"});
    row("K legend counts", ReportKind::GuestList, 'K',
        {"2.00@No Table : |b12", "13.00@12345|12", "42.00@No Meal : |b12", "52.00@12345|12"});
    row("U summary guests", ReportKind::Summary, 'U', {"31.00@Guests|b12", "39.00@:|b12", "41.00@12345|12"});
    row("Y summary without a table", ReportKind::Summary, 'Y', {"31.00@Tables|b12", "39.00@:|b12", "41.00@12345|12"});
}

// What the builder made is drawn whole: a count of five digits and a page number
// of three end where a shorter one would.
void TestReportDrawing::longNumbersDrawnWhole()
{
    QFETCH(int, kind);
    QFETCH(char, code);
    QFETCH(QStringList, prints);
    ListState list;
    for (int i = 0; i < 12345; ++i)
        list.guests.push_back(makeGuestLine("Guest " + std::to_string(10000 + i), "", 0));
    rebuildDerived(list);
    ReportSelection selection;
    selection.kind = ReportKind(kind);
    ReportState report;
    buildReport(list, selection, CalendarDate{2026, 12, 22}, report);

    RecordingSurface s = printerSurface();
    const DrawingState state = printerLayout(s);
    auto line =
        std::find_if(report.lines.begin(), report.lines.end(), [&](const ReportLine &l) { return l.code == code; });
    QVERIFY(line != report.lines.end());
    drawLine(s, state, *line, texts());
    QCOMPARE(describeAll(s), prints);

    if (selection.kind == ReportKind::GuestList) {
        // The last page's heading: its number has three digits, ending with the date.
        QVERIFY(report.pageCount > 99);
        auto heading =
            std::find_if(report.lines.rbegin(), report.lines.rend(), [](const ReportLine &l) { return l.code == 'A'; });
        s.clearRecord();
        drawLine(s, state, *heading, texts());
        const auto &number = s.prints().back();
        QCOMPARE(number.text, std::to_string(report.pageCount));
        QCOMPARE(number.x + s.textWidth(number.text), state.columnStops[0] + s.textWidth("03/07/09"));
    }
}

QTEST_APPLESS_MAIN(TestReportDrawing)
#include "test_reportdrawing.moc"
