// The seating dialog with the seating wishes: Re-seat Everyone shows who moves
// and each wish it cannot meet before anything changes, Apply is one undo step,
// Cancel and a stopped search change nothing.
#include "model/EditHistory.h"
#include "model/GuestList.h"
#include "model/Lines.h"
#include "plan/TablePlan.h"
#include "support/ModalAnswer.h"
#include "ui/seating/WSEAT.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace corv;
using corv::test::whenModal;

namespace {

// A string_view need not end in a zero byte, so its length is passed along.
QString q(std::string_view s)
{
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

// The list comes first because history and plan both hold on to it from construction and must be
// gone before it is.
struct Dinner {
    GuestList list;
    EditHistory history{list};
    TablePlan plan{list};

    // Copies every guest line in order, giving a snapshot that shows any change to a name, a meal
    // or a table.
    QStringList lines() const
    {
        QStringList out;
        for (std::string_view line : list.guests())
            out << q(line);
        return out;
    }
    // The final true marks the table as kept, so its guests stay and nobody may join them.
    void keep(int table, int seats) { QVERIFY(plan.setTableProperties(table, {"", TableShape::Round, seats, true})); }
};

} // namespace

class TestWishDialog : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each test and each data row. It waits until no top-level window is
    // left, so a dialog from one run cannot be mistaken for the next one's.
    void cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }
    void reseatEveryoneShowsThePlanFirst_data();
    void reseatEveryoneShowsThePlanFirst();
    void aLongSearchShowsProgressAndCanStop();
};

void TestWishDialog::reseatEveryoneShowsThePlanFirst_data()
{
    QTest::addColumn<bool>("apply");
    QTest::newRow("Apply") << true;
    QTest::newRow("Cancel") << false;
}

void TestWishDialog::reseatEveryoneShowsThePlanFirst()
{
    QFETCH(bool, apply);
    Dinner d;
    // Ann Lee starts at table 1, Bob Lee and Cy Moss at table 2, and Dan Pike at table 3.
    d.list.addGuest("Ann Lee", -1, 1);
    d.list.addGuest("Bob Lee", -1, 2);
    d.list.addGuest("Cy Moss", -1, 2);
    d.list.addGuest("Dan Pike", -1, 3);
    d.keep(3, 10);
    PlanWishes wishes;
    wishes.parties = {{"Ann Lee", "Bob Lee"}, {"Cy Moss", "Dan Pike"}};
    QVERIFY(d.plan.setWishes(wishes, "Keep Together"));
    // Drops the steps made by the setup, so any step found later must come from the dialog.
    d.history.clear();
    const QStringList before = d.lines();

    WSEAT dialog(d.list, {}, nullptr, &d.plan, SeatingMode::Everyone);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Re-seat Everyone"));
    // Armed before exec(), which blocks until the click at the end of this handler closes the
    // dialog.
    whenModal<WSEAT>([&](WSEAT *w) {
        // Cy Moss joins Dan Pike at the kept table 3, which nobody may join: that wish
        // cannot be met. Ann Lee and Bob Lee share a table, the emptier one.
        const QString plan = w->findChild<QPlainTextEdit *>("sPlan")->toPlainText();
        const QStringList lines = plan.split(u'\n');
        QCOMPARE(lines.size(), 4);
        // Either of the two may do the moving, since both results seat them together with one
        // move.
        QVERIFY2(lines[0] == QStringLiteral("Table  1  Bob Lee  (from table 2)") ||
                     lines[0] == QStringLiteral("Table  2  Ann Lee  (from table 1)"),
                 qPrintable(plan));
        QCOMPARE(lines[1], QString());
        QCOMPARE(lines[2], QStringLiteral("Wishes not met:"));
        QCOMPARE(lines[3], QStringLiteral("Not together at tables 2, 3: Cy Moss, Dan Pike "
                                          "(one of them sits at a table kept as it is)"));
        QCOMPARE(w->findChild<QLabel *>("sSummary")->text(),
                 QStringLiteral("1 guest goes to 1 table. 1 wish cannot be met."));
        // While the plan is on show, the list itself must still be untouched.
        QCOMPARE(d.lines(), before);
        QTest::mouseClick(w->findChild<QPushButton *>(apply ? "sApply" : "sCancel"), Qt::LeftButton);
    });
    QCOMPARE(dialog.exec() == QDialog::Accepted, apply);
    if (!apply) {
        QCOMPARE(d.lines(), before);
        QVERIFY(!d.history.canUndo());
        return;
    }
    const int ann = d.list.findGuest("Ann Lee"), bob = d.list.findGuest("Bob Lee");
    QCOMPARE(guestTable(d.list.guests()[size_t(ann)]), guestTable(d.list.guests()[size_t(bob)]));
    QCOMPARE(q(d.history.undoName()), QStringLiteral("Re-seat 1 Guest"));
    // One undo has to bring back every line, so the whole seating was recorded as a single step.
    d.history.undo();
    QCOMPARE(d.lines(), before);
    // The wishes were set before the history was cleared, so undoing the seating must leave both
    // parties in place.
    QCOMPARE(int(d.plan.wishes().parties.size()), 2);
}

void TestWishDialog::aLongSearchShowsProgressAndCanStop()
{
    Dinner d;
    PlanWishes wishes;
    // Makes 1650 parties of three, with the first two of each also wished apart: Guest10000 and
    // Guest10001 share a party and an apart pair. One of the two wishes must fail in every party.
    for (int i = 0; i < 4950; ++i) {
        const std::string name = "Guest" + std::to_string(10000 + i) + " Name";
        d.list.addGuest(name, -1, 0);
        if (i % 3 == 0)
            wishes.parties.emplace_back();
        wishes.parties.back().push_back(name);
        // Apart pairs inside parties: no seating is perfect, so the search runs on.
        if (i % 3 == 1)
            wishes.apart.push_back({wishes.parties.back()[0], name});
    }
    QVERIFY(d.plan.setWishes(wishes, "Keep Together"));
    d.history.clear();
    const QStringList before = d.lines();

    WSEAT dialog(d.list, {}, nullptr, &d.plan, SeatingMode::Everyone);
    // The search made on opening ran to its end, so Apply starts enabled and its later state comes
    // from the stopped search.
    QVERIFY(dialog.findChild<QPushButton *>("sApply")->isEnabled());
    // From now on the progress shows at once, whatever the machine's speed.
    dialog.setQuietTime(0);
    bool stopped = false;
    whenModal<QProgressDialog>([&](QProgressDialog *progress) {
        QCOMPARE(progress->labelText(), QStringLiteral("Finding the best seating\u2026"));
        stopped = true;
        progress->cancel();
    });
    // Changing the seats starts a new search inside this call, so the handler must be armed
    // already, and stopped can be checked straight afterwards.
    dialog.findChild<QSpinBox *>("sSeats")->setValue(8);
    QVERIFY(stopped);
    QCOMPARE(dialog.findChild<QLabel *>("sSummary")->text(),
             QStringLiteral("The seating was stopped before it was done; nothing will change."));
    // A stopped search leaves nothing to apply, not even the plan found before it.
    QVERIFY(!dialog.findChild<QPushButton *>("sApply")->isEnabled());
    QCOMPARE(d.lines(), before);
}

QTEST_MAIN(TestWishDialog)
#include "test_wishdialog.moc"
