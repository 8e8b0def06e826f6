// The seating optimiser: never a hard rule broken, no more wishes broken than
// the best seating found by trying every one on small dinners, no more than a
// first-fit on large ones, the same seating for the same problem, and each
// broken wish with its reason.
#include "plan/SeatingFirstFit.h"
#include "plan/SeatingOptimiser.h"
#include "support/SeatingCases.h"

#include <QTest>

#include <algorithm>
#include <set>

using namespace corv;
using namespace corv::seatingcases;

namespace {

// Feeds dinners, random or written as short texts, to optimiseSeating and judges each result with
// a second, independent reading of the rules. freeSeats and fixedAt say where guests may go,
// hardRuleBroken checks the seating against them, and wishesBroken counts the wishes it breaks.
// Exhaustive supplies the true minimum for small dinners, while large ones are measured against
// the first-fit or a seating known to break nothing. The tests share no state, so they can run in
// any order.
constexpr int kMostAtATable = 50;

int tableSeats(const SeatingProblem &problem, int t)
{
    // 80 seats count as 50 and a negative number as 0, so the sums of free seats below never start
    // from an impossible table.
    return std::clamp(problem.tables[size_t(t)].seats, 0, kMostAtATable);
}

bool fixedAt(const SeatingProblem &problem, int g, int &table)
{
    // A table number outside the list, such as -1, means the guest is free. The number is stored
    // either way, so callers may use it only when the result is true.
    table = problem.fixedTableOf(g);
    return table >= 0 && table < int(problem.tables.size());
}

std::vector<int> freeSeats(const SeatingProblem &problem)
{
    // Both lists are indexed by table. Kept tables stay at 0 because they take no new guests.
    std::vector<int> fixedCount(problem.tables.size(), 0), room(problem.tables.size(), 0);
    for (int g = 0; g < problem.guestCount; ++g) {
        int t;
        if (fixedAt(problem, g, t))
            ++fixedCount[size_t(t)];
    }
    // Held guests use up seats first. Three held at a table of two give 2 - 3 = -1, raised to 0,
    // so an overfull table does not take seats away from the total.
    for (size_t t = 0; t < problem.tables.size(); ++t)
        if (problem.tables[t].open)
            room[t] = std::max(0, tableSeats(problem, int(t)) - fixedCount[t]);
    return room;
}

// The wishes as the tests read them: a party's guests, each once; pairs of two guests.
std::vector<std::vector<int>> partiesOf(const SeatingProblem &problem)
{
    // The set drops repeats and numbers that are no guest: with 3 guests, "0 9 -1" becomes {0}. A
    // party left with one guest or none stays in the list but can never be split.
    std::vector<std::vector<int>> out;
    for (const std::vector<int> &party : problem.parties) {
        std::set<int> members;
        for (int g : party)
            if (g >= 0 && g < problem.guestCount)
                members.insert(g);
        out.emplace_back(members.begin(), members.end());
    }
    return out;
}

// Per guest its table, the fixed ones at theirs.
int seatOf(const SeatingProblem &problem, const std::vector<int> &tableOf, int g)
{
    int t;
    // A held guest's place comes from the problem and not from the outcome, so an outcome that
    // moved one is caught by hardRuleBroken, not here.
    return fixedAt(problem, g, t) ? t : tableOf[size_t(g)];
}

int wishesBroken(const SeatingProblem &problem, const std::vector<int> &tableOf)
{
    int broken = 0;
    for (const std::vector<int> &party : partiesOf(problem)) {
        // No seat (-1) counts as a place of its own. A party partly seated is therefore broken,
        // while one that goes without as a whole is not.
        std::set<int> places;
        for (int g : party)
            places.insert(seatOf(problem, tableOf, g));
        // Adds one at most, however many tables the party is spread over.
        broken += places.size() > 1;
    }
    // A pair of the same guest twice, or with a number that is no guest, is no wish. The test for
    // >= 0 keeps two guests without a seat from counting as sitting together.
    for (const auto &[a, b] : problem.apart)
        if (a != b && a >= 0 && b >= 0 && a < problem.guestCount && b < problem.guestCount &&
            seatOf(problem, tableOf, a) >= 0 && seatOf(problem, tableOf, a) == seatOf(problem, tableOf, b))
            ++broken;
    return broken;
}

// The first hard rule the outcome breaks, or an empty text.
QString hardRuleBroken(const SeatingProblem &problem, const SeatingOutcome &outcome)
{
    // Checked first because the loop below reads tableOf for each guest by index.
    if (int(outcome.tableOf.size()) != problem.guestCount)
        return QStringLiteral("%1 tables for %2 guests").arg(outcome.tableOf.size()).arg(problem.guestCount);
    const int tables = int(problem.tables.size());
    const std::vector<int> room = freeSeats(problem);
    // Counts newly placed guests only; the held ones have already been taken off in room.
    std::vector<int> placed(size_t(tables), 0);
    std::vector<int> unseated;
    int toPlace = 0;
    for (int g = 0; g < problem.guestCount; ++g) {
        const int t = outcome.tableOf[size_t(g)];
        int held;
        // A held guest must be reported at its own table, even a kept or overfull one, and takes
        // no part in the counts that follow.
        if (fixedAt(problem, g, held)) {
            if (t != held)
                return QStringLiteral("guest %1 held at %2 moved to %3").arg(g).arg(held).arg(t);
            continue;
        }
        ++toPlace;
        // -1 is the one value allowed outside the list of tables; testing the range here makes the
        // lookups below valid.
        if (t < -1 || t >= tables)
            return QStringLiteral("guest %1 at table %2 of %3").arg(g).arg(t).arg(tables);
        if (t == -1)
            unseated.push_back(g);
        else if (!problem.tables[size_t(t)].open)
            return QStringLiteral("guest %1 placed at kept table %2").arg(g).arg(t);
        else
            ++placed[size_t(t)];
    }
    int seatsLeft = 0;
    for (int t = 0; t < tables; ++t) {
        if (placed[size_t(t)] > room[size_t(t)])
            return QStringLiteral("table %1 given %2 guests for %3 free seats")
                .arg(t)
                .arg(placed[size_t(t)])
                .arg(room[size_t(t)]);
        seatsLeft += room[size_t(t)];
    }
    // As many guests must be seated as the free seats allow. With 120 guests and 100 free seats,
    // 20 may go without: 120 - 20 equals min(120, 100). Leaving a guest out to save a wish while a
    // seat is free breaks this rule.
    if (toPlace - int(unseated.size()) != std::min(toPlace, seatsLeft))
        return QStringLiteral("%1 of %2 guests seated with %3 free seats")
            .arg(toPlace - int(unseated.size()))
            .arg(toPlace)
            .arg(seatsLeft);
    // Compared as a list, so the outcome must report them in ascending guest order.
    if (outcome.unseated != unseated)
        return QStringLiteral("the guests without a seat are not the ones reported");
    return {};
}

// The fewest wishes any seating breaks, found by trying every one that seats
// as many guests as the free seats allow (tables alike and empty are tried once).
class Exhaustive {
public:
    // Keeps a reference to the problem, which must outlive this object, and copies of the parties
    // and the free seats for the search to use up.
    explicit Exhaustive(const SeatingProblem &problem)
        : problem_(problem), parties_(partiesOf(problem)), room_(freeSeats(problem))
    {
        const int tables = int(problem.tables.size());
        // Held guests get their table at once and are never moved; -2 marks those the search still
        // has to place.
        seat_.assign(size_t(problem.guestCount), -2);
        std::vector<bool> hasFixed(size_t(tables), false);
        for (int g = 0; g < problem.guestCount; ++g) {
            int t;
            if (fixedAt(problem, g, t)) {
                seat_[size_t(g)] = t;
                hasFixed[size_t(t)] = true;
            } else {
                toPlace_.push_back(g);
            }
        }
        int seats = 0;
        for (int r : room_)
            seats += r;
        // The guests who must go without: 6 guests for 5 free seats leave 6 - 5 = 1. As the search
        // can use no more than this, each full seating it reaches seats as many as possible.
        pool_ = int(toPlace_.size()) - std::min(int(toPlace_.size()), seats);
        // For each table, the nearest earlier one that is interchangeable with it: open, with the
        // same free seats and nobody held at either. Three empty tables of 3 seats give -1, 0, 1.
        // A held guest makes a table distinct, since wishes may depend on that guest.
        likeEarlier_.assign(size_t(tables), -1);
        for (int t = 0; t < tables; ++t)
            for (int u = t - 1; u >= 0 && likeEarlier_[size_t(t)] < 0; --u)
                if (!hasFixed[size_t(t)] && !hasFixed[size_t(u)] && room_[size_t(t)] == room_[size_t(u)] &&
                    problem.tables[size_t(t)].open && problem.tables[size_t(u)].open)
                    likeEarlier_[size_t(t)] = u;
        used_.assign(size_t(tables), 0);
    }

