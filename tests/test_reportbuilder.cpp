/*
 * Checks the reports that buildReport lays out, by running it over lists made in memory and
 * comparing the stored lines with expected text. A ListBuilder collects guests, meals and
 * reserves, and its done() comes last because it brings counters and table index into step.
 * build() turns the list into a fresh ReportState, codes() reduces that to one character per line
 * so a whole layout compares as one string, and linesOf() picks out lines whose fields need a
 * closer look. Two tests pass a kept ReportState to buildReport instead, to see what carries over
 * between builds.
 */
#include "model/Lines.h"
#include "model/ListState.h"
#include "reports/ReportBuilder.h"

#include <QTest>

#include <random>

using namespace corv;

namespace {

// A fixed date keeps the results independent of the day the tests run.
constexpr CalendarDate kDay{2009, 3, 7};

QString q(std::string_view s)
{
    // The length is passed explicitly because a string_view need not end in a null character.
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

QString rep(const char *codes, int times)
{
    // Builds the expected run of body lines: rep("Q", 3) gives "QQQ", three guest rows in the
    // notation of codes().
    return QString::fromLatin1(codes).repeated(times);
}

// A small list built from its lines; counters and table index follow from them.
struct ListBuilder {
    // Holds bare lines until done() runs; before that the meal counters are still 0 and the table
    // index does not know the guests.
    ListState s;

    // An empty meal and table 0 stand for "not assigned", so guest("Dee") adds someone who lacks
    // both. Returning the builder lets calls be chained, and guests keep the order of the calls.
    ListBuilder &guest(const std::string &name, const std::string &meal = "", int table = 0)
    {
        s.guests.push_back(makeGuestLine(name, meal, table));
        return *this;
    }
    // `count` guests named <prefix>NNNN, all with the same meal and table.
    ListBuilder &guests(int count, const std::string &prefix, const std::string &meal = "", int table = 0)
    {
        // Starting at 10000 keeps the numbers five digits wide for up to 90000 guests, so the
        // names are distinct and equally long: "Guest 10000", "Guest 10001" and so on.
        for (int i = 0; i < count; ++i)
            guest(prefix + std::to_string(10000 + i), meal, table);
        return *this;
    }
    ListBuilder &meal(const std::string &name)
    {
        // The count starts at 0 whatever guests were added before; done() works out the real one,
        // so meals and guests may be added in either order.
        s.meals.push_back(makeMealLine(name, 0));
        return *this;
    }
    ListBuilder &reserve(const std::string &name)
    {
        s.reserves.push_back(makeReserveLine(name));
        return *this;
    }
    const ListState &done()
    {
        // Has to run after the last line is added, since a later guest would be missing from the
        // counters and the index. The returned reference points into the builder, which must
        // outlive its use.
        rebuildDerived(s);
        return s;
    }
};

// The defaults select tables 1 to 99 and meal choice 0, which means all meals, so a test names
// only the limits it cares about. Each call starts from an empty ReportState, so nothing from an
// earlier report can influence the result.
ReportState build(const ListState &list, ReportKind kind, int first = 1, int last = 99, int mealChoice = 0)
{
    ReportSelection sel;
    sel.kind = kind;
    sel.firstTable = first;
    sel.lastTable = last;
    sel.mealChoice = mealChoice;
    ReportState report;
    buildReport(list, sel, kDay, report);
    return report;
}

// Every stored line's code, the end-mark slot included.
QString codes(const ReportState &r)
{
    // Gives strings such as "AB[CQQ[L*", where the position of a character is the index of its
    // line in r.lines. Page breaks show up as '@', which opens each page after the first.
    QString out;
    for (const ReportLine &l : r.lines)
        out += QLatin1Char(l.code);
    return out;
}

// The lines of one code, in order.
std::vector<ReportLine> linesOf(const ReportState &r, char code)
{
    // Returns copies, so a caller may keep a line after the vector is gone. The result is empty
    // when no line has the code, so callers that use front() or back() rely on the layout
    // containing one.
    std::vector<ReportLine> out;
    for (const ReportLine &l : r.lines)
        if (l.code == code)
            out.push_back(l);
    return out;
}

// The end mark follows the last counted line, except in the Summary.
void checkEndMark(const ReportState &r, bool counted)
{
    // With counted false, lineCount stops at the last printed line and the vector holds one more
    // entry. With counted true, the mark is itself the last counted line and both numbers agree. A
    // failed QCOMPARE here leaves only this helper; the calling test goes on.
    QCOMPARE(int(r.lines.size()), counted ? r.lineCount : r.lineCount + 1);
    QCOMPARE(r.lines.back().code, '*');
}

} // namespace

// Qt Test runs the private slots as test functions and calls a slot once per row when a slot of
// the same name with "_data" exists. Those companions are not tests themselves, and the name
// pairing must be kept when one is renamed.
class TestReportBuilder : public QObject {
    Q_OBJECT
private slots:
    void guestListPages_data();
    void guestListPages();
    void guestFields_data();
    void guestFields();
    void filteredGuestLists();
    void reserveList();
    void tableListGroups();
    void tableGroupFit_data();
    void tableGroupFit();
    void tableRange();
    void mealList_data();
    void mealList();
    void mealPages();
    void summary();
    void legend_data();
    void legend();
    void titleAndDate();
    void emptyBodyKeepsItsHeader();
    void growsPastTwoThousandLines();
    void longNumbersShownWhole();
    void rebuildingReusesNothingStale();
    void bodyLinesReadEveryGuestField_data();
    void bodyLinesReadEveryGuestField();
};

void TestReportBuilder::guestListPages_data()
{
    QTest::addColumn<int>("guests");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("pages");
    const QString page1 = "AB[C";
    const QString later = "@AB[C";
    // A page holds 58 lines of header and guests. Page 1 spends 4 on "AB[C" and has room for 54
    // guests; later pages spend 5, the '@' included, and take 53. The closing "[L" is not held to
    // that limit: 54 guests give 60 lines and still one page.
    QTest::newRow("54 fill page 1") << 54 << page1 + rep("Q", 54) + "[L*" << 1;
    QTest::newRow("55th starts page 2") << 55 << page1 + rep("Q", 54) + later + "Q" + "[L*" << 2;
    QTest::newRow("107 fill page 2") << 107 << page1 + rep("Q", 54) + later + rep("Q", 53) + "[L*" << 2;
    QTest::newRow("108th starts page 3") << 108 << page1 + rep("Q", 54) + later + rep("Q", 53) + later + "Q[L*" << 3;
}

void TestReportBuilder::guestListPages()
{
    QFETCH(int, guests);
    QFETCH(QString, expected);
    QFETCH(int, pages);
    ListBuilder b;
    b.meal("Chicken");
    // Everyone gets a meal and a table, so no legend follows the totals. The remainder spreads the
    // guests over tables 1 to 7, which is why the totals line is expected to show " 7" for any row
    // of this test.
    for (int i = 0; i < guests; ++i)
        b.guest("Guest " + std::to_string(1000 + i), "Chicken", 1 + i % 7);
    const ReportState r = build(b.done(), ReportKind::GuestList);
    QCOMPARE(codes(r), expected);
    QCOMPARE(r.pageCount, pages);
    checkEndMark(r, false);

    // Each page's heading line carries its own number.
    const auto headings = linesOf(r, 'A');
    QCOMPARE(int(headings.size()), pages);
    for (int p = 0; p < pages; ++p)
        QCOMPARE(q(headings[size_t(p)].table), q(rightAlign(p + 1, 2)));

    // With everyone seated and fed both counts equal the number of guests, right-aligned to four
    // places, so 54 becomes "  54".
    const ReportLine totals = linesOf(r, 'L').front();
    QCOMPARE(q(totals.count1), q(rightAlign(guests, 4)));
    QCOMPARE(q(totals.count2), q(rightAlign(guests, 4)));
    QCOMPARE(q(totals.table), QStringLiteral(" 7"));
}

void TestReportBuilder::guestFields_data()
{
    QTest::addColumn<QString>("meal");
    QTest::addColumn<int>("table");
    QTest::addColumn<QChar>("mark");
    QTest::addColumn<QString>("mealField");
    QTest::addColumn<QString>("tableField");
    // A missing meal prints as an asterisk padded to the full 20 characters, so the columns after
    // it stay aligned.
    const QString noMeal = QStringLiteral("*").leftJustified(20);
    const QString beef = QStringLiteral("Beef").leftJustified(20);
    // The values must follow the order and types of the columns above. Plain string literals are
    // stored as QString, which is what QFETCH asks for. The mark is '*' as soon as either the meal
    // or the table is missing.
    QTest::newRow("meal and table") << "Beef" << 7 << QChar(' ') << beef << " 7";
    QTest::newRow("two-digit table") << "Beef" << 12 << QChar(' ') << beef << "12";
    QTest::newRow("neither") << "" << 0 << QChar('*') << noMeal << " *";
    QTest::newRow("meal, no table") << "Beef" << 0 << QChar('*') << beef << " *";
    QTest::newRow("table, no meal") << "" << 7 << QChar('*') << noMeal << " 7";
}

void TestReportBuilder::guestFields()
{
    QFETCH(QString, meal);
    QFETCH(int, table);
    QFETCH(QChar, mark);
    QFETCH(QString, mealField);
    QFETCH(QString, tableField);
    ListBuilder b;
    b.meal("Beef").guest("Mary Smith", meal.toStdString(), table);
    const ReportState r = build(b.done(), ReportKind::GuestList);
    const ReportLine g = linesOf(r, 'Q').front();
    QCOMPARE(QChar(g.mark), mark);
    QCOMPARE(q(g.name), QStringLiteral("Mary Smith").leftJustified(30));
    QCOMPARE(q(g.meal), mealField);
    QCOMPARE(q(g.table), tableField);
}

void TestReportBuilder::filteredGuestLists()
{
    ListBuilder b;
    // The four guests cover every combination: Ann has both, Bob lacks a meal, Cid lacks a table
    // and Dee lacks both. Dee therefore belongs in both filtered lists and Ann in neither.
    b.meal("Beef").guest("Ann", "Beef", 3).guest("Bob", "", 3).guest("Cid", "Beef", 0).guest("Dee");
    const ListState &list = b.done();

    // Only the matching guests, no totals line; the legend gives the whole list's counts.
    ReportState noTable = build(list, ReportKind::GuestsWithoutTable);
    QCOMPARE(codes(noTable), QStringLiteral("AB[CQQ[IK*"));
    auto q1 = linesOf(noTable, 'Q');
    QCOMPARE(q(q1[0].name).trimmed(), QStringLiteral("Cid"));
    QCOMPARE(q(q1[1].name).trimmed(), QStringLiteral("Dee"));
    const ReportLine k = linesOf(noTable, 'K').front();
    // Cid and Dee have no table, Bob and Dee have no meal, so both legend counts are 2 although
    // Bob is not printed in this report.
    QCOMPARE(q(k.count1), QStringLiteral("   2"));
    QCOMPARE(q(k.count2), QStringLiteral("   2"));

    ReportState noMeal = build(list, ReportKind::GuestsWithoutMeal);
    QCOMPARE(codes(noMeal), QStringLiteral("AB[CQQ[IK*"));
    auto q2 = linesOf(noMeal, 'Q');
    QCOMPARE(q(q2[0].name).trimmed(), QStringLiteral("Bob"));
    QCOMPARE(q(q2[1].name).trimmed(), QStringLiteral("Dee"));
}

void TestReportBuilder::reserveList()
{
    ListBuilder b;
    // Two names more than page 1 can take, so the list has to break once and leave "TT" on page 2.
    for (int i = 0; i < 56; ++i)
        b.reserve("Reserve " + std::to_string(100 + i));
    const ReportState r = build(b.done(), ReportKind::ReserveList);
    // Page 1 holds 54 names; no legend even though nobody is seated.
    QCOMPARE(codes(r), "AB[H" + rep("T", 54) + "@AB[H" + "TT" + "[[N*");
    QCOMPARE(r.pageCount, 2);
    QCOMPARE(q(linesOf(r, 'N').front().count1), QStringLiteral("  56"));
    QCOMPARE(q(linesOf(r, 'T').front().name), QStringLiteral("Reserve 100").leftJustified(30));
    checkEndMark(r, false);
}

void TestReportBuilder::tableListGroups()
{
    ListBuilder b;
    // Guests are entered with table 5 before table 3 to show that groups follow the table number,
    // while inside a group the entry order stays: Bob before Cid.
    b.meal("Fish").guest("Ann", "Fish", 5).guest("Bob", "", 3).guest("Cid", "Fish", 3).guest("Dee", "Fish", 5);
    const ReportState r = build(b.done(), ReportKind::TableList);
    // Page header with table 3's head, its group, then table 5's head on the same page.
    QCOMPARE(codes(r), QStringLiteral("AB[D[F"
                                      "RR[M["
                                      "[D[F"
                                      "RR[M["
                                      "O"
                                      "[IK*"));
    QCOMPARE(r.pageCount, 1);
    const auto heads = linesOf(r, 'D');
    QCOMPARE(q(heads[0].table), QStringLiteral(" 3"));
    QCOMPARE(q(heads[1].table), QStringLiteral(" 5"));

    const auto rows = linesOf(r, 'R');
    QCOMPARE(q(rows[0].name).trimmed(), QStringLiteral("Bob"));
    QCOMPARE(rows[0].mark, '*');
    QCOMPARE(q(rows[0].meal), QStringLiteral("*").leftJustified(20));
    QCOMPARE(q(rows[1].name).trimmed(), QStringLiteral("Cid"));
    QCOMPARE(rows[1].mark, ' ');
    QCOMPARE(q(rows[1].meal), QStringLiteral("Fish").leftJustified(20));

    const auto totals = linesOf(r, 'M');
    // In each total the first count is the guests at the table and the second those with a meal.
    // Table 3 seats Bob and Cid, but only Cid has Fish, hence 2 and 1. The 'O' line adds the
    // groups up to 4 and 3.
    QCOMPARE(q(totals[0].count1), QStringLiteral("   2"));
    QCOMPARE(q(totals[0].count2), QStringLiteral("   1"));
    QCOMPARE(q(totals[1].count1), QStringLiteral("   2"));
    QCOMPARE(q(totals[1].count2), QStringLiteral("   2"));
    const ReportLine grand = linesOf(r, 'O').front();
    QCOMPARE(q(grand.count1), QStringLiteral("   4"));
    QCOMPARE(q(grand.count2), QStringLiteral("   3"));
}

void TestReportBuilder::tableGroupFit_data()
{
    QTest::addColumn<int>("second");
    QTest::addColumn<bool>("newPage");
    // After a first group of 30: 6 + 30 + 3 = 39 lines; 39 + n + 9 may reach 58.
    QTest::newRow("exactly 58 fits") << 10 << false;
    QTest::newRow("59 does not") << 11 << true;
}

void TestReportBuilder::tableGroupFit()
{
    QFETCH(int, second);
    QFETCH(bool, newPage);
    ListBuilder b;
    b.guests(30, "First ", "", 1).guests(second, "Second ", "", 2);
    const ReportState r = build(b.done(), ReportKind::TableList);
    const QString group1 = "AB[D[F" + rep("R", 30) + "[M[";
    const QString head2 = newPage ? QStringLiteral("@AB[D[F") : QStringLiteral("[D[F");
    QCOMPARE(codes(r), group1 + head2 + rep("R", second) + "[M[" + "O[IK*");
    QCOMPARE(r.pageCount, newPage ? 2 : 1);
    // A new page's header names the table that starts it.
    QCOMPARE(q(linesOf(r, 'D').back().table), QStringLiteral(" 2"));
    // The table field holds the page number on an 'A' line and the table number on a 'D' line, so
    // the last heading reads " 2" only if a second page was started.
    QCOMPARE(q(linesOf(r, 'A').back().table), newPage ? QStringLiteral(" 2") : QStringLiteral(" 1"));
}

void TestReportBuilder::tableRange()
{
    ListBuilder b;
    b.guest("Ann", "", 2).guest("Bob", "", 10).guest("Cid", "", 12).guest("Dee", "", 40);
    // Both ends of the range are included, so tables 10 and 12 appear and 2 and 40 do not. Table
    // 11 has no guests and gets no head, and the 'O' total covers only the two guests printed.
    const ReportState r = build(b.done(), ReportKind::TableList, 10, 12);
    const auto heads = linesOf(r, 'D');
    QCOMPARE(int(heads.size()), 2);
    QCOMPARE(q(heads[0].table), QStringLiteral("10"));
    QCOMPARE(q(heads[1].table), QStringLiteral("12"));
    QCOMPARE(q(linesOf(r, 'O').front().count1), QStringLiteral("   2"));
}

void TestReportBuilder::mealList_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("meals");
    QTest::addColumn<QString>("grand");
    // Meals A, B, C with 3, 0, 2 guests; the dialog offers "All", A, C.
    QTest::newRow("all") << 0
                         << "AB[E[GSSS[N"
                            "@AB[E[GSS[N"
                            "[P[IK*"
                         << QStringList{"A", "C"} << "   5";
    QTest::newRow("first offered") << 1
                                   << "AB[E[GSSS[N"
                                      "[P[IK*"
                                   << QStringList{"A"} << "   3";
    QTest::newRow("second offered is C") << 2
                                         << "AB[E[GSS[N"
                                            "[P[IK*"
                                         << QStringList{"C"} << "   2";
}

