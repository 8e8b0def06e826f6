// The plan file's JSON form: a round trip in memory, and what the reader refuses.
#include "plan/PlanFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace corv;

namespace {

// Checks PlanFile in memory, with no file on disk. sample() gives a content that uses all the
// kinds of member and plan() wraps a fragment of JSON in a valid head, so a refusal row shows
// little more than its fault. write() turns content into bytes; read() fills a content, or returns
// false and leaves the reason in the reader. Members the reader does not know are kept as JSON
// text in the extra strings and must come out again on the next write.
PlanContent sample()
{
    PlanContent c;
    PlanTable top;
    top.number = 4;
    top.name = "Top Table \xe9"; // é in the list's code page
    top.shape = TableShape::Rectangle;
    top.seats = 12;
    top.x = 250;
    top.y = 0;
    top.keep = true;
    top.extra = R"({"colour":"gold","legs":[1,2]})";
    // The second table sits on the limits: the highest number, the most seats, and both ends of
    // the range for a place. The refusal rows step just past them with table 100, 51 seats and x
    // 100001.
    PlanTable far;
    far.number = 99;
    far.seats = 50;
    far.x = -100000;
    far.y = 100000;
    c.tables = {top, far};
    // A hex escape in C++ runs on for as long as hex digits follow. The "l" ends this one; a
    // letter from a to f there would be taken into it.
    c.wishes.parties = {{"Ann Lee", "Bob Lee", "Cy Lee"}, {"Dan \xc6lfric", "Eve Pike"}};
    c.wishes.apart = {{"Dan Moss", "Eve Pike"}};
    c.extra = R"({"room":{"width":1200}})";
    return c;
}

QByteArray plan(const char *tables, const char *more = "")
{
    // "more" is pasted straight after the tables, so it must bring its own leading comma. The
    // first piece is made a QByteArray because two plain C strings cannot be joined with +.
    return QByteArray(R"({"corvelantinePlan": 1, "tables": )") + tables + more + "}";
}

} // namespace

class TestPlanFile : public QObject {
    Q_OBJECT

private slots:
    void roundTripKeepsEveryField();
    void unknownMembersAreWrittenBackUnchanged();
    void missingMembersTakeTheirDefaults();
    void refusals_data();
    void refusals();
    void pathIsBesideTheList();
};

void TestPlanFile::roundTripKeepsEveryField()
{
    const PlanContent c = sample();
    const QByteArray bytes = PlanFile::write(c);
    PlanFile reader;
    PlanContent back;
    QVERIFY2(reader.read(bytes, back), qPrintable(reader.errorString()));
    // Comes before the loop, which indexes both lists by the size of the first.
    QCOMPARE(back.tables.size(), c.tables.size());
    for (size_t i = 0; i < c.tables.size(); ++i) {
        const PlanTable &a = c.tables[i], &b = back.tables[i];
        QCOMPARE(b.number, a.number);
        QCOMPARE(b.name, a.name);
        QCOMPARE(b.shape, a.shape);
        QCOMPARE(b.seats, a.seats);
        QCOMPARE(b.x, a.x);
        QCOMPARE(b.y, a.y);
        QCOMPARE(b.keep, a.keep);
        // The extra text is compared as parsed JSON, since spacing and member order may change on
        // the way through Qt without changing the meaning.
        QCOMPARE(QJsonDocument::fromJson(QByteArray::fromStdString(b.extra)),
                 QJsonDocument::fromJson(QByteArray::fromStdString(a.extra)));
    }
    QVERIFY(back.wishes == c.wishes);
    // Asks for full equality when the plan's own extra came back as the same text; otherwise the
    // checks above have to do.
    QVERIFY(back == c || back.extra != c.extra); // member order inside extra is Qt's
    // The file is UTF-8 JSON in the documented form.
    const QJsonObject top = QJsonDocument::fromJson(bytes).object();
    QCOMPARE(top.value("corvelantinePlan").toInt(), 1);
    const QJsonObject t4 = top.value("tables").toArray().at(0).toObject();
    QCOMPARE(t4.value("name").toString(), QStringLiteral("Top Table é"));
    QCOMPARE(t4.value("shape").toString(), QStringLiteral("rectangle"));
    QCOMPARE(t4.value("x").toInt(), 250);
    QCOMPARE(top.value("parties").toArray().at(1).toArray().at(0).toString(), QStringLiteral("Dan Ælfric"));
    QCOMPARE(top.value("apart").toArray().at(0).toArray().at(1).toString(), QStringLiteral("Eve Pike"));
    // Looks at the raw bytes: the single byte e9 of the list's code page must be stored as the two
    // UTF-8 bytes c3 a9. A parsed string would look the same if the letter had been written as an
    // escape.
    QVERIFY(bytes.contains("\"Top Table \xc3\xa9\""));
}

