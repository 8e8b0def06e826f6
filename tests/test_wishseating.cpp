// Seating the list by its wishes: which tables the seating may use, the moves it
// makes, Apply as one undo step with the wishes kept, and the words for a wish
// it cannot meet.
#include "model/EditHistory.h"
#include "model/GuestList.h"
#include "model/Lines.h"
#include "plan/SeatingOptimiser.h"
#include "plan/TablePlan.h"
#include "plan/WishEdits.h"
#include "plan/WishSeating.h"
#include "plan/WishTexts.h"

#include <QRegularExpression>
#include <QTest>

using namespace corv;

namespace {

QString q(const std::string &s)
{
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

// The plan and the history work on the list, so list is declared first and outlives both. The
// helpers below turn short strings into guests, tables and wishes, and turn the result back into
// strings that QCOMPARE can show.
struct Dinner {
    GuestList list;
    EditHistory history{list};
    TablePlan plan{list};

    Dinner() { list.addMeal("Fish", 0); }
    // "Ann Lee:3" seats Ann Lee at table 3; no number: no table.
    void guests(const QStringList &entries)
    {
        // For an entry without a colon, section() gives an empty text and toInt() gives 0, which
        // stands for no table. "Bo Birch:1" gives the name "Bo Birch" and table 1.
        for (const QString &e : entries)
            list.addGuest(e.section(u':', 0, 0).toStdString(), 0, e.section(u':', 1, 1).toInt());
    }
    // "4:6" places table 4 with 6 seats, "4:6k" kept as it is.
    void tables(const QStringList &entries)
    {
        for (const QString &e : entries) {
            PlanTable t;
            t.number = e.section(u':', 0, 0).toInt();
            // "30k" becomes 30 once the k is taken out; with the k left in, toInt() would fail and
            // give 0 seats.
            t.seats = QString(e.section(u':', 1, 1)).remove(u'k').toInt();
            t.keep = e.endsWith(u'k');
            // The tables stand side by side, table 2 at 400 and table 4 at 800, so that none is
            // put on top of another.
            t.x = 200 * t.number;
            // A table the plan already shows gets its seats and keep mark changed; any other is
            // added. Tests call guests() first, so this covers numbers that are in use by then.
            if (plan.shown(t.number))
                QVERIFY(plan.setTableProperties(t.number, {"", TableShape::Round, t.seats, t.keep}));
            else
                QVERIFY(plan.addTable(t));
        }
    }
    // "Ann Lee,Bob Lee;Cy Moss,Di Moss" parties, "Ann Lee-Cy Moss" apart pairs.
    void wishes(const QString &parties, const QString &apart)
    {
        // The texts are cut at fixed signs, so a name used here may not contain a comma, semicolon
        // or hyphen. Empty parts are skipped, and an empty text gives no party instead of a party
        // with one nameless guest.
        PlanWishes w;
        for (const QString &p : parties.split(u';', Qt::SkipEmptyParts)) {
            std::vector<std::string> names;
            for (const QString &n : p.split(u','))
                names.push_back(n.toStdString());
            w.parties.push_back(names);
        }
        for (const QString &a : apart.split(u';', Qt::SkipEmptyParts))
            w.apart.push_back({a.section(u'-', 0, 0).toStdString(), a.section(u'-', 1, 1).toStdString()});
        // Setting the wishes is a named step of its own, so tests that look at the undo history
        // clear it after this call.
        plan.setWishes(w, "Wishes");
    }
    // Every guest as "Name:table", in list order.
    QStringList seating() const
    {
        QStringList out;
        // The name is cut out of the guest's line and trimmed, as it may be padded there.
        for (std::string_view line : list.guests())
            out << QStringLiteral("%1:%2").arg(q(trimmed(guestName(line)))).arg(guestTable(line));
        return out;
    }
    QStringList at(int table) const
    {
        QStringList out;
        for (std::string_view line : list.guests())
            if (guestTable(line) == table)
                out << q(trimmed(guestName(line)));
        return out;
    }
    // Runs the three stages in order: prepare the problem from list and plan, solve it, and turn
    // the solution into moves and broken wishes. The seating then goes to applyWishSeating, which
    // makes the moves. By default a new table has 10 seats and tables 1 to 99 may be used.
    WishSeating plan_(SeatingMode mode, int seats = 10, int first = 1, int last = 99)
    {
        WishSeating seating = prepareWishSeating(list, &plan, WishSeatingRequest{mode, seats, first, last});
        takeOutcome(seating, optimiseSeating(seating.problem));
        return seating;
    }
};

// The table numbers and the problem's tables run side by side, entry i of one belonging to entry i
// of the other. "3:4 40k:4" means table 3 open with 4 seats and table 40 closed to newcomers, also
// with 4.
QString tablesOf(const WishSeating &seating)
{
    QStringList out;
    for (size_t i = 0; i < seating.numbers.size(); ++i)
        out << QStringLiteral("%1%2:%3")
                   .arg(seating.numbers[i])
                   .arg(seating.problem.tables[i].open ? "" : "k")
                   .arg(seating.problem.tables[i].seats);
    return out.join(u' ');
}

} // namespace

class TestWishSeating : public QObject {
    Q_OBJECT
private slots:
    void tablesUsed_data();
    void tablesUsed();
    void seatGuestsWithoutATable();
    void reseatEveryone();
    void fullTablesTradeGuests();
    void brokenWishTexts_data();
    void brokenWishTexts();
    void wishEdits_data();
    void wishEdits();
};

void TestWishSeating::tablesUsed_data()
{
    QTest::addColumn<QStringList>("guests");
    QTest::addColumn<QStringList>("tables");
    QTest::addColumn<bool>("everyone");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QString>("used"); // number, k for a table nobody joins, seats

    const QStringList tenUnseated{"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9", "A10"};
    // The test asks for 4 seats at a new table, so ten guests need three tables, 12 seats in all.
    // Numbering starts at the first number allowed, 5, and stops at 7 though 9 would be permitted.
    QTest::newRow("new tables in number order, as many as needed")
        << tenUnseated << QStringList{} << false << 5 << 9 << "5:4 6:4 7:4";
    // Tables 8 and 20 offer 6 + 12 = 18 seats for ten guests, so no new table is opened, and
    // neither is cut down to the 4 seats asked for.
    QTest::newRow("the plan's tables first, with their own seats")
        << tenUnseated << QStringList{"8:6", "20:12"} << false << 1 << 99 << "8:6 20:12";
    // Table 2 is kept and table 50 lies beyond 10, so their 60 seats do not count. The new tables
    // take free numbers only, which is why 2 is passed over between 1 and 3.
    QTest::newRow("a kept table and a table outside the range are not used")
        << tenUnseated << QStringList{"2:30k", "50:30"} << false << 1 << 10 << "1:4 3:4 4:4";
    // Table 3 has one guest and three free seats, enough for A1, so no table is added. Table 40
    // lies outside 1 to 10: it is still listed, with its guest, but is closed.
    QTest::newRow("seated tables stay closed to nobody when they have room")
        << QStringList{"B1:3", "B2:40", "A1"} << QStringList{} << false << 1 << 10 << "3:4 40k:4";
    // B1 and A1 need two seats and get them at table 3. Table 2 stays in the problem with its own
    // 5 seats, closed, so that wishes about its guest can be judged; closed tables come after the
    // open ones.
    QTest::newRow("re-seating: kept tables hold their guests")
        << QStringList{"B1:3", "B2:2", "A1"} << QStringList{"2:5k"} << true << 1 << 99 << "3:4 2k:5";
}

void TestWishSeating::tablesUsed()
{
    QFETCH(QStringList, guests);
    QFETCH(QStringList, tables);
    QFETCH(bool, everyone);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QString, used);
    Dinner d;
    d.guests(guests);
    d.tables(tables);
    // Only the preparation runs here, so the result does not depend on how the optimiser searches.
    const WishSeating seating = prepareWishSeating(
        d.list, &d.plan, WishSeatingRequest{everyone ? SeatingMode::Everyone : SeatingMode::Unseated, 4, first, last});
    QCOMPARE(tablesOf(seating), used);
}

