#include "printing/PageRange.h"

#include <QTest>

using namespace corv;

namespace {

ReportLine lineOf(char code)
{
    ReportLine line;
    line.code = code;
    return line;
}

// A guest-list-shaped report: page 1 "A B [ C" and its body, every later page
// "@ A B [ C" and its body, then "[ L" and the end mark after the last counted line.
ReportState reportWithBodies(const QList<int> &bodies)
{
    ReportState report;
    for (qsizetype page = 0; page < bodies.size(); ++page) {
        if (page > 0)
            report.lines.push_back(lineOf('@'));
        for (char code : {'A', 'B', '[', 'C'})
            report.lines.push_back(lineOf(code));
        for (int i = 0; i < bodies[page]; ++i)
            report.lines.push_back(lineOf('Q'));
    }
    report.lines.push_back(lineOf('['));
    report.lines.push_back(lineOf('L'));
    report.lineCount = int(report.lines.size());
    report.lines.push_back(lineOf('*'));
    report.pageCount = int(bodies.size());
    return report;
}

} // namespace

class TestPageRange : public QObject {
    Q_OBJECT
private slots:
    void lines_data();
    void lines();
    void everyRangeStartsAndEndsAtPageBoundaries();
    void summaryWithCountedEndMark();
};

void TestPageRange::lines_data()
{
    QTest::addColumn<QList<int>>("bodies");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");

    // Four pages of two body lines: pages start at lines 1, 7, 14, 21; "[ L" are 28
    // and 29, so lineCount is 29 and the end mark is line 30.
    const QList<int> even{2, 2, 2, 2};
    QTest::newRow("all pages") << even << 1 << 4 << 1 << 31;
    QTest::newRow("only page 1") << even << 1 << 1 << 1 << 6;
    QTest::newRow("pages 1 to 2") << even << 1 << 2 << 1 << 13;
    QTest::newRow("3 to 3") << even << 3 << 3 << 14 << 20;
    QTest::newRow("2 to 3") << even << 2 << 3 << 7 << 20;
    QTest::newRow("last page") << even << 4 << 4 << 21 << 31;
    QTest::newRow("2 to last") << even << 2 << 4 << 7 << 31;

    // Pages of different lengths: 1-7, 8-12, 13-21; lineCount 23.
    const QList<int> uneven{3, 0, 4};
    QTest::newRow("uneven, empty page alone") << uneven << 2 << 2 << 8 << 12;
    QTest::newRow("uneven, page 1") << uneven << 1 << 1 << 1 << 7;
    QTest::newRow("uneven, last") << uneven << 3 << 3 << 13 << 25;

    QTest::newRow("one-page report") << QList<int>{5} << 1 << 1 << 1 << 13;
}

void TestPageRange::lines()
{
    QFETCH(QList<int>, bodies);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, first);
    QFETCH(int, last);

    const ReportState report = reportWithBodies(bodies);
    const LineRange range = findPageRange(report, from, to);
    QCOMPARE(range.first, first);
    QCOMPARE(range.last, last);
}

// For every valid range: it starts at page from's first line (its separator
// after page 1), holds exactly to - from separators after that, and stops just
// before the separator of page to + 1.
void TestPageRange::everyRangeStartsAndEndsAtPageBoundaries()
{
    const ReportState report = reportWithBodies({1, 4, 0, 2, 3});
    for (int from = 1; from <= report.pageCount; ++from) {
        for (int to = from; to <= report.pageCount; ++to) {
            const QByteArray where = QByteArray::number(from) + " to " + QByteArray::number(to);
            const LineRange range = findPageRange(report, from, to);
            QVERIFY2(report.line(range.first).code == (from == 1 ? 'A' : '@'), where);
            if (to == report.pageCount) {
                QVERIFY2(range.last == report.lineCount + 2, where);
                continue;
            }
            QVERIFY2(report.line(range.last + 1).code == '@', where);
            int separators = 0;
            for (int n = range.first + 1; n <= range.last; ++n)
                separators += report.line(n).code == '@';
            QVERIFY2(separators == to - from, where);
        }
    }
}

// The Summary counts its end mark in lineCount; one page, the whole of it.
void TestPageRange::summaryWithCountedEndMark()
{
    ReportState report;
    for (char code : {'A', 'B', '[', '[', '[', '[', 'U', 'V', 'W', 'X', '[', '[', 'J', '[', 'Y', 'Z', '*'})
        report.lines.push_back(lineOf(code));
    report.lineCount = int(report.lines.size());
    report.pageCount = 1;
    const LineRange range = findPageRange(report, 1, 1);
    QCOMPARE(range.first, 1);
    QCOMPARE(range.last, report.lineCount + 2);
}

QTEST_APPLESS_MAIN(TestPageRange)
#include "test_pagerange.moc"