void TestReportBuilder::mealList()
{
    QFETCH(int, choice);
    QFETCH(QString, expected);
    QFETCH(QStringList, meals);
    QFETCH(QString, grand);
    ListBuilder b;
    b.meal("A").meal("B").meal("C");
    // A gets Ann, Cid and Dee, C gets Bob and Eve. Fay has no meal, so she is on no page and the
    // grand total is 5 of 6 guests. She and Bob are the reason for the legend even when only meal
    // A is printed.
    b.guest("Ann", "A", 1).guest("Bob", "C").guest("Cid", "A", 4).guest("Dee", "A", 12).guest("Eve", "C", 2);
    b.guest("Fay");
    const ReportState r = build(b.done(), ReportKind::MealList, 1, 99, choice);
    QCOMPARE(codes(r), expected);
    QCOMPARE(r.pageCount, int(meals.size()));

    const auto heads = linesOf(r, 'E');
    QCOMPARE(int(heads.size()), int(meals.size()));
    for (qsizetype i = 0; i < meals.size(); ++i)
        QCOMPARE(q(heads[size_t(i)].meal), meals[i].leftJustified(20));
    QCOMPARE(q(linesOf(r, 'P').front().count1), grand);

    // Guests in guest-list order, with their tables or " *".
    const auto rows = linesOf(r, 'S');
    // Only the row for choice 2 starts with C. In the other two rows A comes first, so its third
    // guest, Dee, is rows[2].
    if (meals.first() == "C") {
        QCOMPARE(q(rows[0].name).trimmed(), QStringLiteral("Bob"));
        QCOMPARE(rows[0].mark, '*');
        QCOMPARE(q(rows[0].table), QStringLiteral(" *"));
        QCOMPARE(q(rows[1].table), QStringLiteral(" 2"));
    } else {
        QCOMPARE(q(rows[2].name).trimmed(), QStringLiteral("Dee"));
        QCOMPARE(rows[2].mark, ' ');
        QCOMPARE(q(rows[2].table), QStringLiteral("12"));
    }
}

