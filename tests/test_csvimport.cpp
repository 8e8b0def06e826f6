// Reading CSV files, the import rules, applying an import and the export.
#include "allocation/AllocationCap.h"
#include "import/CsvReader.h"
#include "import/ImportColumns.h"
#include "import/ImportPlan.h"
#include "import/ImportReading.h"
#include "import/ImportStep.h"
#include "import/ListExport.h"
#include "model/EditHistory.h"
#include "model/GuestList.h"
#include "model/Lines.h"
#include "ui/entry/NameKeyFilter.h"

#include <QFile>
#include <QTest>

#include <algorithm>
#include <random>

using namespace corv;

// Feeds CSV bytes, mostly written out in the tests, through the reader, the column guess, the
// planner and the step that applies a plan, then compares the resulting list, notes and error
// texts with literal expectations. Many tests go through importInto, which reads the same bytes
// whole and in parts, demands the same outcome from both and only then applies the plan. A plan is
// made against a list before it is applied to that list, and the list stays as it was until then.
// The tests share no lists or readers: each run builds its own, and the helpers turn results into
// string lists so that a failed comparison prints readable text.
Q_DECLARE_METATYPE(corv::TextEncoding)

namespace {

// The length is passed along, so a view need not end in a NUL and a NUL inside it is kept. Bytes
// that are no UTF-8 come out as U+FFFD, which the expected texts of the reading test make use of.
QString q(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Copies by size and not up to the first NUL: the UTF-16 row and the binary file among the test
// data hold NUL bytes that have to reach the reader.
std::string bytesOf(const QByteArray &b)
{
    return std::string(b.constData(), size_t(b.size()));
}

// "number:field|field|..." for each row.
QStringList rowsOf(const CsvTable &table)
{
    QStringList out;
    for (size_t r = 0; r < table.rowCount(); ++r) {
        const CsvRow row = table.row(r);
        QStringList fields;
        for (size_t f = 0; f < row.size(); ++f)
            fields << q(row[f]);
        // The number is the row's place in the file, not its index in the table. For "a,b", two
        // blank rows and "c,d" the result is "1:a|b", "4:c|d".
        out << QString::number(row.number) + u':' + fields.join(u'|');
    }
    return out;
}

// Takes a range whose elements convert to string_view. The text is copied, so a result stays good
// when the list it came from is changed, undone or redone afterwards.
template <typename Lines> QStringList linesOf(const Lines &lines)
{
    QStringList out;
    for (std::string_view l : lines)
        out << q(l);
    return out;
}

// "row: reason" for each note, refused ones marked with "!".
QStringList notesOf(const ImportPlan &plan)
{
    QStringList out;
    for (const ImportNote &n : plan.notes)
        out << QString::number(n.row) + QString::fromLatin1(n.refused ? "! " : ": ") + q(n.reason);
    // One row can give several notes, each with its own entry, so the entries are not a count of
    // rows. A note without "!" belongs to a row that was added with a changed field.
    return out;
}

// Builds the line the list itself would hold, for tests that fill a state directly or compare
// whole lines. An empty meal means none chosen, and table 0 means no seat.
std::string guestLine(const std::string &name, const std::string &meal, int table)
{
    return makeGuestLine(name, meal, table);
}

// read is false when the reader refuses the file and also when the ways of reading disagree; error
// tells the two apart, since the helper then puts its own words there. In both cases nothing has
// been applied to the list.
struct Imported {
    bool read = false;
    std::string error;
    ImportPlan plan;
};

// Everything a plan says, in words, to compare two plans.
QStringList wholePlan(const ImportPlan &plan)
{
    // The letter in front of each entry keeps the groups apart: the same name as a guest in one
    // plan and as a reserve in the other gives "g Ann Lee" against "r Ann Lee", which differ. The
    // counters come last, so plans with the same lines but other totals differ too.
    QStringList out;
    for (std::string_view g : plan.guests)
        out << "g " + q(g);
    for (const std::string &r : plan.reserves)
        out << "r " + q(r);
    for (const std::string &m : plan.newMeals)
        out << "m " + q(m);
    for (const auto &party : plan.parties) {
        QStringList names;
        for (const std::string &name : party)
            names << q(name);
        out << "p " + names.join(u'+');
    }
    for (const ImportNote &n : plan.notes) {
        QStringList fields;
        for (const std::string &f : n.fields)
            fields << q(f);
        out << QStringLiteral("note %1 %2 %3 | %4 | %5")
                   .arg(n.row)
                   .arg(n.refused ? "refused" : "changed", q(n.reason), q(n.text), fields.join(u'|'));
    }
    out << QStringLiteral("%1 %2 %3 %4 %5")
               .arg(plan.dataRows)
               .arg(plan.refusedCount)
               .arg(plan.changedCount)
               .arg(plan.mealRows)
               .arg(plan.cancelled);
    return out;
}

// Reads and plans the file both ways: the whole table first, and read and planned
// at once as the dialog does, in parts of one, two and many rows. They must
// agree; the plan made at once is applied.
Imported importInto(GuestList &list, const std::string &csv)
{
    Imported out;
    CsvReader reader;
    out.read = reader.read(csv);
    out.error = reader.errorString();
    // Each round of the loop overwrites this, so the plan from the parts of 2048 rows is the one
    // compared and applied. The rounds can share one list because planning leaves it unchanged, so
    // each starts from the same state.
    ImportPlan atOnce;
    // With parts of one row each row stands at an edge between parts, and with two every second
    // one does. Anything the planner must carry from part to part, such as names already taken or
    // seats already filled, would show here if it were lost.
    for (size_t partRows : {1, 2, 2048}) {
        CsvReader parts;
        ImportReading reading = readAndPlan(
            parts, csv, list, [](const CsvTable &first) { return guessColumns(first); }, 5, {}, partRows);
        // Refusals are compared as well as successes: a file refused when read whole has to be
        // refused in parts with the very same text. In that case the loop runs to its end and the
        // reader's own message is what the caller gets.
        if (reading.read != out.read || parts.errorString() != out.error) {
            out.error = "read in parts: " + parts.errorString() + " / whole: " + out.error;
            out.read = false;
            return out;
        }
        // Five first rows were asked for, so they are held against the first five of the whole
        // table. A shorter table gives all its rows on both sides.
        if (out.read && rowsOf(reading.firstRows) != rowsOf(reader.table()).mid(0, 5)) {
            out.error = "other first rows";
            out.read = false;
            return out;
        }
        atOnce = std::move(reading.plan);
    }
    if (!out.read)
        return out;
    const CsvTable table = reader.takeTable();
    // The columns are guessed from the whole table here but from the first rows in the loop above,
    // so comparing the plans also shows that both guesses lead to the same result. The separator
    // is handed on because a note's text joins the row's fields with it.
    out.plan = planImport(list, table, guessColumns(table), reader.usedSeparator());
    if (wholePlan(atOnce) != wholePlan(out.plan)) {
        out.error = "the plan made as the file is read differs: " + wholePlan(atOnce).join(u'\n').toStdString();
        out.read = false;
        return out;
    }
    // The plan made in parts is moved into the list, while out.plan, just found equal to it, stays
    // whole for the caller to look at.
    applyImport(list, std::move(atOnce));
    return out;
}

} // namespace

// QtTest runs the private slots as tests in the order they are declared. A slot ending in _data is
// no test of its own: it fills the table for the slot with the same name, which then runs once for
// each row.
class TestCsvImport : public QObject {
    Q_OBJECT
private slots:
    void reading_data();
    void reading();
    void refusedFiles_data();
    void refusedFiles();
    void rowsOfTooManyFields_data();
    void rowsOfTooManyFields();
    void roomFollowsTheText_data();
    void roomFollowsTheText();
    void strayByteAnywhere_data();
    void strayByteAnywhere();
    void columnsFromHeader_data();
    void columnsFromHeader();
    void rules_data();
    void rules();
    void limitsOfTheList_data();
    void limitsOfTheList();
    void mealsToldApartByEveryLetter();
    void readingAndPlanningAtOnce();
    void planChangesNothing();
    void importIsOneChange();
    void spreadsheetFiles_data();
    void spreadsheetFiles();
    void refusedRowsKeepTheirFields();
    void exportImportRoundTrip();
    void anyInputKeepsTheListSound();
};

// The separator and the encoding are expected results, not settings: the test hands over nothing
// but the bytes, and the reader has to find out both.
void TestCsvImport::reading_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<char>("separator");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("comma, LF") << QByteArray("a,b\nc,d\n") << ',' << TextEncoding::Utf8
                               << QStringList{"1:a|b", "2:c|d"};
    QTest::newRow("CRLF, no line end at the end")
        << QByteArray("a,b\r\nc,d") << ',' << TextEncoding::Utf8 << QStringList{"1:a|b", "2:c|d"};
    QTest::newRow("CR alone, blank line counted")
        << QByteArray("a,b\r\rc,d\r") << ',' << TextEncoding::Utf8 << QStringList{"1:a|b", "3:c|d"};
    QTest::newRow("quoted separator and doubled quote")
        << QByteArray("\"Smith, Bob\",\"say \"\"hi\"\"\"\nx,y\n") << ',' << TextEncoding::Utf8
        << QStringList{"1:Smith, Bob|say \"hi\"", "2:x|y"};
    // A line break inside quotes does not start a new row, so Bob stands in row 3 although he is
    // on the fourth line of the text.
    QTest::newRow("line break inside quotes")
        << QByteArray("n,note\r\nAnn,\"two\r\nlines\"\r\nBob,x\r\n") << ',' << TextEncoding::Utf8
        << QStringList{"1:n|note", "2:Ann|two\r\nlines", "3:Bob|x"};
    // Rows 2 and 3 are blank, so "c,d" is row 4. Row 5 is a lone comma, that is two empty fields,
    // and counts as blank too, so it does not appear.
    QTest::newRow("blank rows are counted, not read")
        << QByteArray("a,b\n\n\r\nc,d\n,\n") << ',' << TextEncoding::Utf8 << QStringList{"1:a|b", "4:c|d"};
    QTest::newRow("quoted blanks make a blank row")
        << QByteArray("a,b\n\" \",\"\t \"\nc,d\n") << ',' << TextEncoding::Utf8 << QStringList{"1:a|b", "3:c|d"};
    // Each row holds one comma and two semicolons. Both marks come equally often in every row, so
    // evenness alone does not settle the choice, and taking the comma would cut the names in two.
    QTest::newRow("semicolon, commas inside names")
        << QByteArray("Smith, Ann;Fish;1\nJones, Bo;Beef;2\n") << ';' << TextEncoding::Utf8
        << QStringList{"1:Smith, Ann|Fish|1", "2:Jones, Bo|Beef|2"};
    // Two tabs in a row give an empty field in the middle, and a tab before the line end gives one
    // at the end, so both rows have three fields.
    QTest::newRow("tab keeps empty fields") << QByteArray("Ann\t\t3\nBob\tFish\t\n") << '\t' << TextEncoding::Utf8
                                            << QStringList{"1:Ann||3", "2:Bob|Fish|"};
    QTest::newRow("UTF-8 byte-order mark")
        << QByteArray("\xEF\xBB\xBFZo\xC3\xAB,x\n") << ',' << TextEncoding::Utf8 << QStringList{"1:Zoë|x"};
    // The byte-order mark settles the encoding. Without it \xEB would make the reader turn to
    // Windows-1252, as in the next row; with it the text stays UTF-8 and the byte shows as U+FFFD.
    QTest::newRow("byte-order mark before a byte that is no UTF-8")
        << QByteArray("\xEF\xBB\xBFZo\xEB,x\n") << ',' << TextEncoding::Utf8 << QStringList{"1:Zo\uFFFD|x"};
    QTest::newRow("Windows-1252") << QByteArray("Zo\xEB;Cr\xE8me;\x80\n") << ';' << TextEncoding::Windows1252
                                  << QStringList{"1:Zoë|Crème|€"};
    // The size has to be given because every second byte is a NUL: 2 bytes of byte-order mark and
    // 8 characters of 2 bytes make 18. The literal is split after \xFE since the hex escape would
    // otherwise take the letter A as another digit.
    QTest::newRow("UTF-16 with byte-order mark") << QByteArray("\xFF\xFE"
                                                               "A\0n\0n\0\t\0Z\0o\0\xEB\0\n\0",
                                                               18)
                                                 << '\t' << TextEncoding::Utf16Le << QStringList{"1:Ann|Zoë"};
    // No separator occurs at all, and the comma is what the reader then reports.
    QTest::newRow("one column") << QByteArray("Ann Smith\nBob Jones\n") << ',' << TextEncoding::Utf8
                                << QStringList{"1:Ann Smith", "2:Bob Jones"};
}