    int fewest()
    {
        // Above any count the wishes can reach, so the first full seating replaces it.
        best_ = 1 << 30;
        // Held guests alone may already break wishes, so the count does not start at zero.
        search(0, brokenSoFar());
        return best_;
    }

private:
    // Wishes already broken by the guests placed so far.
    int brokenSoFar() const
    {
        int broken = 0;
        for (const std::vector<int> &party : parties_) {
            std::set<int> places;
            // Guests not yet placed are left out, so a party is broken only once two placed
            // members differ. Placing more guests can therefore raise this count but never lower
            // it, which the cut in search relies on.
            for (int g : party)
                if (seat_[size_t(g)] != -2)
                    places.insert(seat_[size_t(g)]);
            broken += places.size() > 1;
        }
        for (const auto &[a, b] : problem_.apart)
            if (a != b && a >= 0 && b >= 0 && a < problem_.guestCount && b < problem_.guestCount &&
                seat_[size_t(a)] >= 0 && seat_[size_t(a)] == seat_[size_t(b)])
                ++broken;
        return broken;
    }

    // Depth first, one guest per level in the order of toPlace_, trying no seat and then each
    // table. The state is changed in place and put back after each try.
    void search(size_t next, int broken)
    {
        // Further guests cannot mend a broken wish, so a branch that already matches the best can
        // be dropped.
        if (broken >= best_)
            return;
        // Getting here means broken is below best_, as the test above has let it through.
        if (next == toPlace_.size()) {
            best_ = broken;
            return;
        }
        const int g = toPlace_[next];
        for (int t = -1; t < int(room_.size()); ++t) {
            // Going without is allowed just while the pool lasts, and a table while it has a free
            // seat.
            if (t == -1 ? pool_ == 0 : room_[size_t(t)] == 0)
                continue;
            // Skips an empty table while its earlier twin is empty too, since swapping the two
            // gives the same count. With two empty tables of 3, the first guest is tried at table
            // 0 only; table 1 opens once table 0 has someone.
            if (t >= 0 && used_[size_t(t)] == 0 && likeEarlier_[size_t(t)] >= 0 &&
                used_[size_t(likeEarlier_[size_t(t)])] == 0)
                continue;
            (t == -1 ? pool_ : room_[size_t(t)])--;
            if (t >= 0)
                ++used_[size_t(t)];
            seat_[size_t(g)] = t;
            // Counted afresh from seat_, so there is no running total to undo on the way back.
            search(next + 1, brokenSoFar());
            // Taken back in full before the next table is tried; anything left over would shift
            // the free seats for the rest of the search.
            seat_[size_t(g)] = -2;
            if (t >= 0)
                --used_[size_t(t)];
            (t == -1 ? pool_ : room_[size_t(t)])++;
        }
    }