void TestReportBuilder::mealPages()
{
    ListBuilder b;
    b.meal("Chicken").meal("Duck").guests(52, "Chick ", "Chicken").guests(51, "Duck ", "Duck");
    const ReportState r = build(b.done(), ReportKind::MealList);
    // 51 on the meal's first page when it is page 1, 50 on later first pages.
    const QString expected =
        "AB[E[G" + rep("S", 51) + "@AB[E[G" + "S" + "[N" + "@AB[E[G" + rep("S", 50) + "@AB[E[G" + "S" + "[N" + "[P[IK*";
    QCOMPARE(codes(r), expected);
    QCOMPARE(r.pageCount, 4);
    const auto heads = linesOf(r, 'E');
    QCOMPARE(q(heads[1].meal).trimmed(), QStringLiteral("Chicken"));
    QCOMPARE(q(heads[3].meal).trimmed(), QStringLiteral("Duck"));
}

void TestReportBuilder::summary()
{
    ListBuilder b;
    b.meal("Beef").guest("Ann", "Beef", 1).guest("Bob", "", 2).guest("Cid").reserve("Zed");
    const ReportState r = build(b.done(), ReportKind::Summary);
    QCOMPARE(codes(r), QStringLiteral("AB[[[["
                                      "UVWX[[J[YZ*"));
    // The Summary counts its end mark.
    QCOMPARE(r.lineCount, 17);
    checkEndMark(r, true);
    QCOMPARE(r.pageCount, 1);
    const std::pair<char, const char *> values[] = {{'U', "   3"}, {'V', "   2"}, {'W', "   1"},
                                                    {'X', "   1"}, {'Y', "   1"}, {'Z', "   2"}};
    for (auto [code, value] : values)
        QCOMPARE(q(linesOf(r, code).front().count1), QString::fromLatin1(value));
    QCOMPARE(q(r.title), QStringLiteral("Totals"));
}

