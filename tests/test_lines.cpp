/*
 * Pins down the text rules the list lines rest on: the key two entries are compared by, the sort
 * order, the reading and padding of numbers, and the fixed places of the fields in guest and meal
 * lines. The first three are table-driven or direct checks on short strings, while guestFields
 * builds whole lines and reads them back.
 */
#include "model/Lines.h"

#include <QTest>

using namespace corv;

class TestLines : public QObject {
    Q_OBJECT
private slots:
    void comparisonKey_data();
    void comparisonKey();
    void rightAlign_data();
    void rightAlign();
    void leadingNumber_data();
    void leadingNumber();
    void collation();
    void guestFields();
};

void TestLines::comparisonKey_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::newRow("hyphen") << "Mary-Ann Smith"
                            << "MARYANNSMITH";
    QTest::newRow("upper") << "MARYANN SMITH"
                           << "MARYANNSMITH";
    QTest::newRow("digits kept") << "Table 12, o'Neil"
                                 << "TABLE12ONEIL";
    QTest::newRow("empty") << "   "
                           << "";
    // The one byte E9 is dropped, not turned into an E.
    QTest::newRow("non-ascii dropped") << QString::fromLatin1("Jos\xe9") << "JOS";
}

void TestLines::comparisonKey()
{
    QFETCH(QString, text);
    QFETCH(QString, key);
    // The namespace is spelled out because the test method of the same name hides the function
    // inside the class. Latin-1 keeps the accented letter a single byte on the way in.
    QCOMPARE(QString::fromStdString(corv::comparisonKey(text.toLatin1().toStdString())), key);
}

void TestLines::rightAlign_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero in 4") << 0 << 4 << "   0";
    QTest::newRow("7 in 4") << 7 << 4 << "   7";
    QTest::newRow("7 in 2") << 7 << 2 << " 7";
    // A number too wide for its field is cut on the right to keep the width: 12345 in 4 becomes
    // 1234.
    QTest::newRow("longer keeps leading digits") << 12345 << 4 << "1234";
    QTest::newRow("page 123 in 2") << 123 << 2 << "12";
}

void TestLines::rightAlign()
{
    QFETCH(int, value);
    QFETCH(int, width);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(corv::rightAlign(value, width)), text);
}

void TestLines::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "12" << 12;
    QTest::newRow("leading blank") << " 5" << 5;
    // Reading stops at the first character that is no digit. Text without a number gives 0, the
    // same as a written 0.
    QTest::newRow("digit then letter") << "3x" << 3;
    QTest::newRow("letter") << "x" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("negative") << "-4" << -4;
}

void TestLines::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(int(corv::leadingNumber(text.toStdString())), value);
}

void TestLines::collation()
{
    // Case folded, so "adams" sorts with "Adams"; exact ties fall back to bytes.
    QVERIFY(compareLines("adams", "Baker") < 0);
    QVERIFY(compareLines("Baker", "adams") > 0);
    // Equal once case is folded, so the bytes decide, and a capital A comes before a small one.
    QVERIFY(compareLines("Adams", "adams") < 0);
    QCOMPARE(compareLines("Smith", "Smith"), 0);
    // Blank padding sorts before letters: a shorter name comes first.
    QVERIFY(compareLines(fitText("Smith", 30), fitText("Smithers", 30)) < 0);
}

void TestLines::guestFields()
{
    std::string line = makeGuestLine("Brown", "Fish", 7);
    QCOMPARE(int(line.size()), 58);
    // The table number fills the last two of the 58 characters, at 56 and 57.
    QCOMPARE(QString::fromStdString(line.substr(56)), QString(" 7"));
    QCOMPARE(guestTable(line), 7);
    QCOMPARE(QString::fromStdString(guestMeal(line)), QString("Fish").leftJustified(20));
    std::string none = makeGuestLine("Brown", "", 0);
    // Without a table the field is two blanks: the line is as wide as its record.
    QCOMPARE(int(none.size()), 58);
    QCOMPARE(QString::fromStdString(none.substr(56)), QString("  "));
    QCOMPARE(guestTable(none), 0);
    // A line that ends before the table field reads as having no table.
    QCOMPARE(guestTable(none.substr(0, 56)), 0);
    QCOMPARE(QString::fromStdString(makeMealLine("Chicken", 0)), QString("Chicken").leftJustified(20) + "    0");
}

QTEST_APPLESS_MAIN(TestLines)
#include "test_lines.moc"
