// The import's table of name keys: two texts are the same entry exactly when
// their comparison keys are equal, however full the table grows.
#include "import/KeySet.h"
#include "model/Lines.h"

#include <QTest>

#include <random>
#include <set>

#include <string>
#include <vector>

using namespace corv;

class TestKeySet : public QObject {
    Q_OBJECT
private slots:
    void sameEntryAsComparisonKey_data();
    void sameEntryAsComparisonKey();
    void keepsEveryKeyAcrossGrowth();
    void insertNewAnswersLikeASetOfComparisonKeys();
};

void TestKeySet::sameEntryAsComparisonKey_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("asked");
    QTest::newRow("case") << "Anna Berg"
                          << "ANNA BERG";
    QTest::newRow("separators") << "O'Neil, Sam"
                                << "ONeil Sam";
    QTest::newRow("digits") << "Table 12"
                            << "table 21";
    QTest::newRow("longer") << "Ann"
                            << "Anna";
    QTest::newRow("prefix") << "Anna"
                            << "Ann";
    QTest::newRow("non-ASCII bytes") << "Zo\u00eb"
                                     << "Zo";
    QTest::newRow("all separators") << "' ,'"
                                    << "-- --";
    QTest::newRow("different") << "Berg Anna"
                               << "Anna Berg";
}

void TestKeySet::sameEntryAsComparisonKey()
{
    QFETCH(QString, stored);
    QFETCH(QString, asked);
    const std::string a = stored.toStdString();
    const std::string b = asked.toStdString();
    KeySet set;
    set.insertKeyOf(a);
    KeySet::Key key;
    KeySet::makeKey(b, key);
    QCOMPARE(std::string(key.text()), comparisonKey(b));
    QCOMPARE(set.contains(key), comparisonKey(a) == comparisonKey(b));
    // Inserting the same key again adds no entry.
    set.insertKeyOf(b);
    QCOMPARE(set.size(), comparisonKey(a) == comparisonKey(b) ? size_t(1) : size_t(2));
}

void TestKeySet::keepsEveryKeyAcrossGrowth()
{
    // From an empty table, without reserving: it grows many times over.
    KeySet set;
    const int n = 5000;
    for (int i = 0; i < n; i += 2)
        set.insertKeyOf("Guest " + std::to_string(i));
    QCOMPARE(set.size(), size_t(n / 2));
    KeySet::Key key;
    for (int i = 0; i < n; ++i) {
        KeySet::makeKey("guest-" + std::to_string(i), key);
        QVERIFY2(set.contains(key) == (i % 2 == 0), std::string(key.text()).c_str());
    }
    // Reserving afterwards keeps what is there.
    set.reserve(size_t(4 * n));
    KeySet::makeKey("GUEST 4998", key);
    QVERIFY(set.contains(key));
    KeySet::makeKey("GUEST 4999", key);
    QVERIFY(!set.contains(key));
}

// Random names of case twins, separators, digits and bytes outside ASCII, from an
// empty table: insertNew takes a name exactly when its comparison key is new.
void TestKeySet::insertNewAnswersLikeASetOfComparisonKeys()
{
    const char *pieces[] = {"Ann", "ANN", "aNn", "Bo", "bo", "7",        "07",   "z",
                            "Z",   " ",   "-",   "'",  ",",  "\xc3\xab", "\xff", ""};
    std::mt19937 random(1222);
    KeySet set;
    std::set<std::string> keys;
    KeySet::Key key;
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        for (int n = int(random() % 6); n > 0; --n)
            text += pieces[random() % std::size(pieces)];
        KeySet::makeKey(text, key);
        QCOMPARE(std::string(key.text()), comparisonKey(text));
        // Made a word at a time, the hash is the one the text's bytes get.
        QCOMPARE(key.hash, KeySet::hashText(key.text()));
        const bool isNew = keys.insert(comparisonKey(text)).second;
        QVERIFY2(set.contains(key) == !isNew, text.c_str());
        QVERIFY2(set.insertNew(key) == isNew, text.c_str());
        QVERIFY(set.contains(key));
    }
    QCOMPARE(set.size(), keys.size());
}

QTEST_APPLESS_MAIN(TestKeySet)
#include "test_keyset.moc"
