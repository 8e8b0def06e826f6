/*
 * Checks WildcardMatch, the text matcher behind a search with wildcards, against a table of
 * patterns, texts and expected answers. Qt Test pairs a slot with the slot of the same name plus
 * "_data": the data slot fills the rows, then the test slot runs once per row. Both data slots
 * declare the same three columns, because the second test hands its rows to the body of the first.
 * The first table covers the pattern rules one at a time, the second long input that would make a
 * careless matcher hang.
 */
#include "model/Lines.h"
#include "ui/main/WildcardMatch.h"

#include <QTest>

using namespace corv;

class TestWildcard : public QObject {
    Q_OBJECT
private slots:
    void matches_data();
    void matches();
    void longLinesWithManyStars_data();
    void longLinesWithManyStars();
};

// Row order doesn't matter, since rows share nothing but the sample lines built at the top. The
// row name is what a failure reports, so it states the rule being checked.
void TestWildcard::matches_data()
{
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("expected");

    const QByteArray smith = QByteArray::fromStdString(makeGuestLine("Smith", fitText("Fish", 20), 12));
    // Differs from the line above in having a blank meal and table 2, so it is the negative case
    // for the searches on "Fish" and on "12".
    const QByteArray smithNoMeal = QByteArray::fromStdString(makeGuestLine("Smith", fitText("", 20), 2));
    const QByteArray jones = QByteArray::fromStdString(makeGuestLine("Jones", fitText("Fish Pie", 20), 3));
    const QByteArray reserve = QByteArray::fromStdString(makeReserveLine("Smythe"));

    // What the Find dialog asks: the typed text with a star appended.
    QTest::newRow("prefix on a guest line") << QByteArray("Sm*") << smith << true;
    QTest::newRow("prefix on a reserve line") << QByteArray("Sm*") << reserve << true;
    QTest::newRow("lower case finds capitals") << QByteArray("sm*") << smith << true;
    QTest::newRow("capitals find lower case") << QByteArray("SM*") << QByteArray("smith") << true;
    QTest::newRow("prefix only at the start") << QByteArray("Sm*") << QByteArray("Asmith") << false;
    // Without a star the pattern has to cover the whole text, and the guest line goes on after the
    // name with meal and table.
    QTest::newRow("no star: whole line") << QByteArray("Smith") << smith << false;
    QTest::newRow("exact whole text") << QByteArray("Smith") << QByteArray("smith") << true;
    QTest::newRow("empty text becomes a star") << QByteArray("*") << smith << true;
    QTest::newRow("star on an empty line") << QByteArray("*") << QByteArray() << true;
    QTest::newRow("empty pattern, empty line") << QByteArray() << QByteArray() << true;
    QTest::newRow("empty pattern, some text") << QByteArray() << QByteArray("a") << false;
    QTest::newRow("stars in a row") << QByteArray("S***h*") << smith << true;

    // A leading star searches the whole line, meal and table columns too.
    QTest::newRow("*Fish finds the meal") << QByteArray("*Fish*") << smith << true;
    QTest::newRow("*Fish finds a longer meal") << QByteArray("*Fish*") << jones << true;
    QTest::newRow("*Fish not on a guest without meal") << QByteArray("*Fish*") << smithNoMeal << false;
    QTest::newRow("*12 finds table 12") << QByteArray("*12*") << smith << true;
    QTest::newRow("*12 not at table 2") << QByteArray("*12*") << smithNoMeal << false;
    QTest::newRow("*12 in a name") << QByteArray("*12*") << QByteArray("Room 12 staff") << true;
    QTest::newRow("star then literal at the end") << QByteArray("*12") << smith << true;
    // The first "a" fits, but the next character is "a" and not "b", so the star has to take one
    // character more and try again from the second "a".
    QTest::newRow("star retries after a false start") << QByteArray("*ab") << QByteArray("aab") << true;
    // "ab" is found at the start, yet a final "a" is left over and the pattern has no closing star
    // to absorb it.
    QTest::newRow("star must leave room") << QByteArray("*ab") << QByteArray("aba") << false;

    QTest::newRow("? one character") << QByteArray("Sm?th*") << smith << true;
    QTest::newRow("? needs a character") << QByteArray("?") << QByteArray() << false;
    // The text is four single bytes and is not valid UTF-8, so the matcher has to work on bytes
    // and not on decoded characters.
    QTest::newRow("? any byte") << QByteArray("Jos?") << QByteArray("Jos\xe9") << true;
    QTest::newRow("# a digit") << QByteArray("Table ##") << QByteArray("Table 07") << true;
    QTest::newRow("# not a letter") << QByteArray("#*") << QByteArray("x7") << false;
    // The last blank matches the blank in the pattern, which leaves "#" to face the other blank,
    // and that is no digit.
    QTest::newRow("# not a blank") << QByteArray("*# ") << QByteArray("a  ") << false;

    QTest::newRow("[abc] one of") << QByteArray("[abc]*") << QByteArray("Bates") << true;
    QTest::newRow("[abc] none of") << QByteArray("[abc]*") << QByteArray("Davis") << false;
    QTest::newRow("[a-f] range") << QByteArray("[a-f]*") << QByteArray("Davis") << true;
    QTest::newRow("[a-f] outside") << QByteArray("[a-f]*") << QByteArray("Green") << false;
    // The ends of a range may come in either order: "D" lies between "a" and "f", ignoring case.
    QTest::newRow("[f-a] reversed range") << QByteArray("[f-a]*") << QByteArray("Davis") << true;
    QTest::newRow("[0-9] digits") << QByteArray("*[0-9]") << smith << true;
    // A hyphen makes a range only between two characters; first or last in the list it is an
    // ordinary member.
    QTest::newRow("[-a] leading hyphen itself") << QByteArray("x[-a]y") << QByteArray("x-y") << true;
    QTest::newRow("[a-] trailing hyphen itself") << QByteArray("x[a-]y") << QByteArray("x-y") << true;
    QTest::newRow("[!x] not x") << QByteArray("[!x]*") << QByteArray("y") << true;
    // Negation ignores case too, so "X" is excluded along with "x".
    QTest::newRow("[!x] not X either") << QByteArray("[!x]*") << QByteArray("Xavier") << false;
    QTest::newRow("[!a-c] outside") << QByteArray("[!a-c]*") << QByteArray("Davis") << true;
    QTest::newRow("[!a-c] inside") << QByteArray("[!a-c]*") << QByteArray("Bates") << false;
    // A negated list still consumes one character, so it can't match at the end of the text.
    QTest::newRow("[!x] needs a character") << QByteArray("[!x]") << QByteArray() << false;
    QTest::newRow("[*] a literal star") << QByteArray("[*]*") << QByteArray("*star") << true;
    QTest::newRow("[*] not any text") << QByteArray("[*]*") << QByteArray("star") << false;
    QTest::newRow("[?#] literal") << QByteArray("a[?#]") << QByteArray("a#") << true;
    // An empty list has no members, so no character fits it; the negated empty list in the next
    // row accepts any.
    QTest::newRow("[] matches nothing") << QByteArray("[]*") << QByteArray("a") << false;
    QTest::newRow("[!] any one character") << QByteArray("[!]") << QByteArray("a") << true;
    QTest::newRow("[[] literal bracket") << QByteArray("[[]*") << QByteArray("[x") << true;

    // A "[" that is never closed stands for itself, and the rest still works.
    QTest::newRow("unclosed [ is itself") << QByteArray("Sm[ith*") << QByteArray("Sm[ither") << true;
    QTest::newRow("unclosed [ is not a list") << QByteArray("Sm[ith*") << QByteArray("Smith") << false;
    QTest::newRow("unclosed [! is itself") << QByteArray("[!a*") << QByteArray("[!abc") << true;
    QTest::newRow("lone [ at the end") << QByteArray("a[") << QByteArray("a[") << true;
    QTest::newRow("] alone is itself") << QByteArray("a]*") << QByteArray("a]b") << true;
}