void TestReportBuilder::legend_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("everyoneSeatedAndFed");
    QTest::addColumn<QString>("tail");
    // One guest without a table is enough to bring the legend. It depends on the whole list and
    // not on the rows printed: in the incomplete Table List, Bob appears in no group and "[IK"
    // still follows.
    for (bool complete : {true, false}) {
        const char *legend = complete ? "*" : "[IK*";
        const char *suffix = complete ? " complete" : " incomplete";
        QTest::newRow(QByteArray("guest list") + suffix)
            << int(ReportKind::GuestList) << complete << QString("[L") + legend;
        QTest::newRow(QByteArray("table list") + suffix)
            << int(ReportKind::TableList) << complete << QString("[M[O") + legend;
        QTest::newRow(QByteArray("meal list") + suffix)
            << int(ReportKind::MealList) << complete << QString("[N[P") + legend;
    }
}

void TestReportBuilder::legend()
{
    QFETCH(int, kind);
    QFETCH(bool, everyoneSeatedAndFed);
    QFETCH(QString, tail);
    ListBuilder b;
    b.meal("Beef").guest("Ann", "Beef", 1);
    if (!everyoneSeatedAndFed)
        b.guest("Bob", "Beef", 0);
    else
        b.guest("Bob", "Beef", 1);
    const ReportState r = build(b.done(), ReportKind(kind));
    QVERIFY2(codes(r).endsWith(tail), qPrintable(codes(r)));
    checkEndMark(r, false);
}