    const SeatingProblem &problem_;
    std::vector<std::vector<int>> parties_;
    std::vector<int> room_;
    std::vector<int> seat_; // -2 not yet placed, -1 no seat
    std::vector<int> toPlace_;
    // likeEarlier_ holds -1 where a table has no earlier twin. used_ counts the guests the search
    // has placed at each table, so 0 means still empty.
    std::vector<int> likeEarlier_, used_;
    // How many guests may still be left without a seat on the current branch.
    int pool_ = 0;
    int best_ = 0;
};

const char *reasonName(WishReason reason)
{
    // With no default case, compilers can warn when a new reason is added without a name here.
    switch (reason) {
    case WishReason::Contradiction:
        return "contradiction";
    case WishReason::FixedApart:
        return "fixed apart";
    case WishReason::FixedTogether:
        return "fixed together";
    case WishReason::KeptTable:
        return "kept table";
    case WishReason::LargerThanAnyTable:
        return "larger than any table";
    case WishReason::TooFewSeats:
        return "too few seats";
    case WishReason::NoRoom:
        return "no room";
    }
    return "?";
}

// "party 0: larger than any table (3) at 0 1"
QString describe(const BrokenWish &wish)
{
    QString text = QStringLiteral("%1 %2: %3")
                       .arg(wish.kind == BrokenWish::Kind::Party ? "party" : "apart")
                       .arg(wish.wish)
                       .arg(reasonName(wish.reason));
    // A negative number means there is nothing to add, so the brackets are left out, as in "party
    // 0: fixed apart at 0 1".
    if (wish.other >= 0)
        text += QStringLiteral(" (%1)").arg(wish.other);
    text += QStringLiteral(" at");
    // Written in the order the outcome lists them, so the expected texts depend on that order too.
    for (int t : wish.tables)
        text += QStringLiteral(" %1").arg(t);
    return text;
}

// Tables "3,3k" (seats, k: kept as it is); held guests "0:1" (guest:table);
// parties "0 1 2;3 4"; apart pairs "0-1;2-3".
SeatingProblem problemFrom(int guests, const QString &tables, const QString &held, const QString &parties,
                           const QString &apart)
{
    SeatingProblem problem;
    problem.guestCount = guests;
    // "3,3k" gives an open table of 3 seats numbered 1 and a kept one of 3 numbered 2. Held guests
    // and results use the index from 0, not this number.
    for (const QString &t : tables.split(u',', Qt::SkipEmptyParts))
        problem.tables.push_back({QString(t).remove(u'k').toInt(), !t.endsWith(u'k'), int(problem.tables.size()) + 1});
    // -1 leaves a guest free; the entries written next hold some of them at a table.
    problem.fixedTable.assign(size_t(guests), -1);
    // Guest numbers here must be below guests, as they index the list directly. In "0:1", guest 0
    // is held at table 1.
    for (const QString &h : held.split(u',', Qt::SkipEmptyParts))
        problem.fixedTable[size_t(h.section(u':', 0, 0).toInt())] = h.section(u':', 1, 1).toInt();
    // Members are passed on unfiltered, so a row can hand the optimiser repeats and numbers that
    // are no guest.
    for (const QString &p : parties.split(u';', Qt::SkipEmptyParts)) {
        std::vector<int> members;
        for (const QString &g : p.split(u' ', Qt::SkipEmptyParts))
            members.push_back(g.toInt());
        problem.parties.push_back(members);
    }
    for (const QString &a : apart.split(u';', Qt::SkipEmptyParts))
        problem.apart.push_back({a.section(u'-', 0, 0).toInt(), a.section(u'-', 1, 1).toInt()});
    return problem;
}

} // namespace

