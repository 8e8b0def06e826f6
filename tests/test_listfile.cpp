/*
 * Checks that guest lists survive being written to bytes and read back, and that damaged input is
 * refused or repaired as expected. Builder functions fill a list, bytesOf turns its state into
 * file bytes, and ListFileReader turns bytes into a state that is compared field by field or
 * handed back to a GuestList. Two fixture files pin the layout independently of the writer, since
 * a round trip alone would miss an error shared by both sides. FailingBuffer and TrickleSource
 * stand in for the output and input streams to bring on errors at chosen offsets. Data slots
 * supply the rows that the matching test slots fetch.
 */
#include "listfile/ListFileReader.h"
#include "listfile/ListFileWriter.h"
#include "model/GuestList.h"
#include "model/Lines.h"
#include "support/Invariants.h"

#include <QFile>
#include <QTest>

#include <random>
#include <sstream>
#include <streambuf>

using namespace corv;
using corv::test::checkInvariants;

namespace {

using Builder = void (*)(GuestList &);

// Ends the whole program when the file is missing, because brokenFiles_data also builds its rows
// from a fixture and an empty array there would turn them into different tests.
QByteArray fixture(const char *name)
{
    QFile f(QStringLiteral(CORV_TEST_DATA "/listfile/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return f.readAll();
}

// The view borrows the array's memory. Passing a temporary, as in view(fixture(...)), works
// because the temporary lives until the end of the full expression, so the read call has finished
// by then. Don't keep the view in a variable unless the array outlives it.
std::string_view view(const QByteArray &bytes)
{
    return {bytes.constData(), size_t(bytes.size())};
}

// Failure goes to qFatal and not QVERIFY, since QVERIFY returns without a value and can't be used
// in a function that returns one.
QByteArray bytesOf(const ListState &state)
{
    ListFileWriter writer;
    std::ostringstream out;
    if (!writer.write(out, state))
        qFatal("write failed: %s", writer.errorString().c_str());
    const std::string s = out.str();
    // The length is passed explicitly because the bytes contain zeros, which would end the array
    // early if it were built from a plain C string.
    return QByteArray(s.data(), qsizetype(s.size()));
}

// Latin-1 maps each byte to one character, so two lists are equal exactly when their bytes are,
// also for letters above 0x7f. QCOMPARE can then report the index of the first line that differs.
template <typename Lines> QStringList toList(const Lines &lines)
{
    QStringList out;
    for (const auto &l : lines)
        out << QString::fromLatin1(l.data(), qsizetype(l.size()));
    return out;
}

// Stores the low 16 bits with the low byte first, in two's complement. For example -3 becomes FD
// FF and 32767 becomes FF 7F. The caller must leave two bytes of room at offset.
void setWord(QByteArray &bytes, int offset, int value)
{
    bytes[offset] = char(value & 0xff);
    bytes[offset + 1] = char((value >> 8) & 0xff);
}

// The small fixture's three guests: Adams John (Chicken, table 5), Brown Mary
// (Fish, no table), Clark Ann (no meal, table 12).
void buildSmall(GuestList &list)
{
    // Meals go in before guests, because a guest is added with the position of its meal. Meals and
    // guests are both added in reverse order, so the later ones land in front and the positions
    // already in the table index have to shift: Clark Ann starts at 0 and ends at 2.
    list.addMeal("Veal", 0);
    list.addMeal("Fish", 0);
    list.addMeal("Chicken", 0);
    list.addGuest("Clark Ann", -1, 12);
    list.addGuest("Brown Mary", list.findMeal("Fish"), 0);
    list.addGuest("Adams John", list.findMeal("Chicken"), 5);
    list.addReserve("Zed Zulu");
    list.setListHeading("Smith Wedding");
}

// The mixed fixture: every count differs, and Windows-1252 letters stand in a
// guest name, a reserve name and the heading.
void buildMixed(GuestList &list)
{
    for (const char *meal : {"Veal", "Tofu", "Pork", "Lamb", "Fish", "Duck", "Beef"})
        list.addMeal(meal, 0);
    // Gives 6 guests, 5 reserves, 7 meals, 4 guests with a meal, 2 without, 1 without a table and
    // 3 tables in use. Adding or changing an entry can make two of these equal and weaken
    // readsEveryFieldFromItsOffset; the fixture file also has to match.
    list.addGuest("M\xfcller J\xf6rg", -1, 9);
    list.addGuest("Evans Dora", -1, 9);
    list.addGuest("Davis Carl", list.findMeal("Veal"), 0);
    list.addGuest("Clark Bea", list.findMeal("Veal"), 7);
    list.addGuest("Baker Ann", list.findMeal("Fish"), 5);
    list.addGuest("Adams John", list.findMeal("Fish"), 5);
    // The name with \xf1 is split into two literals because a hex escape takes in as many hex
    // digits as follow, and the "e" of the next part would count as one.
    for (const char *name : {"Zed Zulu", "Stone Sue", "Quinn Ray", "Olsen Per",
                             "Nu\xf1"
                             "ez Ana"})
        list.addReserve(name);
    list.setListHeading("F\xeate de No\xebl");
}

void buildEmpty(GuestList &) {}

// The smallest record there is to get right: both the meal and the table field are blank, and the
// line must still come back 58 bytes long.
void buildOneBareGuest(GuestList &list)
{
    list.addGuest("Smith", -1, 0);
}

// Index positions shifted by inserts and removals, leftovers behind the counts,
// a renamed and a removed meal.
void buildEdited(GuestList &list)
{
    list.addMeal("Chicken", 0);
    list.addMeal("Fish", 0);
    list.addMeal("Beef", 0);
    const char *names[] = {"Oscar", "Alice", "Mike", "Bella", "Zoe", "Carl", "Nina", "Dora", "Yann", "Eve"};
    int i = 0;
    for (const char *n : names) {
        // Mixes the cases by position: every fourth guest has no meal and every fifth has no
        // table. Meal numbers are positions in name order, so 0 is Beef here. Oscar (0), Nina (6)
        // and Eve (9) get it, and the removal of Beef below therefore touches guests who chose it.
        list.addGuest(n, i % 4 == 3 ? -1 : i % 3, i % 5 == 4 ? 0 : 1 + i % 3);
        ++i;
    }
    // Guests are looked up by name again before each removal, since a removal moves the positions
    // of those behind it.
    list.removeGuest(list.findGuest("Mike"));
    list.removeGuest(list.findGuest("Alice"));
    list.renameMeal(list.findMeal("Fish"), "Salmon");
    list.removeMeal(list.findMeal("Beef"));
    list.addReserve("Quentin");
    list.addReserve("Abel");
    list.removeReserve(list.findReserve("Quentin"));
    list.setListHeading("  Spring   Dinner  ");
}

void buildFull(GuestList &list)
{
    // Brings meals and reserves to their limits. "Guest 10" sorts before "Guest 2", so guests are
    // inserted in the middle of the list too and positions at the two full tables keep moving.
    for (int m = 0; m < kMaxMeals; ++m)
        list.addMeal("Meal " + std::to_string(m), 0);
    for (int r = 0; r < kMaxReserves; ++r)
        list.addReserve("Reserve " + std::to_string(r));
    // Tables 1 and 99 full, table 100 never used.
    for (int g = 0; g < 2 * kTableCapacity; ++g)
        list.addGuest("Guest " + std::to_string(g), g % kMaxMeals, g < kTableCapacity ? 1 : 99);
}

void buildRandom(GuestList &list)
{
    // The fixed seed and the standard's exact definition of mt19937 make the edits the same on
    // each run, so a failure can be repeated. Adding or reordering rng() calls changes the whole
    // sequence after that point.
    std::mt19937 rng(20240501);
    for (int m = 0; m < 6; ++m)
        list.addMeal("Dish " + std::to_string(m), 0);
    for (int step = 0; step < 600; ++step) {
        const int op = int(rng() % 10);
        // Of ten outcomes six add, three remove and one adds a reserve name, so the list grows
        // over the run. An empty list forces an add, which also keeps the modulo in the removal
        // from dividing by zero.
        if (op < 6 || list.guests().empty()) {
            const std::string name = "G" + std::to_string(rng() % 100000);
            // A name already present is skipped, and the step still counts towards the 600.
            if (list.findGuest(name) >= 0)
                continue;
            int t = int(rng() % 12);
            // A full table is turned into no table, so the guest is still added without breaking
            // the table limit.
            if (t > 0 && list.guestsAtTable(t) >= kTableCapacity)
                t = 0;
            // The meal runs from -1 for none to 5, the last of the six dishes.
            list.addGuest(name, int(rng() % 7) - 1, t);
        } else if (op < 9) {
            list.removeGuest(int(rng() % list.guests().size()));
        } else if (list.reserveCount() < kMaxReserves) {
            list.addReserve("R" + std::to_string(rng() % 1000));
        }
    }
}

// Accepts `limit` bytes, then fails every write.
class FailingBuffer : public std::streambuf {
public:
    explicit FailingBuffer(std::streamsize limit) : left_(limit) {}

protected:
    // Taking fewer bytes than asked is how a stream buffer reports failure, and the ostream on top
    // then sets its bad bit. With limit 19, a write of 30 bytes takes 19 and each later one takes
    // 0.
    std::streamsize xsputn(const char *, std::streamsize n) override
    {
        const std::streamsize taken = std::min(n, left_);
        left_ -= taken;
        return taken;
    }
    // No put area is ever set up, so single characters arrive here one by one and count against
    // the same limit. Without a buffer in between, the error shows at the write that causes it and
    // not at a later flush.
    int_type overflow(int_type ch) override
    {
        if (left_ <= 0 || traits_type::eq_int_type(ch, traits_type::eof()))
            return traits_type::eof();
        --left_;
        return ch;
    }

private:
    // Bytes still to be accepted; it falls to 0 and not below.
    std::streamsize left_;
};

// What read() must do with a damaged file: Refused means it returns false with an error text,
// AsStored that it succeeds with repaired() false, Repaired that it succeeds with repaired() true.
enum class Outcome { Refused, AsStored, Repaired };

} // namespace

// Needed for addColumn and QFETCH to carry these types, and has to stand at global scope, outside
// the unnamed namespace.
Q_DECLARE_METATYPE(Builder)
Q_DECLARE_METATYPE(Outcome)

class TestListFile : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls the slot ending in _data first and then runs the slot of the same name once
    // for each row. The names must keep matching, or the test runs without its data.
    void roundTrip_data();
    void roundTrip();
    void matchesHandBuiltFixture_data();
    void matchesHandBuiltFixture();
    void readsHandBuiltFixture();
    void readsEveryFieldFromItsOffset();
    void emptyListIsHeaderAndIndexOnly();
    void headingTrimmedOnRead_data();
    void headingTrimmedOnRead();
    void brokenFiles_data();
    void brokenFiles();
    void everyTruncationRefused();
    void readBlockByBlock_data();
    void readBlockByBlock();
    void writeFailsPartWay_data();
    void writeFailsPartWay();
    void writerRefusesWhatTheFormatCannotHold();
    void caseTwinsReadBackAsHeld_data();
    void caseTwinsReadBackAsHeld();
};

void TestListFile::roundTrip_data()
{
    QTest::addColumn<Builder>("build");
    // The cast makes a function pointer of exactly the column's type. The bare function name would
    // be deduced as a function type, which the row can't store.
    QTest::newRow("empty") << Builder(buildEmpty);
    QTest::newRow("one guest, no meal, no table") << Builder(buildOneBareGuest);
    QTest::newRow("small") << Builder(buildSmall);
    QTest::newRow("mixed: Windows-1252 letters") << Builder(buildMixed);
    QTest::newRow("edited: shifted index, renamed and removed meal") << Builder(buildEdited);
    QTest::newRow("full: 100 reserves, 10 meals, two full tables") << Builder(buildFull);
    QTest::newRow("random edits") << Builder(buildRandom);
}

void TestListFile::roundTrip()
{
    QFETCH(Builder, build);
    GuestList list;
    build(list);
    // A reference into the list, so the list must stay unchanged until the last comparison with
    // it.
    const ListState &before = list.state();
    QVERIFY(derivedDataConsistent(before));

    const QByteArray bytes = bytesOf(before);
    // The fixed part is 123 bytes of header plus 100 table records of 102 bytes, which makes
    // 10323. The small list adds 3 * 58 + 30 + 3 * 25 and comes to 10602.
    QCOMPARE(bytes.size(),
             qsizetype(10323 + 58 * before.guests.size() + 30 * before.reserves.size() + 25 * before.meals.size()));

    ListFileReader reader;
    std::istringstream in(bytes.toStdString());
    QVERIFY2(reader.read(in), reader.errorString().c_str());
    // A list the model itself produced must not look damaged to the reader.
    QVERIFY(!reader.repaired());
    const ListState &after = reader.state();

    // Guest lines come back exactly as held, in their 58-byte record form.
    QCOMPARE(toList(after.guests), toList(before.guests));
    for (const auto &g : after.guests)
        QCOMPARE(g.size(), size_t(58));
    QCOMPARE(toList(after.reserves), toList(before.reserves));
    QCOMPARE(toList(after.meals), toList(before.meals));
    QCOMPARE(after.guestCount, before.guestCount);
    QCOMPARE(after.tablesInUse, before.tablesInUse);
    QCOMPARE(after.guestsWithMeal, before.guestsWithMeal);
    QCOMPARE(after.guestsWithoutTable, before.guestsWithoutTable);
    QCOMPARE(after.guestsWithoutMeal, before.guestsWithoutMeal);
    // The one field that may differ: the edited list's heading has blanks at both ends, and
    // reading drops them.
    QCOMPARE(after.listHeading, trimmed(before.listHeading));
    for (int t = 1; t <= 100; ++t) {
        // Only the positions within the count are compared, because removals can leave old values
        // in the slots behind it.
        const int n = before.table(t)[0];
        QCOMPARE(after.table(t)[0], before.table(t)[0]);
        for (int j = 1; j <= n; ++j)
            QCOMPARE(after.table(t)[size_t(j)], before.table(t)[size_t(j)]);
    }

    // The model takes the list as it is and keeps working on it.
    GuestList loaded;
    // The state is taken out of the reader only here, after the last use of "after", which refers
    // to it.
    loaded.replaceAll(reader.takeState());
    QVERIFY(!loaded.dataChanged());
    checkInvariants(loaded.state());
    if (!loaded.guests().empty()) {
        // Removing the first guest moves the positions of all the others, so wrong index data
        // taken over from the file would show up in the check that follows.
        loaded.removeGuest(0);
        checkInvariants(loaded.state());
    }

    // Read and written again, the list gives the same bytes (the heading was trimmed).
    ListFileReader second;
    QVERIFY(second.read(view(bytes)));
    ListState reread = second.takeState();
    reread.listHeading = before.listHeading;
    // Comparing whole files also covers the header words and the index slots behind the counts,
    // which the loop above leaves out.
    QCOMPARE(bytesOf(reread), bytes);
}

namespace {
// Bytes handed over `step` at a time; from `failAt` on, a read error.
class TrickleSource : public ListFileReader::Source {
public:
    TrickleSource(const QByteArray &bytes, size_t step, size_t failAt) : bytes_(bytes), step_(step), failAt_(failAt) {}
    // Returns 0 both at the end of the data and on an error; only failed() tells them apart. A
    // call may give fewer bytes than asked without being at the end, so the reader has to keep
    // asking.
    size_t take(char *out, size_t n) override
    {
        if (at_ >= failAt_) {
            failed_ = true;
            return 0;
        }
        // Stops at whichever comes first of the request, the step, the end of the data and the
        // error position. With step 512 and an error at 100, the first call gives 100 bytes and
        // the second one fails.
        n = std::min({n, step_, size_t(bytes_.size()) - at_, failAt_ - at_});
        std::copy(bytes_.begin() + qsizetype(at_), bytes_.begin() + qsizetype(at_ + n), out);
        at_ += n;
        return n;
    }
    bool failed() const override { return failed_; }

private:
    QByteArray bytes_;
    // failAt_ is the offset of the first byte that can't be read, and SIZE_MAX means no error. at_
    // is the number of bytes handed over so far.
    size_t step_, failAt_, at_ = 0;
    bool failed_ = false;
};
} // namespace

void TestListFile::readBlockByBlock_data()
{
    QTest::addColumn<int>("step");   // bytes the source gives at a time; 0 the whole file
    QTest::addColumn<int>("failAt"); // where a read error comes; -1 none, -2 just past the end
    QTest::newRow("one byte at a time") << 1 << -1;
    // 4093 is no multiple of the record sizes, so pieces end inside records: 70 guest records take
    // 4060 bytes and the remaining 33 hold part of the next.
    QTest::newRow("odd pieces") << 4093 << -1;
    QTest::newRow("all at once") << 0 << -1;
    QTest::newRow("error in the header") << 512 << 100;
    QTest::newRow("error in the table index") << 512 << 6000;
    // The offset falls 7 bytes into the guest record at position 1500. In the row below it falls
    // right behind the first reserve name.
    QTest::newRow("error among the guests") << 512 << 10323 + 58 * 1500 + 7;
    QTest::newRow("error among the reserve names") << 512 << 10323 + 58 * 3000 + 30;
    // The error appears only if the reader asks for more after the last byte. It has to do that
    // anyway to notice surplus bytes.
    QTest::newRow("error past the last byte") << 512 << -2;
}

// A file read a piece at a time gives exactly the list read at once, across
// every block boundary; a read error anywhere, even past the last byte, refuses
// the file and leaves no partial list.
void TestListFile::readBlockByBlock()
{
    QFETCH(int, step);
    QFETCH(int, failAt);
    GuestList list;
    // Every seventh guest gets a table from 1 to 99. That seats 429 guests, at most 5 to a table,
    // so the index is well filled without reaching the table limit.
    for (int g = 0; g < 3000; ++g)
        list.addGuest("Guest " + std::to_string(g), -1, g % 7 == 0 ? 1 + g % 99 : 0);
    for (int r = 0; r < 40; ++r)
        list.addReserve("Reserve " + std::to_string(r));
    const QByteArray bytes = bytesOf(list.state());
    const size_t fail = failAt == -1 ? SIZE_MAX : failAt == -2 ? size_t(bytes.size()) : size_t(failAt);
    TrickleSource source(bytes, step == 0 ? size_t(bytes.size()) : size_t(step), fail);
    ListFileReader reader;
    const bool ok = reader.read(source);
    if (failAt != -1) {
        QVERIFY(!ok);
        QCOMPARE(QString::fromStdString(reader.errorString()), QStringLiteral("The file could not be read."));
        // A failed read must not leave the guests already read for a caller to pick up.
        QVERIFY(reader.state().guests.empty());
        return;
    }
    QVERIFY2(ok, reader.errorString().c_str());
    QVERIFY(!reader.repaired());
    QCOMPARE(toList(reader.state().guests), toList(list.guests()));
    QCOMPARE(toList(reader.state().reserves), toList(list.reserves()));
    QCOMPARE(bytesOf(reader.state()), bytes);
}

void TestListFile::matchesHandBuiltFixture_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<Builder>("build");
    QTest::newRow("small") << "small.LST" << Builder(buildSmall);
    QTest::newRow("mixed: every count differs, Windows-1252 letters") << "mixed.LST" << Builder(buildMixed);
}