// Also called by longLinesWithManyStars, so it must fetch nothing but the three shared columns.
void TestWildcard::matches()
{
    QFETCH(QByteArray, pattern);
    QFETCH(QByteArray, text);
    QFETCH(bool, expected);
    // The view carries an explicit length and points into pattern, which is declared earlier and
    // so outlives match.
    const WildcardMatch match(std::string_view(pattern.constData(), size_t(pattern.size())));
    QCOMPARE(match.matches(std::string_view(text.constData(), size_t(text.size()))), expected);
}

// A matcher that backtracks over every way to split the text between stars
// never finishes these; ours must (the test program's timeout catches a hang).
void TestWildcard::longLinesWithManyStars_data()
{
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("expected");
    const QByteArray as(20000, 'a');
    QTest::newRow("no final b") << QByteArray("*a*a*a*a*a*a*a*a*a*a*a*a*b") << as << false;
    // The plus binds tighter than the stream operator, so the "b" is appended before the text goes
    // into the row.
    QTest::newRow("final b") << QByteArray("*a*a*a*a*a*a*a*a*a*a*a*a*b") << as + 'b' << true;
    // A question mark fits any character, so there is no literal to skip ahead to until the "x"
    // that never comes.
    QTest::newRow("question marks") << QByteArray("*?*?*?*?*?*?*?*?*?*?*x") << as << false;
}

void TestWildcard::longLinesWithManyStars()
{
    // QFETCH reads the row of the test now running, so this checks the long lines and not the
    // first table.
    matches();
}

// Runs the tests without creating an application object, so they can't use widgets or an event
// loop. The moc file is included below because the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TestWildcard)
#include "test_wildcard.moc"