void TestWishSeating::seatGuestsWithoutATable()
{
    Dinner d;
    d.guests({"Al Ash:1", "Bo Birch:1", "Cy Lee", "Di Lee", "Ed Lee", "Fay Moss"});
    d.tables({"1:4", "2:6"});
    // There is just one way to keep both wishes. Table 1 has two free seats, too few for the party
    // of three, which must go to table 2; Fay Moss may not join Al Ash at table 1 and follows them
    // there, filling 4 of 6 seats.
    d.wishes("Cy Lee,Di Lee,Ed Lee", "Fay Moss-Al Ash");
    // From here on the history is empty, so the single undo below must take back the whole
    // seating.
    d.history.clear();
    const QStringList before = d.seating();

    const WishSeating seating = d.plan_(SeatingMode::Unseated);
    QVERIFY(seating.outcome.broken.empty());
    // The two guests already at table 1 do not move; the four moves are those of the guests who
    // had no table.
    QCOMPARE(int(seating.moves.size()), 4);
    QCOMPARE(applyWishSeating(d.list, seating), 4);
    QCOMPARE(d.at(1), (QStringList{"Al Ash", "Bo Birch"}));
    QCOMPARE(d.at(2), (QStringList{"Cy Lee", "Di Lee", "Ed Lee", "Fay Moss"}));
    QCOMPARE(q(d.history.undoName()), QStringLiteral("Seat 4 Guests"));
    // The guests keep their wishes through the move and its undo.
    const PlanWishes wishes = d.plan.wishes();
    QCOMPARE(int(wishes.parties.size()), 1);
    QCOMPARE(int(wishes.apart.size()), 1);
    d.history.undo();
    QCOMPARE(d.seating(), before);
    QVERIFY(d.plan.wishes() == wishes);
    // Nothing is left to undo, so the four moves were one step.
    QVERIFY(!d.history.canUndo());
}

