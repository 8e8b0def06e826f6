/*
 * Checks which keys and which pasted characters NameKeyFilter lets into a field for the entry
 * lists 'g', 'r' and 'm'. Single keys and cursor positions are put to judge directly, typed
 * strings go through it key by key in typeKeys, and pasted text goes to filterInsertion in one
 * piece. The rule behind most of the typing and pasting rows is that a separator is dropped when
 * it would stand next to another one, once the field holds two characters or more.
 */
#include "ui/entry/EntryTexts.h"
#include "ui/entry/NameKeyFilter.h"

#include <QTest>

using namespace corv;

// Lets the verdict travel as a column of test data, which Qt stores in its meta-type system. The
// macro has to stand outside any namespace, hence the full name.
Q_DECLARE_METATYPE(corv::NameKey)

namespace {

// Types `keys` one after another at the end of the field, as the dialog does.
QString typeKeys(char entryList, const QString &keys)
{
    NameKeyFilter filter(entryList);
    std::string field;
    for (QChar k : keys) {
        // A character outside ASCII is passed on as a NUL, which the filter discards, so Zoë ends
        // up as Zo.
        char c = k.unicode() < 128 ? char(k.unicode()) : '\0';
        // Each key is judged against what the earlier ones left, with nothing right of the cursor.
        // Any verdict but Insert leaves the field as it was.
        if (filter.judge(c, field, {}) == NameKey::Insert)
            field.push_back(c);
    }
    return QString::fromStdString(field);
}

} // namespace

class TestKeyFilter : public QObject {
    Q_OBJECT
private slots:
    void singleKeys_data();
    void singleKeys();
    void typing_data();
    void typing();
    void insertionPoint_data();
    void insertionPoint();
    void pastedText_data();
    void pastedText();
    void hints();
};

void TestKeyFilter::singleKeys_data()
{
    // clang-format off
    QTest::addColumn<char>("entryList");
    QTest::addColumn<char>("key");
    QTest::addColumn<corv::NameKey>("verdict");

    const auto In = NameKey::Insert;
    const auto Out = NameKey::Discard;
    for (char list : {'g', 'r', 'm'}) {
        const QByteArray l(1, list);
        for (char c : {'A', 'Z', 'a', 'z', '0', '9'})
            QTest::newRow(l + " ordinary " + c) << list << c << In;
        // These rows are named by number because several of the characters, the NUL among them,
        // cannot be shown in a row name.
        for (char c : {'.', '_', '!', '@', '"', '&', '(', '*', '\t', '\x1b', '\x7f', '\0', char(0xe9)})
            QTest::newRow(l + " other " + QByteArray::number(int(c))) << list << c << Out;
        QTest::newRow(l + " backspace") << list << '\b' << Out;
        QTest::newRow(l + " space") << list << ' ' << In;
        // Apostrophe and comma belong to the guest and reserve lists, hyphen and slash to meals; a
        // space goes into all three.
        const bool meal = list == 'm';
        QTest::newRow(l + " apostrophe") << list << '\'' << (meal ? Out : In);
        QTest::newRow(l + " comma") << list << ',' << (meal ? Out : In);
        QTest::newRow(l + " hyphen") << list << '-' << (meal ? In : Out);
        QTest::newRow(l + " slash") << list << '/' << (meal ? In : Out);
    }
    QTest::newRow("g enter") << 'g' << '\r' << NameKey::NextField;
    QTest::newRow("r enter") << 'r' << '\r' << NameKey::Confirm;
    QTest::newRow("m enter") << 'm' << '\r' << NameKey::Confirm;
    // clang-format on
}

void TestKeyFilter::singleKeys()
{
    QFETCH(char, entryList);
    QFETCH(char, key);
    QFETCH(corv::NameKey, verdict);
    // After a letter, in a field long enough for the separator flag to count.
    QCOMPARE(NameKeyFilter(entryList).judge(key, "Smith", {}), verdict);
}

void TestKeyFilter::typing_data()
{
    // clang-format off
    QTest::addColumn<char>("entryList");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("field");
    QTest::newRow("second space dropped") << 'g' << "Smith  Jones" << "Smith Jones";
    // The apostrophe goes in after one letter. The field is then two characters long and ends in a
    // separator, so the space and the comma are both dropped.
    QTest::newRow("separators of any kind in a row") << 'g' << "O' ,Hara" << "O'Hara";
    QTest::newRow("separators apart") << 'g' << "Smith, Jo" << "Smith,Jo";
    QTest::newRow("short field clears the flag") << 'g' << "  x" << "  x";
    QTest::newRow("flag counts from two characters") << 'g' << "a  b" << "a b";
    // The first two spaces meet a field of 0 and 1 characters and go in; the third meets 2 and is
    // dropped.
    QTest::newRow("three spaces at the start") << 'r' << "   Ann" << "  Ann";
    // The dot, hyphen and slash never reach the field, so it still ends in a space when the second
    // space comes.
    QTest::newRow("a discarded key keeps the flag") << 'g' << "Ann .-/ Lee" << "Ann Lee";
    QTest::newRow("meal separators") << 'm' << "Fish - n/Chips" << "Fish n/Chips";
    QTest::newRow("meal drops guest separators") << 'm' << "Chef's, best" << "Chefs best";
    QTest::newRow("guest drops meal separators") << 'g' << "Mary-Ann/Lee" << "MaryAnnLee";
    QTest::newRow("accents dropped") << 'g' << QString::fromUtf8("Zoë Brontë") << "Zo Bront";
    // clang-format on
}