void TestReportBuilder::titleAndDate()
{
    ListBuilder b;
    b.guest("Ann");
    const ListState &list = b.done();
    ReportSelection sel;
    // Kept across both builds below, because the second one must find the title that the first one
    // left.
    ReportState r;

    sel.kind = ReportKind::GuestsWithoutTable;
    buildReport(list, sel, CalendarDate{2024, 11, 5}, r);
    QCOMPARE(q(r.title), QStringLiteral("Guest not assigned to a table"));
    QCOMPARE(q(r.date), QStringLiteral("11/05/24"));

    // Nothing chosen: the Summary's body under the title of the last report.
    sel.kind = ReportKind::NotChosen;
    // NotChosen leaves the title alone but does replace the date and the lines. The date is month,
    // day and two-digit year, each padded with a zero, so 9 January 2003 reads 01/09/03.
    buildReport(list, sel, CalendarDate{2003, 1, 9}, r);
    QCOMPARE(q(r.title), QStringLiteral("Guest not assigned to a table"));
    QCOMPARE(q(r.date), QStringLiteral("01/09/03"));
    QCOMPARE(codes(r), QStringLiteral("AB[[[["
                                      "UVWX[[J[YZ*"));

    ReportState fresh;
    buildReport(list, sel, kDay, fresh);
    QCOMPARE(q(fresh.title), QString());

    const std::pair<ReportKind, const char *> titles[] = {
        {ReportKind::GuestList, "Guest List"},     {ReportKind::GuestsWithoutMeal, "Guest not assigned a meal"},
        {ReportKind::ReserveList, "Reserve List"}, {ReportKind::TableList, "Table List"},
        {ReportKind::MealList, "Meal List"},       {ReportKind::Summary, "Totals"}};
    for (auto [kind, title] : titles)
        QCOMPARE(q(reportTitle(kind)), QString::fromLatin1(title));
}