void TestWishSeating::reseatEveryone()
{
    Dinner d;
    d.guests({"Al Ash:1", "Bo Ash:2", "Cy Lee:2", "Di Lee:3", "Ed Lee:3", "Fay Moss:3", "Gil Moss:4", "Hal Nye:4"});
    // Table 1 is kept: Al Ash stays and nobody joins. The other seven guests have the 12 seats of
    // tables 2 to 4.
    d.tables({"1:4k", "2:4", "3:4", "4:4"});
    // Bo Ash's party has a guest at the kept table: Bo goes there only if it may, and it may not.
    d.wishes("Cy Lee,Di Lee,Ed Lee;Fay Moss,Gil Moss;Al Ash,Bo Ash", "Cy Lee-Hal Nye");
    d.history.clear();
    const QStringList before = d.seating();

    const WishSeating seating = d.plan_(SeatingMode::Everyone);
    QCOMPARE(int(seating.outcome.broken.size()), 1);
    // The reference points into seating, which therefore has to stay alive while broken is used.
    const BrokenWish &broken = seating.outcome.broken.front();
    QCOMPARE(broken.reason, WishReason::KeptTable);
    const QString text = q(brokenWishText(seating.wishes, broken, seating.numbers));
    // Bo Ash may end up at any of tables 2 to 4, so the second table number is left open and only
    // the start and the end of the text are checked.
    QVERIFY2(text.startsWith(QLatin1String("Not together at tables 1, ")) &&
                 text.endsWith(QLatin1String(": Al Ash, Bo Ash (one of them sits at a table kept as it is)")),
             qPrintable(text));

    applyWishSeating(d.list, seating);
    QCOMPARE(d.at(1), QStringList{"Al Ash"});
    // The guest must exist: the index found is used straight away as a place in the guest list.
    auto tableOf = [&](const char *name) { return guestTable(d.list.guests()[size_t(d.list.findGuest(name))]); };
    QCOMPARE(tableOf("Di Lee"), tableOf("Cy Lee"));
    QCOMPARE(tableOf("Ed Lee"), tableOf("Cy Lee"));
    QCOMPARE(tableOf("Gil Moss"), tableOf("Fay Moss"));
    // The party of three and Hal Nye share no table because Cy Lee is to be kept apart from him.
    // The tests compare tables with each other, not with fixed numbers, as several seatings are
    // equally good.
    QVERIFY(tableOf("Hal Nye") != tableOf("Cy Lee"));
    for (int t = 2; t <= 4; ++t)
        QVERIFY(d.at(t).size() <= 4);
    // How many guests move depends on the seating found, so only the start of the undo name is
    // fixed.
    QVERIFY(q(d.history.undoName()).startsWith(QLatin1String("Re-seat ")));
    d.history.undo();
    QCOMPARE(d.seating(), before);
    QVERIFY(!d.history.canUndo());
}