// Has no members or set-up of its own; the tests that take rows of text build their problem with
// problemFrom, the others with the shared dinner makers.
class TestSeatingOptimiser : public QObject {
    Q_OBJECT
private slots:
    void smallDinnersMatchExhaustiveSearch();
    void hardRules_data();
    void hardRules();
    void reasons_data();
    void reasons();
    void sameProblemSameSeating();
    void largeDinnerNoWorseThanFirstFit_data();
    void largeDinnerNoWorseThanFirstFit();
    void largeDinnerWithPerfectSeating_data();
    void largeDinnerWithPerfectSeating();
    void progressAndCancel();
};

void TestSeatingOptimiser::smallDinnersMatchExhaustiveSearch()
{
    int withBrokenWishes = 0;
    // The seed fixes the dinner, so the number in a failure message is enough to run the same case
    // again.
    for (std::uint64_t seed = 1; seed <= 400; ++seed) {
        const SeatingProblem problem = smallDinner(seed);
        const SeatingOutcome outcome = optimiseSeating(problem);
        const QByteArray where = "seed " + QByteArray::number(quint64(seed));
        QVERIFY2(hardRuleBroken(problem, outcome).isEmpty(),
                 qPrintable(hardRuleBroken(problem, outcome) + QLatin1String(", ") + QLatin1String(where)));
        const int broken = wishesBroken(problem, outcome.tableOf);
        // The score, the list of broken wishes and the test's own count must agree, or the
        // comparison with the minimum would prove little.
        QVERIFY2(outcome.score.wishesBroken == broken && int(outcome.broken.size()) == broken, where);
        // Equality is demanded, not just closeness: on dinners this small the optimiser has to
        // reach the true minimum.
        QVERIFY2(broken == Exhaustive(problem).fewest(), where);
        // Adds one for each dinner where even the best seating breaks a wish.
        withBrokenWishes += broken > 0;
    }
    // The cases are hard enough to matter: many of them cannot honour every wish.
    QVERIFY(withBrokenWishes >= 40);
}