void TestKeyFilter::typing()
{
    QFETCH(char, entryList);
    QFETCH(QString, keys);
    QFETCH(QString, field);
    QCOMPARE(typeKeys(entryList, keys), field);
}

void TestKeyFilter::insertionPoint_data()
{
    // clang-format off
    // The field's text left and right of the cursor, a selection already taken out.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("flag");
    QTest::newRow("end, after a letter") << "Smith" << "" << false;
    QTest::newRow("end, after a space") << "Smith " << "" << true;
    QTest::newRow("before a space") << "Smith" << " Jones" << true;
    QTest::newRow("between letters") << "Smi" << "th" << false;
    QTest::newRow("typing over the whole field") << "" << "" << false;
    // One character in all is too short for the flag, although it is a separator.
    QTest::newRow("over all but one separator") << " " << "" << false;
    QTest::newRow("over a word, space left behind") << "Smith " << "" << true;
    // The separator right of the cursor counts as much as one on the left, and the length is that
    // of both sides together.
    QTest::newRow("over a word, space after it") << "" << " Jones" << true;
    QTest::newRow("start of a name") << "" << "Jones" << false;
    // clang-format on
}

void TestKeyFilter::insertionPoint()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(bool, flag);
    const NameKeyFilter filter('g');
    const std::string b = before.toStdString(), a = after.toStdString();
    QCOMPARE(filter.separatorFlag(b, a), flag);
    QCOMPARE(filter.judge(',', b, a), flag ? NameKey::Discard : NameKey::Insert);
    // The flag holds back separators alone; a letter goes in whichever way it is set.
    QCOMPARE(filter.judge('x', b, a), NameKey::Insert);
}

void TestKeyFilter::pastedText_data()
{
    // clang-format off
    QTest::addColumn<char>("entryList");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("kept");
    QTest::newRow("clean name") << 'g' << "" << "Mary Smith" << "" << "Mary Smith";
    QTest::newRow("double spaces and symbols") << 'g' << "" << "Mary  Smith!\n" << "" << "Mary Smith";
    QTest::newRow("after a separator") << 'g' << "Ann " << " Lee" << "" << "Lee";
    // The hyphen is no guest key, the comma goes in after a letter, and the space is dropped for
    // following the comma.
    QTest::newRow("ends at a word") << 'g' << "Ann" << "-Lee, " << "Jones" << "Lee,";
    // Here the comma would stand against the space that begins the text on the right, so it is
    // dropped as well.
    QTest::newRow("ends at a separator") << 'g' << "Ann" << "-Lee, " << " Jones" << "Lee";
    QTest::newRow("meal with hyphens") << 'm' << "" << "Surf--n-Turf" << "" << "Surf-n-Turf";
    QTest::newRow("enter inside") << 'r' << "" << "Ann\rLee" << "" << "AnnLee";
    QTest::newRow("nothing left") << 'g' << "Ann " << "  ..  " << "" << "";
    // clang-format on
}

void TestKeyFilter::pastedText()
{
    QFETCH(char, entryList);
    QFETCH(QString, before);
    QFETCH(QString, text);
    QFETCH(QString, after);
    QFETCH(QString, kept);
    // The result is the part to insert, without the text on either side of it.
    const std::string got =
        NameKeyFilter(entryList).filterInsertion(before.toStdString(), text.toStdString(), after.toStdString());
    QCOMPARE(QString::fromStdString(got), kept);
}

void TestKeyFilter::hints()
{
    // The limits are spelled out in these texts, so a new length limit in a hint has to be changed
    // here too.
    QCOMPARE(QString(NameKeyFilter('g').hint()), QString("Name = 3 to 30 characters long"));
    QCOMPARE(QString(NameKeyFilter('r').hint()), QString("Name = 3 to 30 characters long"));
    QCOMPARE(QString(NameKeyFilter('m').hint()), QString("Meal = 3 to 20 characters long"));
}

QTEST_APPLESS_MAIN(TestKeyFilter)
#include "test_keyfilter.moc"