void TestReportBuilder::emptyBodyKeepsItsHeader()
{
    // A kind chosen before the list changed can find nothing to list; the page
    // header still comes first.
    ListBuilder b;
    b.meal("Beef").guest("Ann", "Beef", 1);
    const ListState &list = b.done();
    QCOMPARE(codes(build(list, ReportKind::GuestsWithoutTable)), QStringLiteral("AB[C*"));
    // With no table in range there is no group and so no "[M[", and the 'O' total directly follows
    // the header. The head still takes up its line, with two blanks where the table number would
    // be.
    QCOMPARE(codes(build(list, ReportKind::TableList, 20, 30)), QStringLiteral("AB[D[FO*"));
    QCOMPARE(q(build(list, ReportKind::TableList, 20, 30).lines[3].table), QStringLiteral("  "));
    // Only one meal is offered, so choice 4 matches none: one page with header and grand total,
    // and no rows.
    QCOMPARE(codes(build(list, ReportKind::MealList, 1, 99, 4)), QStringLiteral("AB[E[G[P*"));
    QCOMPARE(build(list, ReportKind::MealList, 1, 99, 4).pageCount, 1);
}

void TestReportBuilder::growsPastTwoThousandLines()
{
    ListBuilder b;
    b.guests(2200, "Guest ");
    const ReportState r = build(b.done(), ReportKind::GuestList);
    // 54 on page 1, 53 on each later page: 2200 guests need 42 pages.
    QCOMPARE(r.pageCount, 42);
    // The terms are the page 1 header, the guests, 41 later headers of 5 lines, "[L" and the
    // legend "[IK", 2414 in all. The end mark is left out.
    QCOMPARE(r.lineCount, 4 + 2200 + 41 * 5 + 2 + 3);
    checkEndMark(r, false);
    // line() counts from 1, so line(lineCount) is the last printed line, the 'K' line of the
    // legend. The same number used as an index into r.lines would reach the end mark.
    QCOMPARE(q(r.line(r.lineCount).count1), QStringLiteral("2200"));
    QCOMPARE(q(linesOf(r, 'A').back().table), QStringLiteral("42"));
}