void TestSeatingOptimiser::hardRules_data()
{
    QTest::addColumn<int>("guests");
    QTest::addColumn<QString>("tables");
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("parties");
    // Only newly placed guests are counted; tables that receive nobody are left out of the text.
    QTest::addColumn<QString>("seating");

    // Each 80 counts as 50, so 100 of the 120 guests are seated and 20 are not.
    QTest::newRow("more than 50 seats hold 50") << 120 << "80,80"
                                                << ""
                                                << ""
                                                << "50 at 0, 50 at 1, 20 without";
    QTest::newRow("a kept table takes nobody") << 5 << "10k,3"
                                               << ""
                                               << ""
                                               << "3 at 1, 2 without";
    // Three guests held at a table of two leave it no free seats, so the other two go to table 1.
    QTest::newRow("a table fuller than its seats takes nobody") << 5 << "2,3"
                                                                << "0:0,1:0,2:0"
                                                                << ""
                                                                << "2 at 1";
    // There are ten seats, so all seven must be seated although no table holds the whole party.
    // The expected split fills the larger table with six and leaves one at the other.
    QTest::newRow("a party does not push a table over") << 7 << "4,6"
                                                        << ""
                                                        << "0 1 2 3 4 5 6"
                                                        << "1 at 0, 6 at 1";
    // A table with no seats and a kept one give no free seats in all, so the party goes without as
    // a whole.
    QTest::newRow("no seats at all") << 3 << "0,5k"
                                     << ""
                                     << "0 1"
                                     << "3 without";
    QTest::newRow("no tables") << 2 << ""
                               << ""
                               << "0 1"
                               << "2 without";
}

void TestSeatingOptimiser::hardRules()
{
    QFETCH(int, guests);
    QFETCH(QString, tables);
    QFETCH(QString, held);
    QFETCH(QString, parties);
    QFETCH(QString, seating);
    const SeatingProblem problem = problemFrom(guests, tables, held, parties, {});
    const SeatingOutcome outcome = optimiseSeating(problem);
    QCOMPARE(hardRuleBroken(problem, outcome), QString());

    // The guests placed (not the held ones) per table, then those without a seat.
    std::vector<int> count(problem.tables.size(), 0);
    int without = 0;
    for (int g = 0; g < guests; ++g) {
        int t;
        // Held guests are skipped, so a table that has nothing but held guests does not appear in
        // the text.
        if (fixedAt(problem, g, t))
            continue;
        if (outcome.tableOf[size_t(g)] < 0)
            ++without;
        else
            ++count[size_t(outcome.tableOf[size_t(g)])];
    }
    QStringList parts;
    for (size_t t = 0; t < count.size(); ++t)
        if (count[t] > 0)
            parts << QStringLiteral("%1 at %2").arg(count[t]).arg(t);
    if (without > 0)
        parts << QStringLiteral("%1 without").arg(without);
    QCOMPARE(parts.join(QLatin1String(", ")), seating);
}