void TestCsvImport::reading()
{
    QFETCH(QByteArray, bytes);
    QFETCH(char, separator);
    QFETCH(TextEncoding, encoding);
    QFETCH(QStringList, rows);

    CsvReader reader;
    QVERIFY2(reader.read(bytesOf(bytes)), reader.errorString().c_str());
    QCOMPARE(reader.usedSeparator(), separator);
    QCOMPARE(reader.usedEncoding(), encoding);
    QCOMPARE(rowsOf(reader.table()), rows);

    // Handed on in parts of any size, the same rows come, and the same blank rows are counted.
    for (size_t partRows : {1, 2, 100}) {
        CsvReader parts;
        CsvTable handed;
        // The checks inside the callback are gathered in this flag, because QVERIFY leaves a
        // function with a plain return, which would not fit a lambda that returns bool. It is
        // looked at once the reading is over.
        bool partsWellMade = true;
        QVERIFY2(parts.read(
                     bytesOf(bytes),
                     [&](CsvTable &part) {
                         // A part is never empty, never longer than asked for and has the column
                         // count of the whole table. Its count of blank rows may not exceed the
                         // whole file's.
                         partsWellMade = partsWellMade && part.rowCount() > 0 && part.rowCount() <= partRows &&
                                         part.columns == reader.table().columns &&
                                         part.blankRows <= reader.table().blankRows;
                         // The rows are copied out during the call, since the reader's table is
                         // found empty after the reading. Returning true lets the reading go on.
                         for (size_t r = 0; r < part.rowCount(); ++r)
                             handed.addRow(part.row(r));
                         return true;
                     },
                     partRows),
                 parts.errorString().c_str());
        QCOMPARE(rowsOf(handed), rows);
        QVERIFY(partsWellMade);
        // The handed-on rows are gone from the reader's table, but its count of blank rows covers
        // the whole file. stopped() stays false because the callback never asked for an end.
        QCOMPARE(parts.table().blankRows, reader.table().blankRows);
        QVERIFY(parts.table().empty());
        QVERIFY(!parts.stopped());
    }
}