// Two full tables of 50 trade a guest each: neither can take one first.
void TestWishSeating::fullTablesTradeGuests()
{
    Dinner d;
    QStringList guests;
    for (int i = 0; i < 50; ++i) {
        // Guest 0 of each side starts at the wrong table: table 1 holds Left01 to Left49 and
        // Right00, table 2 the reverse. The numbers are padded to two digits, so 7 becomes "Left07
        // Guest".
        guests << QStringLiteral("Left%1 Guest:%2").arg(i, 2, 10, QLatin1Char('0')).arg(i == 0 ? 2 : 1);
        guests << QStringLiteral("Right%1 Guest:%2").arg(i, 2, 10, QLatin1Char('0')).arg(i == 0 ? 1 : 2);
    }
    d.guests(guests);
    d.tables({"1:50", "2:50"});
    QStringList left, right;
    for (int i = 0; i < 50; ++i) {
        left << QStringLiteral("Left%1 Guest").arg(i, 2, 10, QLatin1Char('0'));
        right << QStringLiteral("Right%1 Guest").arg(i, 2, 10, QLatin1Char('0'));
    }
    d.wishes(left.join(u',') + u';' + right.join(u','), {});
    QCOMPARE(d.list.guestsAtTable(1), 50);

    const WishSeating seating = d.plan_(SeatingMode::Everyone);
    QVERIFY(seating.outcome.broken.empty());
    // Trading the two misplaced guests is enough. Swapping the whole parties would keep the wishes
    // too, but with 98 moves instead of 2.
    QCOMPARE(applyWishSeating(d.list, seating), 2);
    QCOMPARE(d.list.guestsAtTable(1), 50);
    QCOMPARE(d.list.guestsAtTable(2), 50);
    // Table 1 must hold all of the Left party or none of it: 50 or 0 pass, while the 49 it started
    // with would not.
    QCOMPARE(d.at(1).filter(QStringLiteral("Left")).size() % 50, 0);
    QCOMPARE(q(d.history.undoName()), QStringLiteral("Re-seat 2 Guests"));
}

void TestWishSeating::brokenWishTexts_data()
{
    QTest::addColumn<int>("kind"); // 0 party, 1 apart pair
    // The reason travels as a plain int, which needs no registration as a test data type, and is
    // cast back in the test.
    QTest::addColumn<int>("reason");
    QTest::addColumn<int>("other");
    QTest::addColumn<QString>("text");
    using R = WishReason;
    // The value 0 in other is the place of the only apart pair in the test's wishes, and the text
    // names the two guests of that pair.
    QTest::newRow("contradiction") << 0 << int(R::Contradiction) << 0
                                   << "Not together at tables 3, 7: Ann Lee, Bob Lee, Cy Lee "
                                      "(Ann Lee and Bob Lee are to be kept apart)";
    QTest::newRow("pair in a party") << 1 << int(R::Contradiction) << 0
                                     << "Not apart at table 3: Ann Lee and Bob Lee (both are in one party)";
    // Here other is a number of seats: the 2 appears in the text as the most free seats at any
    // table.
    QTest::newRow("larger") << 0 << int(R::LargerThanAnyTable) << 2
                            << "Not together at tables 3, 7: Ann Lee, Bob Lee, Cy Lee "
                               "(3 guests, and no table has more than 2 free seats)";
    // The text for this reason takes nothing from other, so -1 is given; the same goes for the
    // rows below.
    QTest::newRow("too few seats") << 0 << int(R::TooFewSeats) << -1
                                   << "Not together at tables 3, 7: Ann Lee, Bob Lee, Cy Lee "
                                      "(there are not enough seats for everyone)";
    QTest::newRow("held at one table") << 1 << int(R::FixedTogether) << -1
                                       << "Not apart at table 3: Ann Lee and Bob Lee "
                                          "(both stay where they are, at the same table)";
    QTest::newRow("no room apart") << 1 << int(R::NoRoom) << -1
                                   << "Not apart at table 3: Ann Lee and Bob Lee "
                                      "(the seats left could not keep them apart)";
}

void TestWishSeating::brokenWishTexts()
{
    QFETCH(int, kind);
    QFETCH(int, reason);
    QFETCH(int, other);
    QFETCH(QString, text);
    PlanWishes wishes;
    // The one party and the one pair contradict each other on purpose, so the same wishes serve
    // the rows about a contradiction and all the others.
    wishes.parties = {{"Ann Lee", "Bob Lee", "Cy Lee"}};
    wishes.apart = {{"Ann Lee", "Bob Lee"}};
    BrokenWish wish;
    wish.kind = kind == 0 ? BrokenWish::Kind::Party : BrokenWish::Kind::Apart;
    wish.wish = 0;
    wish.reason = WishReason(reason);
    wish.other = other;
    wish.guests = kind == 0 ? 3 : 2;
    // These are places in the list {3, 7} passed below, not table numbers: 0 and 1 read as "tables
    // 3, 7", and 0 alone as "table 3".
    wish.tables = kind == 0 ? std::vector<int>{0, 1} : std::vector<int>{0};
    QCOMPARE(q(brokenWishText(wishes, wish, {3, 7})), text);
}