void TestPlanFile::unknownMembersAreWrittenBackUnchanged()
{
    // Has unknown members at both levels, beside the tables and inside one, with nested, text and
    // null values among them.
    const QByteArray newer = R"({"corvelantinePlan": 1, "room": {"width": 1200, "walls": [1, 2]},
        "tables": [{"table": 7, "x": 10, "y": 20, "chairs": "gold", "notes": null}], "theme": "dark"})";
    PlanFile reader;
    PlanContent c;
    QVERIFY(reader.read(newer, c));
    const QJsonObject again = QJsonDocument::fromJson(PlanFile::write(c)).object();
    QCOMPARE(again.value("room").toObject().value("walls").toArray().size(), 2);
    QCOMPARE(again.value("theme").toString(), QStringLiteral("dark"));
    const QJsonObject t = again.value("tables").toArray().at(0).toObject();
    QCOMPARE(t.value("chairs").toString(), QStringLiteral("gold"));
    // A null member is still a member and must come back as null, not vanish.
    QVERIFY(t.contains("notes") && t.value("notes").isNull());
    QCOMPARE(t.value("x").toInt(), 10);
}

void TestPlanFile::missingMembersTakeTheirDefaults()
{
    PlanFile reader;
    PlanContent c;
    // Table 3 leaves out all but its number and place; table 8 leaves out the place as well.
    QVERIFY(reader.read(R"({"corvelantinePlan": 1, "tables": [{"table": 3, "x": 5, "y": 6}, {"table": 8}]})", c));
    QCOMPARE(int(c.tables.size()), 2);
    const PlanTable &t = c.tables[0];
    QCOMPARE(t.number, 3);
    QVERIFY(t.name.empty());
    QCOMPARE(t.shape, TableShape::Round);
    QCOMPARE(t.seats, 10);
    QCOMPARE(t.keep, false);
    QVERIFY(t.extra.empty());
    QVERIFY(c.wishes.empty());
    // A table without a place is placed on the default grid when the plan takes it.
    QCOMPARE(c.withoutPlace, std::vector<int>{8});
    // Reads into the same content again, so the tables of the first read must be gone: a read
    // replaces what was there and does not add to it.
    QVERIFY(reader.read(R"({"corvelantinePlan": 1})", c));
    QVERIFY(c.empty());
}