void TestListFile::matchesHandBuiltFixture()
{
    QFETCH(QString, file);
    QFETCH(Builder, build);
    GuestList list;
    build(list);
    const QByteArray expected = fixture(qPrintable(file));
    const QByteArray written = bytesOf(list.state());
    // The sizes are compared first so that the loop below can't run past the end of the written
    // bytes.
    QCOMPARE(written.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        // Compared byte by byte to report an offset, which leads straight to the field concerned;
        // QCOMPARE on arrays of this size would not.
        if (written[i] != expected[i])
            QFAIL(qPrintable(QStringLiteral("first difference at offset %1").arg(i)));
    }
}

void TestListFile::readsHandBuiltFixture()
{
    ListFileReader reader;
    QVERIFY(reader.read(view(fixture("small.LST"))));
    QVERIFY(!reader.repaired());
    const ListState &s = reader.state();
    // Builds the 58-byte record: name 30, gap 3, meal 20, gap 3, table 2. The meal therefore
    // starts at 33 and the right-aligned table number at 56.
    auto guest = [](const char *name, const char *meal, const char *table) {
        return QString::fromLatin1(name).leftJustified(30) + "   " + QString::fromLatin1(meal).leftJustified(20) +
               "   " + table;
    };
    QCOMPARE(toList(s.guests), QStringList({guest("Adams John", "Chicken", " 5"), guest("Brown Mary", "Fish", "  "),
                                            guest("Clark Ann", "", "12")}));
    // A guest without a table keeps its two blanks and reads as no table.
    QCOMPARE(s.guests[1].size(), size_t(58));
    QCOMPARE(guestTable(s.guests[1]), 0);
    QCOMPARE(toList(s.reserves), QStringList{QStringLiteral("Zed Zulu").leftJustified(30)});
    // A meal nobody chose is stored as three blanks and 0.
    QCOMPARE(toList(s.meals), QStringList({QStringLiteral("Chicken").leftJustified(20) + "    1",
                                           QStringLiteral("Fish").leftJustified(20) + "    1",
                                           QStringLiteral("Veal").leftJustified(20) + "    0"}));
    QCOMPARE(s.listHeading, std::string("Smith Wedding"));
    QCOMPARE(s.guestCount, 3);
    QCOMPARE(s.tablesInUse, 2);
    QCOMPARE(s.guestsWithMeal, 2);
    QCOMPARE(s.guestsWithoutMeal, 1);
    QCOMPARE(s.guestsWithoutTable, 1);
    // Slot 0 of a table record is the number of guests there, and the slots from 1 on hold their
    // positions in the guest list, counted from 0. Clark Ann at table 12 is the third guest, hence
    // 2.
    QCOMPARE(int(s.table(5)[0]), 1);
    QCOMPARE(int(s.table(5)[1]), 0);
    QCOMPARE(int(s.table(12)[0]), 1);
    QCOMPARE(int(s.table(12)[1]), 2);
    checkInvariants(s);
}