void TestReportBuilder::longNumbersShownWhole()
{
    // 54 guests on page 1 and 53 on each later one: 5500 guests fill 104 pages.
    ListBuilder b;
    b.guests(5500, "Guest ", "", 0);
    const ReportState r = build(b.done(), ReportKind::GuestList);
    QCOMPARE(r.pageCount, 104);
    // The width given to the alignment is a minimum: page 104 widens the two-character field and
    // 12345 the four-character one, where cutting them would print a wrong number.
    QCOMPARE(q(linesOf(r, 'A').back().table), QStringLiteral("104"));
    QCOMPARE(q(linesOf(r, 'A').front().table), QStringLiteral(" 1"));
    QCOMPARE(q(linesOf(r, 'L').front().count1), QStringLiteral("5500"));

    ListBuilder big;
    big.guests(12345, "Guest ");
    const ReportState summary = build(big.done(), ReportKind::Summary);
    QCOMPARE(q(linesOf(summary, 'U').front().count1), QStringLiteral("12345"));
    QCOMPARE(q(linesOf(summary, 'Y').front().count1), QStringLiteral("12345"));
    QCOMPARE(q(linesOf(summary, 'V').front().count1), QStringLiteral("   0"));
}

// A build writes over the lines of the one before it: what it leaves must be
// exactly what a build into an empty report state leaves, longer or shorter.
void TestReportBuilder::rebuildingReusesNothingStale()
{
    ListBuilder b;
    b.meal("Fish").meal("Veal");
    // Uneven groups make the reports differ in length: the Guest List has 220 guest rows, the list
    // without a meal 70, and the Summary only 17 lines in total.
    b.guests(130, "Fisher", "Fish", 3).guests(70, "Walker", "", 0).guests(20, "Vance", "Veal", 0);
    b.reserve("Zed");
    const ListState &list = b.done();
    auto same = [](const ReportState &a, const ReportState &c) {
        // Comparing the sizes first also keeps the index into c.lines within range in the loop
        // below.
        if (a.lines.size() != c.lines.size() || a.lineCount != c.lineCount || a.pageCount != c.pageCount)
            return false;
        for (size_t i = 0; i < a.lines.size(); ++i) {
            const ReportLine &x = a.lines[i], &y = c.lines[i];
            if (x.code != y.code || x.mark != y.mark || x.name != y.name || x.meal != y.meal || x.count1 != y.count1 ||
                x.count2 != y.count2 || x.table != y.table || x.cells != y.cells)
                return false;
        }
        return true;
    };
    ReportState reused;
    // The order alternates long and short reports, so both leftover lines and leftover fields
    // would show. Guest List comes again at the end, to be rebuilt after the other kinds have used
    // the same lines.
    for (ReportKind kind : {ReportKind::GuestList, ReportKind::Summary, ReportKind::MealList, ReportKind::ReserveList,
                            ReportKind::TableList, ReportKind::GuestsWithoutMeal, ReportKind::GuestList}) {
        ReportSelection sel;
        sel.kind = kind;
        buildReport(list, sel, kDay, reused);
        QVERIFY2(same(reused, build(list, kind)), qPrintable(QString::number(int(kind))));
    }
}

