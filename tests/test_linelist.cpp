#include "model/LineList.h"
#include "model/Lines.h"
#include "model/ListState.h"

#include <QTest>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <random>
#include <string>
#include <vector>

using namespace corv;

class TestLineList : public QObject {
    Q_OBJECT
private slots:
    void editsMatchAVector_data();
    void editsMatchAVector();
    void appendRefusesALineTooLong();
    void iteratorsWorkWithAlgorithms();
};

void TestLineList::editsMatchAVector_data()
{
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<int>("size"); // lines the edits hover around
    QTest::newRow("short") << 1u << 8;
    QTest::newRow("long") << 2u << 600;
}

// Every edit, with erased lines' storage reused by later ones, leaves exactly
// the lines a std::vector<std::string> given the same edits holds.
void TestLineList::editsMatchAVector()
{
    QFETCH(unsigned, seed);
    QFETCH(int, size);
    std::mt19937 rng(seed);
    auto pick = [&](size_t n) { return n ? size_t(rng() % n) : 0; };
    int made = 0;
    auto line = [&] { return "line " + std::to_string(made++) + std::string(pick(60), 'x'); };
    LineList list;
    std::vector<std::string> plain;
    // Room for the first lines given at once, as a file's lines are read.
    list.reserve(size_t(size), size_t(size) * 40);
    for (int step = 0; step < 20000; ++step) {
        const bool grow = int(plain.size()) < size;
        const size_t op = pick(12);
        if (op < 4 && (grow || op < 2)) {
            const size_t at = pick(plain.size() + 1);
            const std::string l = line();
            if (at == plain.size() && pick(2)) {
                // Made in place at the end, into an erased line's room when there is one.
                std::memcpy(list.append(l.size()), l.data(), l.size());
            } else {
                list.insert(at, l);
            }
            plain.insert(plain.begin() + long(at), l);
        } else if (op < 7 && !plain.empty()) {
            const size_t at = pick(plain.size());
            list.erase(at);
            plain.erase(plain.begin() + long(at));
        } else if (op == 7 && !plain.empty()) {
            const size_t at = pick(plain.size());
            list.set(at, line());
            plain[at] = list[at];
        } else if (op == 8 && !plain.empty()) {
            const size_t from = pick(plain.size());
            const size_t to = from + pick(std::min<size_t>(plain.size() - from, 5) + 1);
            list.erase(list.begin() + long(from), list.begin() + long(to));
            plain.erase(plain.begin() + long(from), plain.begin() + long(to));
        } else if (op == 9) {
            // A new order: sorted by text, as the lists are kept.
            sortLines(list);
            std::stable_sort(plain.begin(), plain.end(),
                             [](const std::string &a, const std::string &b) { return compareLines(a, b) < 0; });
        } else if (op == 10) {
            const LineList copy = list;
            list = copy;
            list.push_back(line());
            plain.emplace_back(list.back());
        } else if (op == 11 && !plain.empty() && pick(2)) {
            // Written from another line of the list itself, or in part.
            const size_t at = pick(plain.size()), from = pick(plain.size());
            if (pick(2)) {
                list.set(at, list[from]);
                plain[at] = plain[from];
            } else if (plain[at].size() >= 3) {
                const size_t where = pick(plain[at].size() - 2);
                list.overwrite(at, where, "#!#");
                plain[at].replace(where, 3, "#!#");
            }
        } else if (op == 11 && pick(50) == 0) {
            const size_t n = pick(plain.size() + 3);
            list.resize(n);
            plain.resize(n);
        }
        if (!(list == plain) || list.size() != plain.size() || list.empty() != plain.empty())
            QFAIL(qPrintable(
                QString("step %1: %2 lines held, %3 expected").arg(step).arg(list.size()).arg(plain.size())));
    }
    QCOMPARE(list.toVector(), plain);
}

// A line made in place that is longer than a line may be is not added.
void TestLineList::appendRefusesALineTooLong()
{
    LineList list{"Adams"};
    QVERIFY(list.append(LineList::kMaxLine + 1) == nullptr);
    QCOMPARE(list.size(), size_t(1));
    std::memcpy(list.append(5), "Brown", 5);
    QVERIFY(list.append(0) == nullptr);
    QCOMPARE(list.toVector(), (std::vector<std::string>{"Adams", "Brown", ""}));
}

// The lists are searched and walked with the standard algorithms.
void TestLineList::iteratorsWorkWithAlgorithms()
{
    LineList list{"Adams", "Brown", "Clark", "Davis"};
    const auto at = std::lower_bound(list.begin(), list.end(), std::string("Carr"));
    QCOMPARE(at - list.begin(), 2);
    QCOMPARE(*at, std::string("Clark"));
    QCOMPARE(at->size(), size_t(5));
    list.erase(list.begin() + 1);
    QCOMPARE(list.toVector(), (std::vector<std::string>{"Adams", "Clark", "Davis"}));
    std::vector<std::string> walked;
    for (std::string_view l : list)
        walked.emplace_back(l);
    QCOMPARE(walked, list.toVector());
    QVERIFY(list.end() - list.begin() == 3);
    QVERIFY(list.begin() < list.end());
    list.clear();
    QVERIFY(list.empty());
    QVERIFY(list.begin() == list.end());
}

QTEST_APPLESS_MAIN(TestLineList)
#include "test_linelist.moc"