void TestListFile::readsEveryFieldFromItsOffset()
{
    // In this file no two counts are equal, so a field read from its neighbour's
    // offset shows.
    ListFileReader reader;
    QVERIFY(reader.read(view(fixture("mixed.LST"))));
    QVERIFY(!reader.repaired());
    const ListState &s = reader.state();
    QCOMPARE(s.guests.size(), size_t(6));
    QCOMPARE(s.reserves.size(), size_t(5));
    QCOMPARE(s.meals.size(), size_t(7));
    QCOMPARE(s.guestCount, 6);
    QCOMPARE(s.guestsWithoutTable, 1);
    QCOMPARE(s.guestsWithoutMeal, 2);
    QCOMPARE(s.guestsWithMeal, 4);
    QCOMPARE(s.tablesInUse, 3);
    QCOMPARE(s.listHeading, std::string("F\xeate de No\xebl"));
    QCOMPARE(s.guests[5], makeGuestLine("M\xfcller J\xf6rg", "", 9));
    QCOMPARE(s.reserves[0], fitText("Nu\xf1"
                                    "ez Ana",
                                    30));
    QCOMPARE(s.meals[2], makeMealLine("Fish", 2));
    QCOMPARE(s.meals[6], makeMealLine("Veal", 2));
    // Each entry is the table number followed by the expected positions. {9, 4, 5} means two
    // guests at table 9, Evans Dora and Müller, so the count must be the entry's size less one.
    const std::vector<std::vector<int>> seats{{5, 0, 1}, {7, 2}, {9, 4, 5}};
    for (const auto &seat : seats) {
        const TableRecord &rec = s.table(seat[0]);
        QCOMPARE(int(rec[0]), int(seat.size()) - 1);
        for (size_t j = 1; j < seat.size(); ++j)
            QCOMPARE(int(rec[j]), seat[j]);
    }
    checkInvariants(s);
}

