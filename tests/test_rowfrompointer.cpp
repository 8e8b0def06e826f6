#include "ui/main/RowFromPointer.h"

#include <QTest>

using namespace corv;

class TestRowFromPointer : public QObject {
    Q_OBJECT
private slots:
    void rule_data();
    void rule();
};

void TestRowFromPointer::rule_data()
{
    QTest::addColumn<double>("y");
    QTest::addColumn<int>("rowTwips");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("row");
    // A scrolled reserve list whose top visible entry is 20.
    QTest::newRow("90 twips, first row") << 90.0 << 180 << 60 << 20 << 20;
    QTest::newRow("1.5 rows rounds to even 2") << 270.0 << 180 << 60 << 20 << 21;
    QTest::newRow("2.5 rows rounds to even 2") << 450.0 << 180 << 60 << 20 << 21;
    QTest::newRow("3.5 rows rounds to even 4") << 630.0 << 180 << 60 << 20 << 23;
    // The guest list's rows are 177 twips.
    QTest::newRow("guest rows") << 354.0 << 177 << 60 << 0 << 1;
    QTest::newRow("unscrolled first rows stay on 0") << 200.0 << 177 << 60 << 0 << 0;
    // Past the entries: the last one.
    QTest::newRow("below the last entry") << 2000.0 << 180 << 3 << 0 << 2;
    QTest::newRow("one entry") << 500.0 << 180 << 1 << 0 << 0;
    // Scrolled so that the counted row lies past the end.
    QTest::newRow("scrolled past the end") << 900.0 << 180 << 22 << 20 << 21;
}

void TestRowFromPointer::rule()
{
    QFETCH(double, y);
    QFETCH(int, rowTwips);
    QFETCH(int, count);
    QFETCH(int, top);
    QFETCH(int, row);
    QCOMPARE(rowFromPointer(y, rowTwips, count, top, -1), row);
}

QTEST_APPLESS_MAIN(TestRowFromPointer)
#include "test_rowfrompointer.moc"