void TestSeatingOptimiser::reasons_data()
{
    QTest::addColumn<int>("guests");
    QTest::addColumn<QString>("tables");
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("parties");
    QTest::addColumn<QString>("apart");
    // The wishes broken ("; " between them), " / without " and the guests
    // without a seat; "|" between outcomes that are equally good.
    QTest::addColumn<QString>("expected");

    // Each party fills a table exactly, which also keeps guests 0 and 3 apart.
    QTest::newRow("every wish met") << 6 << "3,3"
                                    << ""
                                    << "0 1 2;3 4 5"
                                    << "0-3"
                                    << " / without ";
    QTest::newRow("party larger than any table") << 4 << "3,3"
                                                 << ""
                                                 << "0 1 2 3"
                                                 << ""
                                                 << "party 0: larger than any table (3) at 0 1 / without ";
    // Guest 0 ties the party to table 0, so the limit reported is that table's 2 seats and not the
    // 10 next to it.
    QTest::newRow("party larger than the free seats where it must go")
        << 3 << "2,10"
        << "0:0"
        << "0 1 2"
        << ""
        << "party 0: larger than any table (2) at 0 1 / without ";
    // Six guests for five seats: one goes without, and whichever it is, one party is broken. All
    // six outcomes are equally good, so each is listed.
    QTest::newRow("too few seats for a party")
        << 6 << "5"
        << ""
        << "0 1;2 3;4 5"
        << ""
        << "party 0: too few seats at 0 / without 0|party 0: too few seats at 0 / without 1|"
           "party 1: too few seats at 0 / without 2|party 1: too few seats at 0 / without 3|"
           "party 2: too few seats at 0 / without 4|party 2: too few seats at 0 / without 5";
    QTest::newRow("a guest without wishes goes without first") << 3 << "2"
                                                               << ""
                                                               << ""
                                                               << ""
                                                               << " / without 2";
    // Leaving out guests 0 and 1 gives the three seats to the other party. Both stay whole, so
    // nothing is broken, whereas leaving out any other two would split a party.
    QTest::newRow("a whole party goes without rather than split") << 5 << "3"
                                                                  << ""
                                                                  << "0 1;2 3 4"
                                                                  << ""
                                                                  << " / without 0 1";
    // One of the two wishes must give way: the party is split over both tables, or the pair sits
    // together at either one. Each reason carries the number of the wish it clashes with.
    QTest::newRow("party holding an apart pair")
        << 3 << "3,3"
        << ""
        << "0 1 2"
        << "0-1"
        << "party 0: contradiction (0) at 0 1 / without |apart 0: contradiction (0) at 0 / without |"
           "apart 0: contradiction (0) at 1 / without ";
    // Guest 2 may join either table, and the party is still found at 0 and 1.
    QTest::newRow("party held at two tables") << 3 << "5,5"
                                              << "0:0,1:1"
                                              << "0 1 2"
                                              << ""
                                              << "party 0: fixed apart at 0 1 / without ";
    QTest::newRow("apart pair held at one table") << 2 << "5,5"
                                                  << "0:0,1:0"
                                                  << ""
                                                  << "0-1"
                                                  << "apart 0: fixed together at 0 / without ";
    // Guest 0 sits at a table that takes nobody new, so guest 1 has to sit elsewhere although
    // there are seats enough.
    QTest::newRow("party member at a kept table") << 2 << "5k,5"
                                                  << "0:0"
                                                  << "0 1"
                                                  << ""
                                                  << "party 0: kept table at 0 1 / without ";
    // Both guests must be seated while seats are free, so leaving one out to keep them apart is
    // not allowed.
    QTest::newRow("apart pair with a single table") << 2 << "5"
                                                    << ""
                                                    << ""
                                                    << "0-1"
                                                    << "apart 0: no room at 0 / without ";
    // Each table of three takes one pair whole and one guest more, so the third pair is split. It
    // can be any of the three.
    QTest::newRow("parties that cannot all fit together")
        << 6 << "3,3"
        << ""
        << "0 1;2 3;4 5"
        << ""
        << "party 0: no room at 0 1 / without |party 1: no room at 0 1 / without |party 2: no room at 0 1 / without ";
    // With three guests, the first party keeps only guest 0, and the other two come down to a
    // single guest. No party can then be split, and nothing is reported.
    QTest::newRow("unusable wishes are ignored") << 3 << "3"
                                                 << ""
                                                 << "0 9 -1;2;1 1"
                                                 << "0-0;1-7;-3-2"
                                                 << " / without ";
}