void TestListFile::emptyListIsHeaderAndIndexOnly()
{
    GuestList list;
    const QByteArray bytes = bytesOf(list.state());
    QCOMPARE(bytes.size(), 10323);
    QCOMPARE(bytes.left(19), QByteArray("Corvelantine  v1.00"));
    // The seven 16-bit header words between the signature and the heading are zero.
    QCOMPARE(bytes.mid(19, 14), QByteArray(14, '\0'));
    QCOMPARE(bytes.mid(33, 40), QByteArray("Corvelantine").leftJustified(40, ' '));
    // Covers the 50-byte reserved block and the 100 table records, all zero.
    QCOMPARE(bytes.mid(73), QByteArray(10323 - 73, '\0'));

    ListFileReader reader;
    QVERIFY(reader.read(view(bytes)));
    QVERIFY(reader.state().guests.empty() && reader.state().reserves.empty() && reader.state().meals.empty());
    QCOMPARE(reader.state().listHeading, std::string("Corvelantine"));
}

void TestListFile::headingTrimmedOnRead_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("read");
    QTest::newRow("plain") << QByteArray("Dinner") << QByteArray("Dinner");
    QTest::newRow("leading and trailing blanks") << QByteArray("   Spring  Dinner   ") << QByteArray("Spring  Dinner");
    // An all-blank heading must read as empty and not fall back to the default one.
    QTest::newRow("all blanks") << QByteArray("        ") << QByteArray();
    QTest::newRow("full 40") << QByteArray(40, 'H') << QByteArray(40, 'H');
    QTest::newRow("longer than 40 is cut") << QByteArray(45, 'x') << QByteArray(40, 'x');
}

