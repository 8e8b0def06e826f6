/*
 * Recounts from the guest, meal and reserve lines what the state also keeps as totals and table
 * records, and compares the two. A failed QCOMPARE or QVERIFY returns from the function, so the
 * first mismatch hides later ones.
 */
#include "support/Invariants.h"

#include "model/Lines.h"

#include <QTest>

#include <cstdlib>

namespace corv::test {

void checkInvariants(const ListState &s)
{
    QCOMPARE(s.guestCount, int(s.guests.size()));
    int withMeal = 0, withoutMeal = 0, withoutTable = 0, tables = 0, seated = 0;
    for (const std::string &g : s.guests.toVector()) {
        // Checked before the fields are cut out, since substr throws when its start lies past the
        // end.
        QCOMPARE(g.size(), size_t(58));
        (isBlank(g.substr(33, 20)) ? withoutMeal : withMeal)++;
        const int t = std::atoi(g.substr(56, 2).c_str());
        QVERIFY2(t >= 0 && t <= 99, g.c_str());
        withoutTable += t == 0 ? 1 : 0;
    }
    QCOMPARE(s.guestsWithMeal, withMeal);
    QCOMPARE(s.guestsWithoutMeal, withoutMeal);
    QCOMPARE(s.guestsWithoutTable, withoutTable);
    for (const std::string &m : s.meals.toVector()) {
        int n = 0;
        // Whole padded fields are compared, so names differing only in case count as separate
        // meals.
        for (const std::string &g : s.guests.toVector())
            n += g.substr(33, 20) == m.substr(0, 20) ? 1 : 0;
        QCOMPARE(std::atoi(m.substr(21, 4).c_str()), n);
    }
    for (int t = 1; t <= 99; ++t) {
        std::vector<int> expected;
        for (size_t p = 0; p < s.guests.size(); ++p) {
            if (std::atoi(std::string(s.guests[p].substr(56, 2)).c_str()) == t)
                expected.push_back(int(p));
        }
        // Element 0 holds the number of guests, and the elements after it their positions in list
        // order.
        const TableRecord &rec = s.table(t);
        QCOMPARE(int(rec[0]), int(expected.size()));
        for (size_t j = 0; j < expected.size(); ++j)
            QCOMPARE(int(rec[j + 1]), expected[j]);
        tables += expected.empty() ? 0 : 1;
        seated += int(expected.size());
    }
    QCOMPARE(s.tablesInUse, tables);
    QCOMPARE(s.guestCount, seated + s.guestsWithoutTable);
    for (const auto *list : {&s.guests, &s.reserves, &s.meals}) {
        // Equal neighbours are allowed; lists of fewer than two lines pass untested.
        for (size_t i = 1; i < list->size(); ++i)
            QVERIFY(compareLines((*list)[i - 1], (*list)[i]) <= 0);
    }
    QVERIFY(derivedDataConsistent(s));
}

} // namespace corv::test