void TestPlanFile::refusals_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("newer");

    const QByteArray good = PlanFile::write(sample());
    // An empty file is reported as cut short, not as something other than a plan, just like the
    // two truncated rows after it. Text that is wrong from the start gets the other message, with
    // the parser's reason and position.
    QTest::newRow("empty file") << QByteArray() << "The file is cut short." << false;
    QTest::newRow("cut file") << good.left(good.size() / 2) << "The file is cut short." << false;
    QTest::newRow("cut in a string") << QByteArray(R"({"corvelantinePlan": 1, "tables": [{"name": "Top)")
                                     << "The file is cut short." << false;
    QTest::newRow("not JSON") << QByteArray("party.LST") << "The file is not a table plan: illegal value at byte 1."
                              << false;
    QTest::newRow("a list, not an object") << QByteArray("[1, 2]") << "The file is not a table plan." << false;
    QTest::newRow("no version") << QByteArray(R"({"tables": []})") << "The file is not a table plan." << false;
    QTest::newRow("version as text") << QByteArray(R"({"corvelantinePlan": "1"})") << "The file is not a table plan."
                                     << false;
    QTest::newRow("version 0") << QByteArray(R"({"corvelantinePlan": 0})") << "The file is not a table plan." << false;
    // The version is judged before anything else in the object. Otherwise this row would complain
    // that its tables are not a list, when the user needs to hear that a newer program wrote the
    // file.
    QTest::newRow("newer version") << QByteArray(R"({"corvelantinePlan": 2, "tables": "another form"})")
                                   << "A newer version of Corvelantine wrote it (plan form 2)." << true;
    // A version this large does not fit an int, so the message leaves the number out, but the file
    // still counts as a newer form.
    QTest::newRow("far newer version") << QByteArray(R"({"corvelantinePlan": 1e300})")
                                       << "A newer version of Corvelantine wrote it." << true;
    QTest::newRow("tables not a list") << plan(R"({"table": 1})") << "Its tables are not a list." << false;
    // Until an entry's table number is known, messages name the entry by its position, counted
    // from 1. Once the number is read they say "Table 4" instead.
    QTest::newRow("table entry not an object") << plan("[4]") << "Table entry 1 is not a table." << false;
    QTest::newRow("no table number") << plan(R"([{"x": 1, "y": 2}])")
                                     << "Table entry 1 has no table number from 1 to 99." << false;
    QTest::newRow("table 0") << plan(R"([{"table": 0}])") << "Table entry 1 has no table number from 1 to 99." << false;
    QTest::newRow("table 100") << plan(R"([{"table": 1}, {"table": 100}])")
                               << "Table entry 2 has no table number from 1 to 99." << false;
    // A fraction must be refused, not cut down to 4, which would be a valid table.
    QTest::newRow("table 4.5") << plan(R"([{"table": 4.5}])") << "Table entry 1 has no table number from 1 to 99."
                               << false;
    QTest::newRow("table as text") << plan(R"([{"table": "4"}])") << "Table entry 1 has no table number from 1 to 99."
                                   << false;
    // The two entries for table 4 are not neighbours, so comparing an entry with the one before it
    // would not find them.
    QTest::newRow("duplicate table") << plan(R"([{"table": 4}, {"table": 5}, {"table": 4}])")
                                     << "Table 4 is listed twice." << false;
    QTest::newRow("seats 0") << plan(R"([{"table": 4, "seats": 0}])")
                             << "Table 4 has seats that are not a number from 1 to 50." << false;
    QTest::newRow("seats 51") << plan(R"([{"table": 4, "seats": 51}])")
                              << "Table 4 has seats that are not a number from 1 to 50." << false;
    QTest::newRow("shape unknown") << plan(R"([{"table": 4, "shape": "oval"}])")
                                   << "Table 4 has a shape other than round or rectangle." << false;
    QTest::newRow("name too long") << plan(R"([{"table": 4, "name": "1234567890123456789012345678901"}])")
                                   << "Table 4 has a name longer than 30 characters." << false;
    QTest::newRow("name a number") << plan(R"([{"table": 4, "name": 4}])") << "Table 4 has a name that is not text."
                                   << false;
    QTest::newRow("x not whole") << plan(R"([{"table": 4, "x": 1.5, "y": 2}])")
                                 << "Table 4 has a place that is not in whole centimetres within a kilometre." << false;
    QTest::newRow("y as text") << plan(R"([{"table": 4, "x": 1, "y": "2"}])")
                               << "Table 4 has a place that is not in whole centimetres within a kilometre." << false;
    QTest::newRow("x beyond a kilometre")
        << plan(R"([{"table": 4, "x": 100001, "y": 2}])")
        << "Table 4 has a place that is not in whole centimetres within a kilometre." << false;
    // A place needs both coordinates or neither: a table without x and y is accepted and put on
    // the grid, one with x alone is refused.
    QTest::newRow("half a place") << plan(R"([{"table": 4, "x": 1}])") << "Table 4 has half a place." << false;
    QTest::newRow("keep as text") << plan(R"([{"table": 4, "x": 1, "y": 1, "keep": "yes"}])")
                                  << "Table 4 has a keep mark that is not true or false." << false;
    QTest::newRow("parties not a list") << plan("[]", R"(, "parties": {"a": 1})") << "Its parties are not a list."
                                        << false;
    QTest::newRow("party not a list") << plan("[]", R"(, "parties": ["Ann Lee"])") << "Party 1 is not a list of names."
                                      << false;
    QTest::newRow("party holding a number")
        << plan("[]", R"(, "parties": [["Ann Lee", 3]])") << "Party 1 holds something that is not a name." << false;
    QTest::newRow("apart not a list") << plan("[]", R"(, "apart": 5)") << "Its apart pairs are not a list." << false;
    QTest::newRow("apart of three") << plan("[]", R"(, "apart": [["A B", "C D", "E F"]])")
                                    << "Apart pair 1 does not name two guests." << false;
    // One byte over the limit. The content is all spaces, so the message shows that the size is
    // checked before the text is parsed.
    QTest::newRow("too large") << QByteArray(PlanFile::kMaxBytes + 1, ' ') << "The file is too large for a table plan."
                               << false;
}

void TestPlanFile::refusals()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QFETCH(bool, newer);
    PlanFile reader;
    // Starts from a filled content, not an empty one, so that a reader which cleared or partly
    // filled it before finding the fault would be caught by the last check.
    PlanContent c = sample();
    QVERIFY(!reader.read(bytes, c));
    QCOMPARE(reader.errorString(), reason);
    // Checked in every row: the flag must be set for a newer form and stay false for a damaged
    // file, so that a caller can tell the two apart.
    QCOMPARE(reader.newerForm(), newer);
    QVERIFY(c == sample()); // nothing half read
}

void TestPlanFile::pathIsBesideTheList()
{
    // The suffix goes after the whole name and does not replace .LST, so the plan's name still
    // shows which list it belongs to.
    QCOMPARE(PlanFile::pathFor("/home/ann/party.LST"), QStringLiteral("/home/ann/party.LST.plan"));
}

QTEST_APPLESS_MAIN(TestPlanFile)
#include "test_planfile.moc"