void TestListFile::headingTrimmedOnRead()
{
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, read);
    ListState s;
    s.listHeading = stored.toStdString();
    const QByteArray bytes = bytesOf(s);
    // The file holds the heading with its leading blanks, cut or padded to 40. The writer leaves
    // them in, and trimming happens on reading only.
    QCOMPARE(bytes.mid(33, 40), stored.left(40).leftJustified(40, ' '));
    ListFileReader reader;
    QVERIFY(reader.read(view(bytes)));
    QCOMPARE(QByteArray::fromStdString(reader.state().listHeading), read);
}

void TestListFile::brokenFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QStringList>("guests"); // names of the guests loaded, in order

    const QByteArray small = fixture("small.LST");
    const QStringList smallGuests{"Adams John", "Brown Mary", "Clark Ann"};
    // Offsets in the small fixture: guests at 10323, reserves at 10497, meals at 10527. They hold
    // only while it has three guests and one reserve name.
    const int guestAt = 10323, reserveAt = guestAt + 3 * 58, mealAt = reserveAt + 30;
    // Offset of a table's record, counting tables from 1: table 5 is at 531 and table 100 at
    // 10221. The count is its first word, and the positions start 2 bytes later.
    auto table = [](int t) { return 123 + (t - 1) * 102; };

    for (int i = 0; i < 19; ++i) {
        QByteArray b = small;
        // Flipping 0x20 changes the case of a letter, so this also shows that the signature is
        // compared case-sensitively. A blank would become a zero byte and gets an underscore
        // instead.
        b[i] = b[i] == ' ' ? '_' : char(b[i] ^ 0x20);
        QTest::addRow("signature byte %d changed", i) << b << Outcome::Refused << QStringList();
    }
    QTest::newRow("empty file") << QByteArray() << Outcome::Refused << QStringList();
    QTest::newRow("18 bytes") << small.left(18) << Outcome::Refused << QStringList();
    QTest::newRow("signature only") << small.left(19) << Outcome::Refused << QStringList();
    QTest::newRow("ends inside the table index") << small.left(10322) << Outcome::Refused << QStringList();
    QTest::newRow("last meal record cut short") << small.chopped(1) << Outcome::Refused << QStringList();
    {
        QByteArray b = small;
        setWord(b, 19, 4);
        QTest::newRow("one guest more than stored") << b << Outcome::Refused << QStringList();
        // b can be changed again after a row is added, because the row holds its own copy of the
        // array.
        setWord(b, 19, 32767);
        QTest::newRow("guest count the file cannot hold") << b << Outcome::Refused << QStringList();
    }
    {
        QByteArray b = small + QByteArray(101 * 30, ' ');
        setWord(b, 21, 101);
        QTest::newRow("101 reserve names") << b << Outcome::Refused << QStringList();
    }
    {
        QByteArray b = small + QByteArray(11 * 25, ' ');
        setWord(b, 23, 11);
        QTest::newRow("11 meals") << b << Outcome::Refused << QStringList();
    }

    // A negative count: the records that follow would be read as the wrong kind.
    {
        // With the guests cut out, a reader that took -1 as 0 would find the file size exactly
        // right. The count itself has to be rejected. The rows below that leave out the reserve
        // name and the meals work the same way.
        QByteArray b = small.left(guestAt) + small.mid(reserveAt);
        setWord(b, 19, -1);
        QTest::newRow("guest count -1, guests left out") << b << Outcome::Refused << QStringList();
        b = small;
        setWord(b, 19, -1);
        QTest::newRow("guest count -1, guests still there") << b << Outcome::Refused << QStringList();
    }
    {
        QByteArray b = small.left(reserveAt) + small.mid(mealAt);
        setWord(b, 21, -3);
        QTest::newRow("reserve count -3") << b << Outcome::Refused << QStringList();
    }
    {
        QByteArray b = small.left(mealAt);
        setWord(b, 23, -1);
        QTest::newRow("meal count -1, meals left out") << b << Outcome::Refused << QStringList();
        b = small;
        setWord(b, 23, -32768);
        QTest::newRow("meal count -32768") << b << Outcome::Refused << QStringList();
    }
    // The counts must describe the file exactly.
    QTest::newRow("one byte after the last meal") << small + ' ' << Outcome::Refused << QStringList();
    QTest::newRow("a whole meal record more") << small + small.right(25) << Outcome::Refused << QStringList();
    {
        QByteArray b = small;
        // The file is then 58 bytes longer than its counts say. Without the size check, Clark
        // Ann's record would be read as reserve names.
        setWord(b, 19, 2);
        QTest::newRow("one guest fewer than stored") << b << Outcome::Refused << QStringList();
        b = small;
        setWord(b, 23, 2);
        QTest::newRow("one meal fewer than stored") << b << Outcome::Refused << QStringList();
    }

    {
        QByteArray b = small;
        // Valid positions are 0 to 2, so 3 is the first one out of range.
        setWord(b, table(5) + 2, 3);
        QTest::newRow("position past the guest list") << b << Outcome::Repaired << smallGuests;
        setWord(b, table(5) + 2, -7);
        QTest::newRow("negative position") << b << Outcome::Repaired << smallGuests;
    }
    {
        QByteArray b = small;
        // A record has room for the count and 50 positions, so trusting 51 would read into the
        // next table's record.
        setWord(b, table(5), 51);
        QTest::newRow("51 guests at a table") << b << Outcome::Repaired << smallGuests;
        setWord(b, table(5), -1);
        QTest::newRow("negative table count") << b << Outcome::Repaired << smallGuests;
    }
    {
        QByteArray b = small;
        setWord(b, table(100), 1);
        QTest::newRow("guest at table 100") << b << Outcome::Repaired << smallGuests;
    }
    {
        QByteArray b = small;
        // Both halves of the swap are copied from small, as b has already lost its first record by
        // the second step. Equal lengths keep the later offsets valid.
        b.replace(guestAt, 58, small.mid(guestAt + 2 * 58, 58));
        b.replace(guestAt + 2 * 58, 58, small.mid(guestAt, 58));
        QTest::newRow("guests out of order") << b << Outcome::Repaired << smallGuests;
    }
    {
        QByteArray b = small;
        b.replace(mealAt, 25, small.mid(mealAt + 2 * 25, 25));
        b.replace(mealAt + 2 * 25, 25, small.mid(mealAt, 25));
        QTest::newRow("meals out of order") << b << Outcome::Repaired << smallGuests;
    }
    {
        QByteArray b = small;
        setWord(b, 31, 9);
        QTest::newRow("wrong tables in use") << b << Outcome::Repaired << smallGuests;
        b = small;
        setWord(b, 25, 0);
        setWord(b, 27, 3);
        setWord(b, 29, -2);
        QTest::newRow("wrong meal and table counters") << b << Outcome::Repaired << smallGuests;
        b = small;
        // The count takes the last four of a meal line's 25 columns, behind the 20-column name and
        // one blank. Chicken has one guest, so 7 contradicts the guest lines.
        b.replace(mealAt + 21, 4, "   7");
        QTest::newRow("wrong meal count") << b << Outcome::Repaired << smallGuests;
    }
    {
        QByteArray b = small;
        // Replaces Clark Ann's table number 12 while the table index still lists her there. She
        // must stay in the list.
        b.replace(guestAt + 2 * 58 + 56, 2, " 0");
        QTest::newRow("table field 0") << b << Outcome::Repaired << smallGuests;
        b.replace(guestAt + 2 * 58 + 56, 2, "-4");
        QTest::newRow("negative table field") << b << Outcome::Repaired << smallGuests;
    }
    {
        QByteArray b = small;
        b.replace(mealAt + 25, 20, small.mid(mealAt, 20));
        // One of the two goes; the guests keep their meal.
        QTest::newRow("two meals of one name") << b << Outcome::Repaired << smallGuests;
    }
    {
        // In its sorted place before Chicken; Veal gives way.
        QByteArray b = small.left(mealAt) + QByteArray(20, ' ') + "    0" + small.mid(mealAt, 50);
        QTest::newRow("meal line without a name") << b << Outcome::Repaired << smallGuests;
    }
    {
        // Clearing the bad table field moves the first line behind the second.
        QByteArray b = small;
        b.replace(guestAt, 58, small.mid(guestAt, 56) + "ab");
        // The copy overwrites Brown Mary's record, which is why she is missing from the expected
        // names. Both Adams John lines are kept.
        b.replace(guestAt + 58, 58, small.mid(guestAt, 58));
        QTest::newRow("same guest twice, one with a bad table field")
            << b << Outcome::Repaired << QStringList{"Adams John", "Adams John", "Clark Ann"};
    }
    {
        QByteArray b = small;
        b.replace(73, 50, QByteArray(50, char(0xff)));
        QTest::newRow("junk in the reserved block") << b << Outcome::AsStored << smallGuests;
    }
    {
        QByteArray b = small;
        b.replace(table(7) + 2, 100, QByteArray(100, char(0x7f)));
        // Table 5 has one guest, so its first position stays intact and only the 49 unused slots
        // after it are filled with junk. Table 7 has none, and all 50 of its slots are filled.
        b.replace(table(5) + 4, 98, QByteArray(98, char(0x80)));
        QTest::newRow("junk behind the table counts") << b << Outcome::AsStored << smallGuests;
    }
    {
        // A meal line's four columns cannot count 10000 guests: the line written as
        // "1000" is no count of theirs, and the last of them lose their meal.
        ListState s;
        // The state is put together by hand, since it has to hold one guest more than a meal may
        // have.
        s.meals = {makeMealLine("Fish", 1000)};
        QStringList names;
        for (int i = 0; i < kMaxMealGuests + 1; ++i) {
            // Starting at 100000 gives all the numbers six digits, so the text order of the names
            // is the order they are added in and the list counts as sorted.
            const std::string name = "G" + std::to_string(100000 + i);
            s.guests.push_back(makeGuestLine(name, "Fish", 0));
            names << QString::fromStdString(name);
        }
        s.guestCount = s.guestsWithMeal = s.guestsWithoutTable = kMaxMealGuests + 1;
        QTest::newRow("10000 guests on one meal") << bytesOf(s) << Outcome::Repaired << names;
    }
}