void TestCsvImport::refusedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");

    QTest::newRow("nothing") << QByteArray() << "The file is empty.";
    QTest::newRow("byte-order mark and blank lines") << QByteArray("\xEF\xBB\xBF\r\n \r\n") << "The file is empty.";
    QTest::newRow("only empty fields") << QByteArray(",,\n,,\n") << "The file is empty.";
    // The size of 15 counts twelve letters, the NUL and two control characters. Without it the
    // literal would end at the NUL and read as plain text.
    QTest::newRow("a list file") << QByteArray("CORVELANTINE\0\x01\x02", 15) << "The file is not a text file.";
    // The open quote swallows the rest of the file, so its end is only noticed at the last byte.
    // The message still names row 2, where the quote was opened.
    QTest::newRow("unclosed quote") << QByteArray("Ann,Fish\nBob,\"Beef\nCid,Fish\n")
                                    << "Row 2 opens a quote that is never closed.";
    QTest::newRow("quote inside a field")
        << QByteArray("Ann,Fish\nBob \"B\" Jones,Beef\n")
        << "Row 2 has a quote inside a field that does not begin with one, or text after a field's closing quote.";
    // The blank row 3 is skipped but counted, which puts Bob in row 4, the number a spreadsheet
    // would show too.
    QTest::newRow("ragged rows") << QByteArray("Name,Meal,Table\nAnn,Fish,1\n\nBob,Beef\n")
                                 << "Row 4 has 2 fields where row 1 has 3.";
    // Row 2 is too short, yet the quote opened in row 3 is what gets reported. The same must hold
    // in parts of one row, so the reader cannot settle on the short row before it has looked at
    // the quotes further on.
    QTest::newRow("ragged rows, then a quote left open")
        << QByteArray("Name,Meal\nAnn\nBob,\"Beef\n") << "Row 3 opens a quote that is never closed.";
    QTest::newRow("more bytes than a list could fill")
        << QByteArray(qsizetype(CsvReader::kMaxBytes) + 1, 'a') << "The file is larger than a list can hold.";
    QByteArray many;
    // One row more than kMaxRows gives the 32879 rows of the message, so kMaxRows is 32878. That
    // is one above 32767 + 100 + 10 = 32877, the sum of the limits the message names.
    for (int i = 0; i < CsvReader::kMaxRows + 1; ++i)
        many += "Guest" + QByteArray::number(i) + ",Fish\n";
    QTest::newRow("more than a list holds")
        << many << "The file has 32879 rows, more than a list can hold (32767 guests, 100 reserve names and 10 meals).";
}

void TestCsvImport::refusedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    CsvReader reader;
    QVERIFY(!reader.read(bytesOf(bytes)));
    QCOMPARE(q(reader.errorString()), error);
    // A refusal leaves no rows behind in the reader, even if some had been split before the
    // trouble was found.
    QVERIFY(reader.table().empty());

    // In parts the file is refused the same way, whatever parts were handed on before.
    CsvReader parts;
    // The callback accepts each part, so some may already have been handed on when the refusal
    // comes. A caller who collects parts must therefore look at the returned value and drop what
    // was collected if it is false.
    QVERIFY(!parts.read(
        bytesOf(bytes), [](CsvTable &) { return true; }, 1));
    QCOMPARE(q(parts.errorString()), error);
}

namespace {

QByteArray repeated(const char *piece, qsizetype times)
{
    return QByteArray(piece).repeated(times);
}

} // namespace

void TestCsvImport::rowsOfTooManyFields_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("error"); // empty: read

    // The first field plus 999 times ",x" makes exactly 1000 fields, the most a row may have; the
    // next row of the table adds one more and is refused.
    QTest::newRow("a thousand fields") << "Name" + repeated(",x", 999) + "\nAnn Lee" + repeated(",x", 999) + "\n"
                                       << "";
    QTest::newRow("a thousand and one in the first row")
        << "Name" + repeated(",x", 1000) + "\nAnn Lee" + repeated(",x", 1000) + "\n"
        << "Row 1 has more than 1000 fields; a file to import may have at most 1000.";
    // Rows 1 and 2 are blank, and row 3 holds a line break within quotes, so the wide row is
    // number 4 although it stands on the fifth line of the text.
    QTest::newRow("after blank rows and a line break in quotes")
        << "\r\n \r\n\"Ann\r\nLee\",Fish\r\nBo Wu" + repeated(",Fish", 1000) + "\r\n"
        << "Row 4 has more than 1000 fields; a file to import may have at most 1000.";
    // Of two rows that are both wrong the earlier one is named: row 2 has one field instead of
    // two, and the 1001 fields of row 3 are not mentioned.
    QTest::newRow("a shorter row before it is named first") << "Name,Meal\nAnn Lee\nBo Wu" + repeated(",x", 1000) + "\n"
                                                            << "Row 2 has 1 fields where row 1 has 2.";
    // One header and 3000 guests put the wide row at 3002, past the first 2048, so it falls into
    // the second of the largest parts. Its 1201 fields also differ from the two of row 1, and the
    // message about the limit is the one given.
    QTest::newRow("far down, in a later part")
        << "Name,Meal\n" + repeated("Ann Lee,Fish\n", 3000) + "Bo Wu" + repeated(",", 1200) + "\n"
        << "Row 3002 has more than 1000 fields; a file to import may have at most 1000.";
    // The quote out of place stands in row 2, after the wide row, so row 1 is named. Together with
    // the open quote of the refused files this pins down which message wins.
    QTest::newRow("a quote out of place after it")
        << "Name" + repeated(",x", 1000) + "\nBo \"B\" Jones,x\n"
        << "Row 1 has more than 1000 fields; a file to import may have at most 1000.";
    QTest::newRow("semicolons") << "Name" + repeated(";x", 1200) + "\n"
                                << "Row 1 has more than 1000 fields; a file to import may have at most 1000.";
    QTest::newRow("Windows-1252") << "Zo\xEB" + repeated(",\xE9", 1500)
                                  << "Row 1 has more than 1000 fields; a file to import may have at most 1000.";
    // These fields are all empty, which in a narrower row would make the file count as empty. The
    // limit on fields is what gets reported instead.
    QTest::newRow("3.5 MB of commas") << QByteArray(3'500'000, ',')
                                      << "Row 1 has more than 1000 fields; a file to import may have at most 1000.";
    QTest::newRow("ten megabytes of fields")
        << "Name" + repeated(",x", 5'242'880)
        << "Row 1 has more than 1000 fields; a file to import may have at most 1000.";
}

// A row of more fields than a guest list could use is refused by its number,
// read whole or in parts, before its fields take any room.
void TestCsvImport::rowsOfTooManyFields()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, error);
    GuestList list;
    // The list is empty, so nothing but the file decides the outcome. By way of importInto each
    // row is also read in parts of 1, 2 and 2048.
    const Imported got = importInto(list, bytesOf(csv));
    QCOMPARE(q(got.error), error);
    QCOMPARE(got.read, error.isEmpty());
}