void TestReportBuilder::bodyLinesReadEveryGuestField_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<char>("code");
    QTest::newRow("Guest List") << int(ReportKind::GuestList) << 'Q';
    QTest::newRow("without a table") << int(ReportKind::GuestsWithoutTable) << 'Q';
    QTest::newRow("without a meal") << int(ReportKind::GuestsWithoutMeal) << 'Q';
    QTest::newRow("Table List") << int(ReportKind::TableList) << 'R';
    QTest::newRow("Meal List") << int(ReportKind::MealList) << 'S';
    QTest::newRow("Reserve List") << int(ReportKind::ReserveList) << 'T';
}

// The builder reads the fields in place; on random lists, lines cut short
// included, every body line must carry what the plain field readers give.
void TestReportBuilder::bodyLinesReadEveryGuestField()
{
    QFETCH(int, kind);
    QFETCH(char, code);
    // The fixed seed makes the generator deliver the same sequence in every run, so a failing
    // round can be repeated.
    std::mt19937 rng(977);
    // Gives a number from 0 to n - 1; n must be above 0.
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    const char *meals[] = {"Beef", "Fish", "Lamb", "Veal"};
    for (int round = 0; round < 20; ++round) {
        ListBuilder b;
        for (const char *m : meals)
            b.meal(m);
        // About one guest in five gets no meal and one in three no table; the others sit at tables
        // 1 to 20. The index at the end keeps names distinct when the random number repeats.
        for (int i = 0; i < 300; ++i)
            b.guest("G" + std::to_string(pick(100000)) + "x" + std::to_string(i), pick(5) ? meals[pick(4)] : "",
                    pick(3) ? 1 + pick(20) : 0);
        for (int i = 0; i < 30; ++i)
            b.reserve("R" + std::to_string(i));
        // A copy, so that the last guest can be shortened below without touching the builder.
        // Counters and table index are not rebuilt after the cut and still describe the full line.
        ListState s = b.done();
        // A line cut inside its meal field, as a careless file could hold it.
        s.guests.set(s.guests.size() - 1, s.guests.back().substr(0, 40));
        const ReportState r = build(s, ReportKind(kind));

        std::vector<std::string> expected; // name | meal | table as the report shows them
        // Leaves out what the line kind does not print: meal rows carry no meal and table rows no
        // table. The separators are written regardless, so each row has three parts, matching the
        // way got is put together below.
        auto guestRow = [&](std::string_view g) {
            const std::string meal = guestMeal(g);
            const int t = guestTable(g);
            std::string row = guestName(g) + "|";
            if (code != 'S')
                row += isBlank(meal) ? fitText("*", 20) : meal;
            row += "|";
            if (code != 'R')
                row += t == 0 ? " *" : rightAlign(t, 2);
            return row;
        };
        if (code == 'Q') {
            for (std::string_view g : s.guests) {
                if ((kind == int(ReportKind::GuestsWithoutTable) && guestTable(g) != 0) ||
                    (kind == int(ReportKind::GuestsWithoutMeal) && !isBlank(guestMeal(g))))
                    continue;
                expected.push_back(guestRow(g));
            }
        } else if (code == 'R') {
            for (int t = 1; t <= kMaxTable; ++t) {
                // Entry 0 of a table holds its number of guests, and entries 1 up to that number
                // hold indexes into guests, themselves counted from 0.
                for (int j = 1; j <= s.table(t)[0]; ++j)
                    expected.push_back(guestRow(s.guests[size_t(s.table(t)[size_t(j)])]));
            }
        } else if (code == 'S') {
            for (std::string_view m : s.meals) {
                // The stored count limits how many guests are listed under a meal, so the search
                // ends there even if further guests match.
                int left = mealCount(m);
                for (std::string_view g : s.guests) {
                    if (left > 0 && guestMeal(g) == mealName(m)) {
                        expected.push_back(guestRow(g));
                        --left;
                    }
                }
            }
        } else {
            for (std::string_view n : s.reserves)
                expected.push_back(fitText(n, 30) + "||");
        }
        std::vector<std::string> got;
        for (const ReportLine &l : linesOf(r, code))
            got.push_back(l.name + "|" + (code == 'Q' || code == 'R' ? l.meal : std::string()) + "|" +
                          (code == 'Q' || code == 'S' ? l.table : std::string()));
        QCOMPARE(got, expected);
    }
}

// Generates a main() without an application object, which is enough because the tests need no
// event loop or window.
QTEST_APPLESS_MAIN(TestReportBuilder)
#include "test_reportbuilder.moc"