void TestListFile::brokenFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Outcome, outcome);
    QFETCH(QStringList, guests);

    ListFileReader reader;
    const bool ok = reader.read(view(bytes));
    if (outcome == Outcome::Refused) {
        QVERIFY(!ok);
        // A refusal has to come with a message for the user.
        QVERIFY(!reader.errorString().empty());
        return;
    }
    QVERIFY2(ok, reader.errorString().c_str());
    QCOMPARE(reader.repaired(), outcome == Outcome::Repaired);
    const ListState &s = reader.state();
    checkInvariants(s);
    QStringList names;
    for (const auto &g : s.guests)
        names << QString::fromStdString(trimmed(guestName(g)));
    QCOMPARE(names, guests);
    // The repaired list is what its own file now holds.
    ListFileReader again;
    // A repair must be complete: writing its result and reading it again may not call for another
    // one.
    QVERIFY(again.read(view(bytesOf(s))));
    QVERIFY(!again.repaired());
    // And it takes a new guest with any meal that has room.
    for (int m = -1; m < int(s.meals.size()); ++m) {
        GuestList list;
        // Each round starts from a copy of the repaired state, so a guest added in one round can't
        // fill a meal or table in the next.
        list.replaceAll(s);
        // Applies to the row with 10000 guests, where the repair leaves the meal filled to its
        // limit.
        if (m >= 0 && list.mealFull(m))
            continue;
        list.addGuest("Zz New Guest", m, list.guestsAtTable(1) < kTableCapacity ? 1 : 0);
        checkInvariants(list.state());
    }
}