void TestCsvImport::roomFollowsTheText_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("error"); // empty: read

    QTest::newRow("ten megabytes of fields in the first row")
        << "Name" + repeated(",x", 5'242'880)
        << "Row 1 has more than 1000 fields; a file to import may have at most 1000.";
    QTest::newRow("3.5 MB of commas") << QByteArray(3'500'000, ',')
                                      << "Row 1 has more than 1000 fields; a file to import may have at most 1000.";
    // Blank rows cost no room and do not count towards the limit on rows: some 63 million of them
    // pass, where 32879 filled rows are refused.
    QTest::newRow("a name and 60 MB of line feeds") << "Name\n" + QByteArray(60 << 20, '\n') << "";
    // The text is about 33 KB, but its counts suggest 1000 columns times 32,000 lines, or 32
    // million fields. Reserving by that product would go far past the limit, which is a little
    // under 17 million bytes here.
    QTest::newRow("a wide first row and many blank lines")
        << "Name" + repeated(",", 999) + QByteArray(32'000, '\n') << "";
    // The file is read although the row cannot become a guest, a name being limited to 30
    // characters. The long field has to pass through reading and planning without being copied
    // into something many times its size.
    QTest::newRow("one 50 MB field") << "Name,Meal\n\"" + QByteArray(50 << 20, 'x') + "\",Fish\n"
                                     << "";
    // Here the fields are really there: 3001 rows of 1000 fields in about 3 MB of text. The limit
    // is then about 28.9 million bytes for any one allocation, so the room per field has to stay
    // small.
    QTest::newRow("a thousand fields in each of many rows")
        << repeated("Ann Lee,Fish", 1) + repeated(",x", 998) + "\n" +
               (QByteArray("Bo Wu,Beef") + repeated(",", 998) + "\n").repeated(3000)
        << "";
}

// Room is reserved by the size of the text, never by what its counts promise:
// reading whole and in parts and planning, no one allocation is larger than
// four times the file and a little room of the plan's own.
void TestCsvImport::roomFollowsTheText()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, error);
    const std::string bytes = bytesOf(csv);
    csv.clear();
    const GuestList list;
    const auto guess = [](const CsvTable &first) { return guessColumns(first); };
    // For the 3.5 MB of commas this is 4 x 3,500,000 + 16,777,216 = 30,777,216 bytes. The fixed
    // part matters for small files, where four times the text would leave too little for the
    // plan's own tables.
    const size_t cap = 4 * bytes.size() + (16u << 20);
    // The results are kept outside the block and checked after it, so that the allocations QtTest
    // makes for its comparisons and messages do not fall under the cap. The text in bytes is
    // likewise made before the cap begins.
    bool wholeRead = false;
    bool partsRead = false;
    std::string wholeError;
    std::string partsError;
    size_t wholeGuests = 0;
    size_t partsGuests = 0;
    {
        const corv::test::AllocationCap capped(cap);
        {
            CsvReader whole;
            wholeRead = whole.read(bytes);
            wholeError = whole.errorString();
            if (wholeRead) {
                const ImportPlan plan =
                    planImport(list, whole.table(), guessColumns(whole.table()), whole.usedSeparator());
                wholeGuests = plan.guests.size();
            }
            CsvReader parts;
            const ImportReading reading = readAndPlan(parts, bytes, list, guess, 20, {}, 2048);
            partsRead = reading.read;
            partsError = parts.errorString();
            partsGuests = reading.plan.guests.size();
        }
    }
    QCOMPARE(q(wholeError), error);
    QCOMPARE(q(partsError), error);
    QCOMPARE(wholeRead, error.isEmpty());
    QCOMPARE(partsRead, error.isEmpty());
    QCOMPARE(partsGuests, wholeGuests);
}

void TestCsvImport::strayByteAnywhere_data()
{
    QTest::addColumn<char>("byte");
    QTest::addColumn<bool>("refused");
    QTest::newRow("NUL") << '\0' << true;
    QTest::newRow("SOH") << '\x01' << true;
    QTest::newRow("escape") << '\x1b' << true;
    QTest::newRow("unit separator") << '\x1f' << true;
    QTest::newRow("tab") << '\t' << false;
    QTest::newRow("form feed") << '\f' << false;
}

// A control character no text file holds is found wherever it stands, in the
// first bytes, the last or any between; the ones text may hold are read as text.
void TestCsvImport::strayByteAnywhere()
{
    QFETCH(char, byte);
    QFETCH(bool, refused);
    std::string csv;
    // The lines are 16 bytes long up to guest 9 and 17 bytes from then on, so the loop ends at 704
    // bytes with 42 rows. That leaves many positions well away from both ends of the text.
    for (int i = 0; csv.size() < 700; ++i)
        csv += "Guest " + std::to_string(i) + ",Fish,3\r\n";
    for (size_t at = 0; at < csv.size(); ++at) {
        std::string bytes = csv;
        bytes[at] = byte;
        CsvReader reader;
        // The separator is fixed beforehand, so a tab put into the text cannot sway the choice of
        // one.
        reader.separator = ',';
        const bool read = reader.read(bytes);
        // For a byte that text may hold, the file can still be refused for another reason: a tab
        // in place of a comma leaves a row with 2 fields where row 1 has 3. So not success is
        // asked for, but only that the message is another one. For the refused bytes the
        // comparison below is what decides.
        QVERIFY2(read != refused || reader.errorString() != "The file is not a text file.",
                 qPrintable(QString::number(at)));
        if (refused)
            QCOMPARE(q(reader.errorString()), QStringLiteral("The file is not a text file."));
    }
}

void TestCsvImport::columnsFromHeader_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<bool>("header");
    QTest::addColumn<QList<int>>("columns"); // name, first, last, meal, table, list
    QTest::addColumn<bool>("lastFirst");

    // A column that the file does not have is given as -1. The numbers count from 0 in the order
    // named above, so {0, -1, -1, 1, 2, 3} is one name column, no separate first and last name,
    // then meal, table and list.
    QTest::newRow("export's header") << QByteArray("Name,Meal,Table,List\n") << true << QList<int>{0, -1, -1, 1, 2, 3}
                                     << false;
    // The Timestamp column matches none of the fields and is passed over, which shifts the others
    // by one. The surname stands in column 1 before the first name in column 2, hence lastFirst is
    // true.
    QTest::newRow("form export") << QByteArray("Timestamp,Surname,First name,Menu,Table No\n") << true
                                 << QList<int>{-1, 2, 1, 3, 4, -1} << true;
    // Without a header the columns are taken by position as name, meal and table, and the first
    // row is a guest like any other.
    QTest::newRow("no header") << QByteArray("Ann,Fish,3\n") << false << QList<int>{0, -1, -1, 1, 2, -1} << false;
}

void TestCsvImport::columnsFromHeader()
{
    QFETCH(QByteArray, csv);
    QFETCH(bool, header);
    QFETCH(QList<int>, columns);
    QFETCH(bool, lastFirst);
    CsvReader reader;
    QVERIFY(reader.read(bytesOf(csv)));
    const ImportColumns c = guessColumns(reader.table());
    QCOMPARE(c.headerRow, header);
    QCOMPARE((QList<int>{c.name, c.firstName, c.lastName, c.meal, c.table, c.list}), columns);
    // The order of first and last name says something only when the file has a column for first
    // names, so it is not compared otherwise.
    if (c.firstName >= 0)
        QCOMPARE(c.lastNameFirst, lastFirst);
}