namespace {

// "Ann,Bob;Cy,Di | Ann-Cy" as parties and apart pairs.
PlanWishes wishesFrom(const QString &text)
{
    PlanWishes w;
    // Both halves are trimmed, so " | " leaves two empty texts and means no wishes at all.
    const QString parties = text.section(u'|', 0, 0).trimmed(), apart = text.section(u'|', 1, 1).trimmed();
    for (const QString &p : parties.split(u';', Qt::SkipEmptyParts)) {
        std::vector<std::string> names;
        for (const QString &n : p.split(u','))
            names.push_back(n.toStdString());
        w.parties.push_back(names);
    }
    for (const QString &a : apart.split(u';', Qt::SkipEmptyParts))
        w.apart.push_back({a.section(u'-', 0, 0).toStdString(), a.section(u'-', 1, 1).toStdString()});
    return w;
}

// Writes wishes in the form that wishesFrom reads, with the bar always present, so an expected
// result is the same kind of text as the starting one.
QString textOf(const PlanWishes &w)
{
    QStringList parties, apart;
    for (const auto &p : w.parties) {
        QStringList names;
        for (const auto &n : p)
            names << q(n);
        parties << names.join(u',');
    }
    for (const auto &a : w.apart)
        apart << q(a[0]) + u'-' + q(a[1]);
    return parties.join(u';') + QStringLiteral(" | ") + apart.join(u';');
}

} // namespace

void TestWishSeating::wishEdits_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("edit"); // "together Ann,Cy", "apart Ann-Cy", "leave Ann", "unapart Ann-Cy"
    QTest::addColumn<QString>("after");
    QTest::newRow("a new party") << " | "
                                 << "together Ann,Bob"
                                 << "Ann,Bob | ";
    // "bob" finds Bob whatever the case, and the party keeps the spelling it had. Cy is added at
    // the end although he is named first in the edit.
    QTest::newRow("joining a party") << "Ann,Bob | "
                                     << "together Cy,bob"
                                     << "Ann,Bob,Cy | ";
    // Naming one guest of each party is enough to join them whole. The result takes the place of
    // the first party, and Ed and Fay, who are not named, stay as they were.
    QTest::newRow("two parties become one") << "Ann,Bob;Cy,Di;Ed,Fay | "
                                            << "together Di,Ann"
                                            << "Ann,Bob,Cy,Di;Ed,Fay | ";
    // Both names are the same guest once case is ignored, which leaves one, and a party needs two.
    QTest::newRow("one guest is no party") << " | "
                                           << "together Ann,ann"
                                           << " | ";
    // The pair already exists with its names the other way round and in other letters, so nothing
    // is added or rewritten.
    QTest::newRow("a pair once") << " | Ann-Bob"
                                 << "apart Bob-ANN"
                                 << " | Ann-Bob";
    QTest::newRow("nobody apart from himself") << " | "
                                               << "apart Ann-Ann"
                                               << " | ";
    QTest::newRow("leaving a party of three") << "Ann,Bob,Cy | "
                                              << "leave bob"
                                              << "Ann,Cy | ";
    // Taking Ann out would leave Bob alone, so the whole party goes; the other party is untouched.
    QTest::newRow("leaving a party of two ends it") << "Ann,Bob;Cy,Di | "
                                                    << "leave Ann"
                                                    << "Cy,Di | ";
    QTest::newRow("a pair no longer apart") << " | Ann-Bob;Cy-Di"
                                            << "unapart Bob-Ann"
                                            << " | Cy-Di";
}

void TestWishSeating::wishEdits()
{
    QFETCH(QString, before);
    QFETCH(QString, edit);
    QFETCH(QString, after);
    // The first word is the edit and everything after the first space is for whom, so "together
    // Cy,bob" gives "together" and "Cy,bob".
    const QString what = edit.section(u' ', 0, 0), who = edit.section(u' ', 1);
    // Names are cut at either a comma or a hyphen, which lets one line serve all edits. "leave
    // bob" has no second name: b is then empty and is not used.
    const std::string a = who.section(QRegularExpression(QStringLiteral("[,-]")), 0, 0).toStdString();
    const std::string b = who.section(QRegularExpression(QStringLiteral("[,-]")), 1, 1).toStdString();
    // Each edit returns new wishes and is given the old ones, so w is simply replaced by the
    // result.
    PlanWishes w = wishesFrom(before);
    if (what == QLatin1String("together"))
        w = keepTogether(w, {a, b});
    else if (what == QLatin1String("apart"))
        w = keepApart(w, a, b);
    else if (what == QLatin1String("leave"))
        w = leaveParty(w, a);
    else
        w = stopKeepingApart(w, a, b);
    QCOMPARE(textOf(w), after);
}

// No application object is made, which is enough as long as the tests here create no widgets.
QTEST_APPLESS_MAIN(TestWishSeating)
#include "test_wishseating.moc"