void TestSeatingOptimiser::reasons()
{
    QFETCH(int, guests);
    QFETCH(QString, tables);
    QFETCH(QString, held);
    QFETCH(QString, parties);
    QFETCH(QString, apart);
    QFETCH(QString, expected);
    const SeatingProblem problem = problemFrom(guests, tables, held, parties, apart);
    const SeatingOutcome outcome = optimiseSeating(problem);
    QCOMPARE(hardRuleBroken(problem, outcome), QString());
    QCOMPARE(outcome.score.wishesBroken, int(outcome.broken.size()));

    QStringList described, without;
    for (const BrokenWish &wish : outcome.broken)
        described << describe(wish);
    for (int g : outcome.unseated)
        without << QString::number(g);
    // " / without " is added even when everybody has a seat, which is why such expected texts end
    // in a space.
    const QString got = described.join(QLatin1String("; ")) + QLatin1String(" / without ") + without.join(u' ');
    // Compares whole outcomes between the bars, not parts of them, so an extra broken wish or
    // unseated guest does not slip through.
    QVERIFY2(expected.split(u'|').contains(got), qPrintable(QStringLiteral("got \"%1\"").arg(got)));
}

void TestSeatingOptimiser::sameProblemSameSeating()
{
    // A dinner of another kind than the small ones below, so that repeatability is checked on
    // both.
    const SeatingProblem large = randomDinner(7);
    const SeatingOutcome first = optimiseSeating(large);
    const SeatingOutcome again = optimiseSeating(large);
    // The seating, the score and the reasons are compared one by one, since equal scores alone
    // could hide two different seatings.
    QVERIFY(first.tableOf == again.tableOf);
    QCOMPARE(first.score, again.score);
    QVERIFY(first.broken == again.broken);
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        const SeatingProblem small = smallDinner(seed);
        QVERIFY(optimiseSeating(small).tableOf == optimiseSeating(small).tableOf);
    }
}

// 99 tables of 50: every seat is needed.
void TestSeatingOptimiser::largeDinnerNoWorseThanFirstFit_data()
{
    QTest::addColumn<int>("parties");
    QTest::addColumn<int>("pairs");
    QTest::newRow("1,500 parties, 500 apart pairs") << 1500 << 500;
    QTest::newRow("every guest in a party, 1,500 apart pairs") << 2200 << 1500;
}

void TestSeatingOptimiser::largeDinnerNoWorseThanFirstFit()
{
    QFETCH(int, parties);
    QFETCH(int, pairs);
    // The same seed for both rows, which differ in the number of parties and apart pairs asked
    // for.
    const SeatingProblem problem = randomDinner(3, 99, 50, parties, pairs);
    // 99 x 50 = 4950, so no seat is spare and each guest must be placed.
    QCOMPARE(problem.guestCount, 4950);
    QCOMPARE(int(problem.apart.size()), pairs);
    const SeatingOutcome outcome = optimiseSeating(problem);
    const SeatingOutcome firstFit = firstFitSeating(problem);
    QCOMPARE(hardRuleBroken(problem, outcome), QString());
    // The first-fit has to keep the hard rules too, or its count would be no fair measure.
    QCOMPARE(hardRuleBroken(problem, firstFit), QString());
    const int broken = wishesBroken(problem, outcome.tableOf);
    const int firstFitBroken = wishesBroken(problem, firstFit.tableOf);
    // Logged on passing runs too, so a change in quality shows even while the limit below still
    // holds.
    qInfo("%d parties, %d apart pairs: %d wishes broken, first-fit %d", int(problem.parties.size()), pairs, broken,
          firstFitBroken);
    QCOMPARE(outcome.score.wishesBroken, broken);
    QVERIFY(broken <= firstFitBroken);
}