// Each row goes through the entry dialog's rules against a small list: meals Beef
// and Fish, the guest Brown at table 12, the reserve name Mary-Ann Smith, table 5
// full.
void TestCsvImport::rules_data()
{
    // The header put in front is row 1, so the first row of each case has number 2 in the notes.
    // The added entries begin with g for a guest, r for a reserve name or m for a meal that nobody
    // has chosen.
    QTest::addColumn<QByteArray>("rows"); // after the header Name,Meal,Table,List
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("notes");

    QTest::newRow("accepted as typed") << QByteArray("Ann Lee,Fish,7,\nBo Wu,,,Guest\nCy Dee,,,reserve\n")
                                       << QStringList{"g:Ann Lee|Fish|7", "g:Bo Wu||0", "r:Cy Dee"} << QStringList{};
    QTest::newRow("letters written plain") << QByteArray("Zoë Ådams,Fish,,\n") << QStringList{"g:Zoe Adams|Fish|0"}
                                           << QStringList{"2: Name taken as \"Zoe Adams\""};
    // Two blanks become one, as do two commas, and the blank after the comma and the hyphen are
    // dropped. O'Neil passes the filter unchanged and so gets no note, while a name that was
    // altered is added with one.
    QTest::newRow("key filter") << QByteArray("\"Mary  Jo,, Lee\",,,\nAnn-Marie Cole,,,\nO'Neil,,,\n")
                                << QStringList{"g:Mary Jo,Lee||0", "g:AnnMarie Cole||0", "g:O'Neil||0"}
                                << QStringList{"2: Name taken as \"Mary Jo,Lee\"",
                                               "3: Name taken as \"AnnMarie Cole\""};
    // "A, " has three characters as typed but is too short once its end is trimmed. The long names
    // mark the upper edge: 26 + 5 = 31 characters are refused and 26 + 4 = 30 are taken.
    QTest::newRow("name length")
        << QByteArray("Al,,,\n\"A, \",,,\nAbcdefghijklmnopqrstuvwxyzabcde,,,\nAbcdefghijklmnopqrstuvwxyzabcd,,,\n")
        << QStringList{"g:Abcdefghijklmnopqrstuvwxyzabcd||0"}
        << QStringList{"2! Name Must Be 3 To 30 Characters", "3! Name Must Be 3 To 30 Characters",
                       "4! Name Must Be 3 To 30 Characters"};
    QTest::newRow("table field") << QByteArray("Tia One,,07,\nTia Two,,0,\nTia Six,,100,\nTia Ten,,x,\n")
                                 << QStringList{"g:Tia One||7"}
                                 << QStringList{"3! Table # Must Be Blank or = 1 To 99",
                                                "4! Table # Must Be Blank or = 1 To 99",
                                                "5! Table # Must Be Blank or = 1 To 99"};
    QTest::newRow("full table") << QByteArray("Late Comer,,5,\n") << QStringList{}
                                << QStringList{"2! Selected Table is FULL, The Limit is 50 guests"};
    // Names are matched without regard to case and hyphens, across guests and reserves alike. The
    // last row meets a guest who is not in the list yet but was planned from row 4 of the same
    // file, so the planner has to remember what it has accepted.
    QTest::newRow("duplicates by key") << QByteArray("MARYANN SMITH,,,\nbrown,,,\nNew One,,,\nnew-one,,,reserve\n")
                                       << QStringList{"g:New One||0"}
                                       << QStringList{"2! Name Is Allready In The Reserve List",
                                                      "3! Name Is Allready In The guest List",
                                                      "5! Name Is Allready In The guest List"};
    // "fish" takes the spelling already in the list without a note, and so does the last row with
    // the meal planned one row earlier. Only the row whose letters had to be replaced is noted.
    QTest::newRow("new meals, matched by key")
        << QByteArray("Ann Lee,fish,,\nBo Wu,Crème brûlée,,\nCy Dee,creme-brulee,,\n")
        << QStringList{"g:Ann Lee|Fish|0", "g:Bo Wu|Creme brulee|0", "g:Cy Dee|Creme brulee|0"}
        << QStringList{"3: Meal taken as \"Creme brulee\""};
    // The rows bring eight new meals, which with Beef and Fish make exactly ten, the most the list
    // holds. "Roast Chicken Plated" is 20 characters long, the longest a meal may be, so the
    // letter that differs is the very last one allowed.
    QTest::newRow("meals alike but for their last letter")
        << QByteArray("Ann Lee,Roast Chicken Plated,,\nBo Wu,Roast Chicken Plater,,\nCy Dee,Roast Chicken Plated,,\n"
                      "Di Fox,Salmon Tart,,\nEd Gee,Salmon Tarte,,\nFay Ho,Pasta,,\nGus Ip,Pasty,,\n"
                      "Hal Jo,Curry Rice,,\nIda Ko,Curry Ricf,,\nJo Lu,Salmon Tart,,\n")
        << QStringList{"g:Ann Lee|Roast Chicken Plated|0",
                       "g:Bo Wu|Roast Chicken Plater|0",
                       "g:Cy Dee|Roast Chicken Plated|0",
                       "g:Di Fox|Salmon Tart|0",
                       "g:Ed Gee|Salmon Tarte|0",
                       "g:Fay Ho|Pasta|0",
                       "g:Gus Ip|Pasty|0",
                       "g:Hal Jo|Curry Rice|0",
                       "g:Ida Ko|Curry Ricf|0",
                       "g:Jo Lu|Salmon Tart|0"}
        << QStringList{};
    QTest::newRow("meal rows") << QByteArray(",Vegan,,Meal\n,Fish,,meal\n,Ok,,Meal\n") << QStringList{"m:Vegan"}
                               << QStringList{"3! Meal Is Allready In The Meal List",
                                              "4! Meal Must Be 3 To 20 Characters"};
    // This row is added and noted, not refused: losing the meal and the seat is a change to the
    // row, so the note has no "!".
    QTest::newRow("reserve name has no seat")
        << QByteArray("Res One,Fish,3,Reserve\n") << QStringList{"r:Res One"}
        << QStringList{"2: A reserve name has no meal or table: they were left out"};
    QTest::newRow("unknown list") << QByteArray("Ann Lee,,,Waiting\n") << QStringList{}
                                  << QStringList{"2! List Must Be Blank, Guest, Reserve or Meal"};
    // Vegan must not appear among the meals although its row came first: a new meal is kept only
    // if the guest who brings it is accepted.
    QTest::newRow("refused row adds no meal")
        << QByteArray("Al,Vegan,,\nAnn Lee,,5,\n") << QStringList{}
        << QStringList{"2! Name Must Be 3 To 30 Characters", "3! Selected Table is FULL, The Limit is 50 guests"};
}

void TestCsvImport::rules()
{
    QFETCH(QByteArray, rows);
    QFETCH(QStringList, added);
    QFETCH(QStringList, notes);

    GuestList list;
    list.addMeal("Beef", 0);
    list.addMeal("Fish", 0);
    // The 1 is an index into the meals, which makes Brown a Fish eater. The loop after it seats 50
    // guests at table 5, from Full101 to Full150, so that any further guest there is refused.
    list.addGuest("Brown", 1, 12);
    for (int i = 1; i <= kTableCapacity; ++i)
        list.addGuest("Full" + std::to_string(100 + i), 0, 5);
    list.addReserve("Mary-Ann Smith");
    // Building the list has marked it as changed. Clearing the mark lets the last check of this
    // test see the effect of the import alone.
    list.setDataChanged(false);
    const LineList guestsBefore = list.guests();
    const LineList reservesBefore = list.reserves();
    const LineList mealsBefore = list.meals();

    const Imported got = importInto(list, "Name,Meal,Table,List\n" + bytesOf(rows));
    QVERIFY2(got.read, got.error.c_str());
    QCOMPARE(notesOf(got.plan), notes);
    // Every row accounted for.
    const ImportPlan &plan = got.plan;
    // Each data row ends in exactly one of four places: guest, reserve name, meal row or refusal.
    // A row that was taken with a change counts as added, so changedCount has no part in the sum.
    QCOMPARE(int(plan.guests.size() + plan.reserves.size()) + plan.mealRows + plan.refusedCount, plan.dataRows);

    // What the list gained, line by line.
    QStringList gained;
    for (std::string_view g : list.guests()) {
        if (std::find(guestsBefore.begin(), guestsBefore.end(), g) == guestsBefore.end())
            gained << "g:" + q(trimmed(guestName(g))) + u'|' + q(trimmed(guestMeal(g))) + u'|' +
                          QString::number(guestTable(g));
    }
    for (std::string_view r : list.reserves()) {
        if (std::find(reservesBefore.begin(), reservesBefore.end(), r) == reservesBefore.end())
            gained << "r:" + q(trimmed(r));
    }
    // Meals are compared by name and not by whole line, because the line holds a count that rises
    // with each new guest who eats it. Meals with a count above 0 are left out here, as the guest
    // entries already show them.
    for (std::string_view m : list.meals()) {
        if (std::find_if(mealsBefore.begin(), mealsBefore.end(),
                         [&](std::string_view b) { return mealName(b) == mealName(m); }) == mealsBefore.end() &&
            mealCount(m) == 0)
            gained << "m:" + q(trimmed(mealName(m)));
    }
    // The list keeps its own order and the expected entries follow the file, so both sides are
    // sorted before they are compared.
    gained.sort();
    added.sort();
    QCOMPARE(gained, added);
    QVERIFY(derivedDataConsistent(list.state()));
    // An import in which each row was refused must not mark the list as changed.
    QCOMPARE(list.dataChanged(), !added.isEmpty());
}