void TestListFile::everyTruncationRefused()
{
    const QByteArray small = fixture("small.LST");
    // One reader serves all the attempts, so the good read at the end also shows that refused
    // files leave nothing behind that spoils a later one.
    ListFileReader reader;
    for (qsizetype n = 0; n < small.size(); ++n) {
        if (reader.read(view(small.left(n))))
            QFAIL(qPrintable(QStringLiteral("a file cut to %1 bytes was accepted").arg(n)));
    }
    QVERIFY(reader.read(view(small)));
}

void TestListFile::writeFailsPartWay_data()
{
    QTest::addColumn<int>("limit");
    QTest::newRow("nothing written") << 0;
    QTest::newRow("signature only") << 19;
    QTest::newRow("inside the index") << 5000;
    // The guest records start at 10323, so this limit falls 19 bytes into the second one.
    QTest::newRow("inside the guest records") << 10400;
    // The small list takes 10602 bytes, so only the very last write fails. A writer that checked
    // the stream before that write and not after it would report success.
    QTest::newRow("one byte short") << 10601;
}

void TestListFile::writeFailsPartWay()
{
    QFETCH(int, limit);
    GuestList list;
    buildSmall(list);
    FailingBuffer buffer(limit);
    std::ostream out(&buffer);
    ListFileWriter writer;
    QVERIFY(!writer.write(out, list.state()));
    QVERIFY(!writer.errorString().empty());
}