void TestSeatingOptimiser::largeDinnerWithPerfectSeating_data()
{
    QTest::addColumn<int>("parties");
    QTest::addColumn<int>("pairs");
    QTest::newRow("1,500 parties, 500 apart pairs") << 1500 << 500;
    QTest::newRow("2,200 parties, 1,500 apart pairs") << 2200 << 1500;
}

void TestSeatingOptimiser::largeDinnerWithPerfectSeating()
{
    QFETCH(int, parties);
    QFETCH(int, pairs);
    const KnownDinner dinner = perfectDinner(5, 99, 50, parties, pairs);
    const SeatingProblem &problem = dinner.problem;
    QCOMPARE(problem.guestCount, 4950);
    QCOMPARE(int(problem.parties.size()), parties);
    QCOMPARE(int(problem.apart.size()), pairs);
    // Checks the made-up solution with the test's own count first; the limits below rest on a
    // seating that breaks nothing.
    QCOMPARE(wishesBroken(problem, dinner.solution), 0);

    const SeatingOutcome outcome = optimiseSeating(problem);
    const SeatingOutcome firstFit = firstFitSeating(problem);
    QCOMPARE(hardRuleBroken(problem, outcome), QString());
    const int broken = wishesBroken(problem, outcome.tableOf);
    const int firstFitBroken = wishesBroken(problem, firstFit.tableOf);
    qInfo("a seating breaking nothing exists: %d of %d wishes broken, first-fit %d", broken, parties + pairs,
          firstFitBroken);
    // At most one wish in a hundred: 20 of the 2,000 in the first row, 37 of the 3,700 in the
    // second.
    QVERIFY(broken * 100 <= parties + pairs);
    QVERIFY(broken <= firstFitBroken);
}

void TestSeatingOptimiser::progressAndCancel()
{
    SeatingProblem problem = randomDinner(11, 20, 10, 60, 30);
    // A party holding an apart pair: no seating is perfect, so the search runs to its end.
    problem.apart.push_back({problem.parties[0][0], problem.parties[0][1]});
    // Collects what the callback is told, in order, so that the run can be checked once it is
    // over.
    std::vector<double> seen;
    SeatingOptions options;
    // Returning true lets the search go on.
    options.progress = [&](double done) {
        seen.push_back(done);
        return true;
    };
    const SeatingOutcome whole = optimiseSeating(problem, options);
    QVERIFY(!whole.cancelled);
    QVERIFY(seen.size() >= 2);
    QVERIFY(std::is_sorted(seen.begin(), seen.end()));
    // Exactly 1.0 is expected as the last report, with no tolerance, so the end has to be reported
    // as such and not as a rounded sum.
    QCOMPARE(seen.back(), 1.0);

    int calls = 0;
    // Answers true twice and false on the third call. The new callback replaces the first, so seen
    // is no longer touched.
    options.progress = [&](double) { return ++calls < 3; };
    const SeatingOutcome stopped = optimiseSeating(problem, options);
    QVERIFY(stopped.cancelled);
    // A stopped run hands back no seating at all, so callers must look at cancelled before they
    // index tableOf.
    QVERIFY(stopped.tableOf.empty());
    // Still three afterwards: once told to stop, the optimiser must not call again.
    QCOMPARE(calls, 3);
}

// These tests need no event loop or application object, so none is made.
QTEST_APPLESS_MAIN(TestSeatingOptimiser)
#include "test_seatingoptimiser.moc"