// The list's own limits, as the rows before fill it.
void TestCsvImport::limitsOfTheList_data()
{
    QTest::addColumn<int>("guests");   // already in the list
    QTest::addColumn<int>("reserves"); // already in the list
    QTest::addColumn<int>("meals");    // already on offer
    QTest::addColumn<QByteArray>("rows");
    QTest::addColumn<QStringList>("notes");

    // The first row brings the list to 32767 guests, which still fits; the second would be number
    // 32768. The reserve case beside it works the same way with 99 + 1 names.
    QTest::newRow("guest limit") << 32766 << 0 << 0 << QByteArray("Last One,,,\nOne Over,,,\n")
                                 << QStringList{"3! The guest List is FULL, The Limit is 32767 guests"};
    QTest::newRow("reserve limit") << 0 << 99 << 0 << QByteArray("Last One,,,R\nOne Over,,,R\n")
                                   << QStringList{"3! The Reserve List is FULL, The Limit is 100 names"};
    // Meal0 to Meal8 and Tenth make ten, so Eleventh has no place left. Cy Dee in the row after it
    // is still accepted, because Meal3 is already on offer and needs none.
    QTest::newRow("ten meals") << 0 << 0 << 9 << QByteArray("Ann Lee,Tenth,,\nBo Wu,Eleventh,,\nCy Dee,Meal3,,\n")
                               << QStringList{"3! Meal Is Not In The Meal List, And The Meal List is FULL (10 meals)"};
    // Empty rows tell the test to write its own: 51 guests for table 9. Seat0 to Seat49 stand in
    // rows 2 to 51 and fill it, so Seat50 in row 52 is the first one refused.
    QTest::newRow("table filled by the rows before")
        << 0 << 0 << 0 << QByteArray() << QStringList{"52! Selected Table is FULL, The Limit is 50 guests"};
}

void TestCsvImport::limitsOfTheList()
{
    QFETCH(int, guests);
    QFETCH(int, reserves);
    QFETCH(int, meals);
    QFETCH(QByteArray, rows);
    QFETCH(QStringList, notes);

    ListState state;
    for (int m = 0; m < meals; ++m)
        state.meals.push_back(makeMealLine("Meal" + std::to_string(m), 0));
    for (int i = 0; i < guests; ++i)
        state.guests.push_back(guestLine("Guest" + std::to_string(i), {}, 0));
    for (int i = 0; i < reserves; ++i)
        state.reserves.push_back(makeReserveLine("Reserve" + std::to_string(i)));
    // The lines were put into the state directly, past the operations that keep its counters up to
    // date. The derived data therefore has to be built after the last line is in and before the
    // state goes into the list.
    rebuildDerived(state);
    GuestList list;
    list.replaceAll(std::move(state));

    std::string csv = "Name,Meal,Table,List\n" + bytesOf(rows);
    if (rows.isEmpty()) {
        for (int i = 0; i <= kTableCapacity; ++i)
            csv += "Seat" + std::to_string(i) + ",,9,\n";
    }
    const Imported got = importInto(list, csv);
    QVERIFY(got.read);
    QCOMPARE(notesOf(got.plan), notes);
    QVERIFY(list.guestCount() <= kMaxGuests);
    QVERIFY(list.reserveCount() <= kMaxReserves);
    QVERIFY(list.mealsOnOffer() <= kMaxMeals);
    QVERIFY(list.guestsAtTable(9) <= kTableCapacity);
    QVERIFY(derivedDataConsistent(list.state()));
}

// Two meal texts of the same length that differ in one letter are two meals,
// wherever that letter stands, and the same text is the same meal.
void TestCsvImport::mealsToldApartByEveryLetter()
{
    // Twenty letters, as many as a meal may have. None of them is x, so replacing one letter by x
    // always gives a different text: for length 3 and place 0, "Abc" and "xbc".
    const std::string letters = "Abcdefghijklmnopqrst";
    for (size_t length = 3; length <= letters.size(); ++length) {
        for (size_t at = 0; at < length; ++at) {
            const std::string one = letters.substr(0, length);
            std::string other = one;
            other[at] = other[at] == 'x' ? 'y' : 'x';
            GuestList list;
            const Imported got =
                importInto(list, "Name,Meal\nAnn Lee," + one + "\nBo Wu," + other + "\nCy Dee," + one + "\n");
            QVERIFY2(got.read, got.error.c_str());
            QCOMPARE(got.plan.refusedCount, 0);
            QCOMPARE(got.plan.newMeals, (std::vector<std::string>{one, other}));
            QCOMPARE(list.meals().size(), size_t(2));
            // Ann Lee and Cy Dee share one text and Bo Wu has the other, so counts of 2 and 1 show
            // that each guest went to the right meal and not merely that two meals exist.
            QCOMPARE(mealCount(list.meals()[list.findMeal(one)]), 2);
            QCOMPARE(mealCount(list.meals()[list.findMeal(other)]), 1);
        }
    }
}

// Read and planned part by part, a long file is planned whole, can be cancelled
// part way, and a refusal near its end leaves no plan.
void TestCsvImport::readingAndPlanningAtOnce()
{
    std::string csv = "Name,Meal,Table\n";
    // The tables run from 1 to 99 over and over. After 50 rounds, or 4950 guests, all of them are
    // full, so the last 50 of the 5000 rows are refused.
    for (int i = 0; i < 5000; ++i)
        csv += "Guest " + std::to_string(i) + ",Fish," + std::to_string(1 + i % 99) + "\n";
    const GuestList list;
    const auto guess = [](const CsvTable &first) { return guessColumns(first); };

    CsvReader whole;
    std::vector<int> seen;
    const ImportReading all = readAndPlan(
        whole, csv, list, guess, 3,
        [&](int done, int total) {
            seen.push_back(done);
            // The total is the 5000 guests and the header. Returning false asks for an end, so a
            // wrong total would show up below as a cancelled plan.
            return total == 5001;
        },
        100);
    QVERIFY(all.read);
    QVERIFY(!all.plan.cancelled);
    QCOMPARE(all.plan.guests.size(), size_t(99 * kTableCapacity));
    QCOMPARE(all.plan.refusedCount, 5000 - 99 * kTableCapacity);
    QCOMPARE(all.firstRows.rowCount(), size_t(3));
    QCOMPARE(all.firstRows.row(2).number, 3);
    // The callback comes once at the start and then after every 1024 data rows, whatever the size
    // of the parts, which is 100 here.
    QCOMPARE(seen, (std::vector<int>{0, 1024, 2048, 3072, 4096}));

    // Cancelled at the third call: what was planned is marked so, and the reading stops there.
    CsvReader stopped;
    int calls = 0;
    const ImportReading cancelled = readAndPlan(
        stopped, csv, list, guess, 3, [&](int, int) { return ++calls < 3; }, 100);
    // Cancelling is not a refusal: read stays true and the rows planned so far are kept. The third
    // call comes at 2048 data rows, which is why dataRows has that value.
    QVERIFY(cancelled.read);
    QVERIFY(cancelled.plan.cancelled);
    QVERIFY(stopped.stopped());
    QCOMPARE(calls, 3);
    QCOMPARE(cancelled.plan.dataRows, 2048);

    // A row of another length near the end: no plan, and the row named.
    CsvReader refused;
    // The short row is number 5002, after the header and 5000 guests. Dozens of parts have been
    // planned by then, and both the plan and the first rows must be given up again.
    const ImportReading none = readAndPlan(refused, csv + "Late,Fish\n", list, guess, 3, {}, 100);
    QVERIFY(!none.read);
    QCOMPARE(q(refused.errorString()), QStringLiteral("Row 5002 has 2 fields where row 1 has 3."));
    QVERIFY(none.plan.empty());
    QVERIFY(none.firstRows.empty());
}