void TestListFile::writerRefusesWhatTheFormatCannotHold()
{
    ListState s;
    s.reserves.assign(101, std::string(30, 'r'));
    ListFileWriter writer;
    QVERIFY(writer.toBytes(s).empty());
    QVERIFY(!writer.errorString().empty());

    // A fresh state for each limit, so that a refusal can come only from the one being tested.
    s = ListState{};
    s.meals.assign(11, makeMealLine("Meal", 0));
    QVERIFY(writer.toBytes(s).empty());

    s = ListState{};
    s.guests.assign(size_t(kMaxGuests) + 1, makeGuestLine("G", "", 0));
    std::ostringstream out;
    QVERIFY(!writer.write(out, s));
    // The limits have to be checked before the first byte goes out, or a refused list would leave
    // a broken file.
    QVERIFY(out.str().empty());

    // At the limit it writes.
    s.guests.resize(size_t(kMaxGuests));
    // None of these guests has a meal or a table, so all three counters equal the number of
    // guests.
    s.guestCount = s.guestsWithoutMeal = s.guestsWithoutTable = kMaxGuests;
    QCOMPARE(writer.toBytes(s).size(), size_t(10323 + 58 * kMaxGuests));
}

void TestListFile::caseTwinsReadBackAsHeld_data()
{
    // Two guests whose names differ only in case: the first is saved and read back
    // from the file, the second made by changing another guest afterwards.
    QTest::addColumn<QString>("fromFile");
    QTest::addColumn<int>("fromFileTable");
    QTest::addColumn<QString>("changedTo");
    QTest::addColumn<int>("changedToTable");
    QTest::addColumn<QStringList>("order");
    // Upper case comes first because "O" (0x4F) is less than "o" (0x6F). This decides only when
    // the table fields are equal, as the third row shows.
    const QStringList upperFirst{"JONES BOB", "Jones Bob"};
    QTest::newRow("both without a table") << "JONES BOB" << 0 << "Jones Bob" << 0 << upperFirst;
    QTest::newRow("both without a table, lower case from the file")
        << "Jones Bob" << 0 << "JONES BOB" << 0 << upperFirst;
    // A blank table field sorts before a table number.
    QTest::newRow("only the one from the file at a table")
        << "JONES BOB" << 4 << "Jones Bob" << 0 << QStringList{"Jones Bob", "JONES BOB"};
    QTest::newRow("only the changed one at a table") << "JONES BOB" << 0 << "Jones Bob" << 4 << upperFirst;
}

void TestListFile::caseTwinsReadBackAsHeld()
{
    QFETCH(QString, fromFile);
    QFETCH(int, fromFileTable);
    QFETCH(QString, changedTo);
    QFETCH(int, changedToTable);
    QFETCH(QStringList, order);

    // QVERIFY and QCOMPARE return from the lambda alone, not from the test around it, so callers
    // have to ask currentTestFailed() before going on.
    const auto reopen = [](GuestList &list) {
        ListFileReader reader;
        QVERIFY(reader.read(view(bytesOf(list.state()))));
        QVERIFY2(!reader.repaired(), "a written list needed repair");
        // Exactly the lines held, in the order held.
        QCOMPARE(toList(reader.state().guests), toList(list.guests()));
        // The list goes on with the lines as loaded, so the next change meets a guest that really
        // came from the file.
        list.replaceAll(reader.takeState());
    };

    GuestList list;
    list.addMeal("Fish", 0);
    list.addGuest("Adams Ann", 0, 0);
    list.addGuest(fromFile.toStdString(), -1, fromFileTable);
    reopen(list);
    if (QTest::currentTestFailed())
        return;
    // Change mode: the guest's line goes and the changed one comes in.
    list.removeGuest(list.findGuest("Adams Ann"));
    list.addGuest(changedTo.toStdString(), -1, changedToTable);
    reopen(list);
    if (QTest::currentTestFailed())
        return;
    // By now both names come from the file. Another pass shows that the order they were given is
    // stable.
    reopen(list);

    QStringList names;
    for (const auto &g : list.guests())
        names << QString::fromStdString(trimmed(guestName(g)));
    QCOMPARE(names, order);
    checkInvariants(list.state());
}

// The tests need no application object. The include below has to stay, because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(TestListFile)
#include "test_listfile.moc"