void TestCsvImport::planChangesNothing()
{
    GuestList list;
    list.addMeal("Fish", 0);
    list.setDataChanged(false);
    CsvReader reader;
    QVERIFY(reader.read("Name,Meal\nAnn Lee,Beef\nBo Wu,Fish\n"));
    const ImportPlan plan = planImport(list, reader.table(), guessColumns(reader.table()), ',');
    QCOMPARE(plan.guests.size(), size_t(2));
    // Beef is not in the list yet, so it is recorded in the plan alone. The list goes on offering
    // one meal until the plan is applied.
    QCOMPARE(plan.newMeals, std::vector<std::string>{"Beef"});
    QCOMPARE(plan.dataRows, 2);
    QCOMPARE(list.guestCount(), 0);
    QCOMPARE(list.mealsOnOffer(), 1);
    QVERIFY(!list.dataChanged());
}

// The lines, counters and index are those the model's own operations give, and
// one undo takes the whole import back.
void TestCsvImport::importIsOneChange()
{
    GuestList imported;
    // The history is tied to the list before the first edit, so the edits that follow become steps
    // of their own. stepsBefore is read after them and gives the count that the import may raise
    // by one only.
    EditHistory history(imported);
    imported.addMeal("Fish", 0);
    imported.addGuest("Brown", 0, 3);
    imported.addReserve("Res One");
    GuestList typed;
    typed.addMeal("Fish", 0);
    typed.addGuest("Brown", 0, 3);
    typed.addReserve("Res One");
    const LineList guestsBefore = imported.guests();
    const LineList mealsBefore = imported.meals();
    const TableRecord table3Before = imported.table(3);
    const size_t stepsBefore = history.size();

    importInto(imported, "Name,Meal,Table,List\nZed Ray,Fish,3,\nAmy Ash,Beef,3,\nCal Cox,,,\nRes Two,,,R\n");
    typed.addMeal("Beef", 0);
    // The meals are looked up again after Beef was added, since a new meal can shift the index of
    // those already there. An index kept from before could point to another meal.
    typed.addGuest("Zed Ray", typed.findMeal("Fish"), 3);
    typed.addGuest("Amy Ash", typed.findMeal("Beef"), 3);
    typed.addGuest("Cal Cox", -1, 0);
    typed.addReserve("Res Two");

    QCOMPARE(linesOf(imported.guests()), linesOf(typed.guests()));
    QCOMPARE(linesOf(imported.meals()), linesOf(typed.meals()));
    QCOMPARE(linesOf(imported.reserves()), linesOf(typed.reserves()));
    QCOMPARE(imported.table(3), typed.table(3));
    QCOMPARE(imported.guestCount(), typed.guestCount());
    QCOMPARE(imported.guestsWithMeal(), typed.guestsWithMeal());
    QCOMPARE(imported.guestsWithoutTable(), typed.guestsWithoutTable());
    QCOMPARE(imported.tablesInUse(), typed.tablesInUse());
    QVERIFY(imported.dataChanged());

    QCOMPARE(history.size(), stepsBefore + 1);
    // The 4 counts three guests and one reserve name; the new meal Beef is not part of it.
    QCOMPARE(q(history.undoName()), QStringLiteral("Import 4 Guests"));
    history.undo();
    QCOMPARE(linesOf(imported.guests()), linesOf(guestsBefore));
    QCOMPARE(linesOf(imported.meals()), linesOf(mealsBefore));
    // Undoing has to take back the reserve name and the meal together with the guests, as one step
    // covers the whole plan.
    QCOMPARE(linesOf(imported.reserves()), QStringList{q(makeReserveLine("Res One"))});
    QCOMPARE(imported.table(3)[0], table3Before[0]);
    history.redo();
    QCOMPARE(linesOf(imported.guests()), linesOf(typed.guests()));
}

// Files as Python's csv module writes them (tests/data/csv/make_csv.py): every
// row is either added or named with its reason.
void TestCsvImport::spreadsheetFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<char>("separator");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::newRow("comma, UTF-8") << "guests_comma_utf8.csv" << ',' << TextEncoding::Utf8;
    QTest::newRow("comma, Windows-1252") << "guests_comma_cp1252.csv" << ',' << TextEncoding::Windows1252;
    QTest::newRow("semicolon, UTF-8") << "guests_semicolon_utf8.csv" << ';' << TextEncoding::Utf8;
    QTest::newRow("semicolon, Windows-1252") << "guests_semicolon_cp1252.csv" << ';' << TextEncoding::Windows1252;
}

void TestCsvImport::spreadsheetFiles()
{
    QFETCH(QString, file);
    QFETCH(char, separator);
    QFETCH(TextEncoding, encoding);

    QFile f(QStringLiteral(CORV_TEST_DATA "/csv/") + file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    CsvReader reader;
    QVERIFY2(reader.read(bytesOf(f.readAll())), reader.errorString().c_str());
    QCOMPARE(reader.usedSeparator(), separator);
    QCOMPARE(reader.usedEncoding(), encoding);
    const ImportColumns columns = guessColumns(reader.table());
    QVERIFY(columns.headerRow);

    GuestList list;
    const ImportPlan plan = planImport(list, reader.table(), columns, separator);
    applyImport(list, plan);

    // All four files must lead to this same list, whatever their separator and encoding.
    QCOMPARE(linesOf(list.guests()),
             (QStringList{q(guestLine("Emile Durand", "Beef", 4)), q(guestLine("Jose Garcia", "Creme Brulee", 2)),
                          q(guestLine("MaryAnn Smith", "Chicken", 1)), q(guestLine("Zoe Adams", "Fish", 1))}));
    QCOMPARE(linesOf(list.reserves()), QStringList{q(makeReserveLine("John O'Brien"))});
    QCOMPARE(linesOf(list.meals()), (QStringList{q(makeMealLine("Beef", 1)), q(makeMealLine("Chicken", 1)),
                                                 q(makeMealLine("Creme Brulee", 1)), q(makeMealLine("Fish", 1))}));
    QCOMPARE(notesOf(plan),
             (QStringList{"2: Name taken as \"MaryAnn Smith\"", "3: Name taken as \"Zoe Adams\"",
                          "4: Name taken as \"Jose Garcia\"", "4: Meal taken as \"Creme Brulee\"",
                          "6! Name Must Be 3 To 30 Characters", "7! Table # Must Be Blank or = 1 To 99",
                          "8! Name Is Allready In The guest List", "9: Name taken as \"Emile Durand\""}));
    // Every row accounted for: added, or refused with its reason.
    QCOMPARE(plan.dataRows, 8);
    QCOMPARE(int(plan.guests.size() + plan.reserves.size()) + plan.mealRows + plan.refusedCount, plan.dataRows);
    // notes[1] belongs to row 3. A note keeps the fields as the file had them, so "Zoë" still has
    // its own letter here although the guest was added as Zoe, and the line break in the last
    // field is kept as well.
    QCOMPARE(q(plan.notes[1].text),
             QStringList({"Zoë", "Adams", "Fish", "1", "Guest", "vegetarian\nno nuts"}).join(QChar(separator)));
}

void TestCsvImport::refusedRowsKeepTheirFields()
{
    GuestList list;
    CsvReader reader;
    QVERIFY(reader.read("Name;Meal\nAl;Fish\nAnn Lee;Fish\n\"Bo; \"\"B\"\"\";Be\n"));
    const ImportPlan plan = planImport(list, reader.table(), guessColumns(reader.table()), ';');
    QCOMPARE(plan.refusedCount, 2);
    QCOMPARE(plan.notes.size(), size_t(2));
    QCOMPARE(plan.notes[0].row, 2);
    QCOMPARE(plan.notes[1].row, 4);
    // The text joins the fields with the separator and adds no quotes, so it cannot be split again
    // reliably: "Bo; \"B\";Be" has two semicolons but only two fields. The list of fields beside
    // it keeps the true division.
    QCOMPARE(q(plan.notes[1].text), QStringLiteral("Bo; \"B\";Be"));
    QCOMPARE(plan.notes[1].fields, (std::vector<std::string>{"Bo; \"B\"", "Be"}));
    QVERIFY(plan.notes[0].refused);
    QCOMPARE(plan.notes[0].fields, (std::vector<std::string>{"Al", "Fish"}));
}

void TestCsvImport::exportImportRoundTrip()
{
    GuestList list;
    // "Unused Meal" has no guest, so it can only come back if the export writes meals of their
    // own. "-Plain-" begins with a character a spreadsheet may take for a formula.
    for (const char *meal : {"Beef", "Fish", "Vegan Wrap", "Unused Meal", "-Plain-"})
        list.addMeal(meal, 0);
    list.addGuest("Mary Ann,Smith", list.findMeal("Fish"), 12);
    list.addGuest("O'Brien", -1, 0);
    list.addGuest("Bob", list.findMeal("Vegan Wrap"), 1);
    list.addGuest("Zed 2nd", list.findMeal("Beef"), 0);
    list.addGuest("Plain Eater", list.findMeal("-Plain-"), 0);
    // Sixty guests spread evenly over tables 1 to 3 give 20 at each, well below the 50 a table
    // holds, so none is refused on the way back.
    for (int i = 0; i < 60; ++i)
        list.addGuest("Guest " + std::to_string(i), list.findMeal(i % 2 ? "Beef" : "Fish"), 1 + i % 3);
    list.addReserve("Res One");
    list.addReserve("Res,Two");

    const std::string csv = exportLists(list.state());
    // Searching backwards from position 0 can only match at the very start, so this checks the
    // beginning of the file: the byte-order mark, then the header with each field in quotes and a
    // CRLF.
    QVERIFY(csv.rfind("\xEF\xBB\xBF\"Name\",\"Meal\",\"Table\",\"List\",\"Party\"\r\n", 0) == 0);
    QVERIFY(csv.find("\"Mary Ann,Smith\",\"Fish\",\"12\",\"Guest\",\"\"\r\n") != std::string::npos);
    // A meal a spreadsheet would take for a formula is kept text.
    QVERIFY(csv.find("\"Plain Eater\",\"'-Plain-\",\"\",\"Guest\",\"\"\r\n") != std::string::npos);

    GuestList again;
    const Imported got = importInto(again, csv);
    QVERIFY2(got.read, got.error.c_str());
    // No notes at all means that the exported text comes back without a change. The apostrophe put
    // before "-Plain-" has to be taken off silently, and the Party column must not get in the way.
    QCOMPARE(notesOf(got.plan), QStringList{});
    QCOMPARE(linesOf(again.guests()), linesOf(list.guests()));
    QCOMPARE(linesOf(again.reserves()), linesOf(list.reserves()));
    QCOMPARE(linesOf(again.meals()), linesOf(list.meals()));
    for (int t = 1; t <= kMaxTable; ++t)
        QCOMPARE(again.table(t), list.table(t));
}

// Whatever a file holds, a refusal or an import that keeps every rule of the
// list: random rows of names, quotes, separators, line breaks and stray bytes,
// imported one file after another into the same list.
void TestCsvImport::anyInputKeepsTheListSound()
{
    const std::string pieces[] = {"Ann",  "Bo",    "Zoë", "Mary-Ann", " ",   ",",    ";",    "\t",
                                  "\"",   "\"\"",  "\n",  "\r\n",     "7",   "50",   "0",    "Fish",
                                  "FISH", "Crème", "R",   "Meal",     "'=x", "\xE9", "\xFF", "x"};
    // The seed is fixed and the generator's sequence is laid down by the C++ standard, so a run
    // that fails can be repeated with the same files.
    std::mt19937 random(20261222);
    GuestList list;
    EditHistory history(list);
    for (int file = 0; file < 400; ++file) {
        std::string csv;
        const int length = int(random() % 60);
        for (int i = 0; i < length; ++i)
            csv += pieces[random() % std::size(pieces)];
        CsvReader reader;
        if (!reader.read(csv)) {
            // A refusal is a proper outcome for random text, but it has to come with a reason. A
            // length of 0 gives an empty file, which is one such case.
            QVERIFY(!reader.errorString().empty());
            continue;
        }
        const CsvTable &table = reader.table();
        ImportColumns columns = guessColumns(table);
        // The guess about the header is overruled at random, so headers are planned as data and
        // data rows are passed over as headers. The planner has to keep the rules in both cases.
        columns.headerRow = random() % 2;
        const ImportPlan plan = planImport(list, table, columns, reader.usedSeparator());
        QCOMPARE(int(plan.guests.size() + plan.reserves.size()) + plan.mealRows + plan.refusedCount, plan.dataRows);
        applyImport(list, plan);
        QVERIFY(derivedDataConsistent(list.state()));
        QVERIFY(list.reserveCount() <= kMaxReserves);
        QVERIFY(list.mealsOnOffer() <= kMaxMeals);
        for (std::string_view g : list.guests()) {
            const std::string name = trimmed(guestName(g));
            QVERIFY2(name.size() >= 3, std::string(g).c_str());
            // Passing a stored name through the entry filter must change nothing: whatever came in
            // from a file is a name that could have been typed in the dialog.
            QCOMPARE(NameKeyFilter('g').filterInsertion({}, name, {}), name);
        }
    }
    // Makes sure the loop did its work. If nearly every file were refused, the checks inside it
    // would pass without having tested much.
    QVERIFY(list.guestCount() > 10);
    // The history was tied to the list while it was empty, so undoing each step must lead back to
    // no guests and no meals.
    while (history.canUndo())
        history.undo();
    QCOMPARE(list.guestCount(), 0);
    QCOMPARE(list.mealsOnOffer(), 0);
}

// Provides main() without creating an application object, which these tests do not need. The class
// is declared in a source file, so its generated moc code has to be included here for Q_OBJECT to
// work.
QTEST_APPLESS_MAIN(TestCsvImport)
#include "test_csvimport.moc"
