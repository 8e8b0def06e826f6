// Keep Together and Keep Apart in the table plan window: the selected guests,
// on the canvas or in the pool, make one undo step; a selection that cannot
// make the wish gets a message and changes nothing.
#include "model/EditHistory.h"
#include "model/EditState.h"
#include "model/Lines.h"
#include "plan/TablePlan.h"
#include "support/ScriptedMessages.h"
#include "ui/main/WFORM.h"
#include "ui/plan/GuestItem.h"
#include "ui/plan/GuestMoves.h"
#include "ui/plan/PlanScene.h"
#include "ui/plan/PlanView.h"
#include "ui/plan/PoolView.h"
#include "ui/plan/TableItem.h"
#include "ui/plan/WPLAN.h"

#include <QAction>
#include <QTest>

using namespace corv;
using corv::test::ScriptedMessages;

namespace {

// Takes the length from the view, so the text needs no terminating zero. Bytes are read as
// Latin-1, one character to a byte.
QString q(std::string_view s)
{
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

// Selections are made by these strings, so the names go through fitText at kNameWidth before they
// are handed to selectGuests.
std::vector<std::string> names(const QStringList &list)
{
    std::vector<std::string> out;
    for (const QString &n : list)
        out.push_back(fitText(n.toStdString(), kNameWidth));
    return out;
}

// Members are built in declaration order, whatever the initializer list says: history and
// tablePlan take list, and window takes list and edit, so those must stand above them. Destruction
// runs backwards, so the plan window goes before the window, table plan and list it was built
// from.
struct Fixture {
    explicit Fixture(Services &s) : messages(s), window(list, edit, s)
    {
        // Three guests sit at table 2. The next two get table 0, which means unseated, so they are
        // in the pool.
        for (const char *name : {"Ann Lee", "Bob Lee", "Cy Moss"})
            list.addGuest(name, -1, 2);
        for (const char *name : {"Dan Pike", "Eve Pike"})
            list.addGuest(name, -1, 0);
        // Starts the tests from an empty history, so that canUndo() and undoName() tell of the
        // wishes and not of the guests added above.
        history.clear();
        plan = std::make_unique<WPLAN>(window, tablePlan);
        plan->show();
        // The focus tells the pool's selection from the canvas's.
        plan->activateWindow();
        // Kept for the test to check: a failed QVERIFY here would return from the constructor
        // alone, and the test would run on.
        active = QTest::qWaitForWindowActive(plan.get());
    }
    // Flattens the wishes to one string: parties first, names joined by commas, then the pairs
    // kept apart with a hyphen, with semicolons between wishes. One party and one pair give "Ann
    // Lee,Bob Lee;Dan Pike-Eve Pike"; no wishes give an empty string.
    QString wishes() const
    {
        QStringList out;
        for (const auto &p : tablePlan.wishes().parties) {
            QStringList n;
            for (const auto &name : p)
                n << q(name);
            out << n.join(u',');
        }
        for (const auto &a : tablePlan.wishes().apart)
            out << q(a[0]) + u'-' + q(a[1]);
        return out.join(u';');
    }
    // The name must be the object name of an action under the plan window, as the result of
    // findChild is used unchecked.
    void trigger(const char *action) { plan->findChild<QAction *>(QString::fromLatin1(action))->trigger(); }

    ScriptedMessages messages;
    GuestList list;
    EditHistory history{list};
    TablePlan tablePlan{list};
    EditState edit;
    WFORM window;
    std::unique_ptr<WPLAN> plan;
    bool active = false;
};

} // namespace

// Every test builds its own Fixture on the shared services_, so guests, wishes and history don't
// carry over from one to the next.
class TestPlanWishes : public QObject {
    Q_OBJECT
    Services services_;
private slots:
    void selectedGuestsMakeTheWish();
    void wishesDrawnOnThePlan();
    void aSelectionThatCannotMakeIt_data();
    void aSelectionThatCannotMakeIt();
};

// Makes one wish from the canvas and one from the pool, then takes both back with two undos.
void TestPlanWishes::selectedGuestsMakeTheWish()
{
    Fixture f(services_);
    // An inactive window gets no keyboard focus, and then the plan could not tell which selection
    // is meant.
    QVERIFY(f.active);
    f.plan->scene()->selectGuests(names({"Ann Lee", "Bob Lee"}));
    f.plan->canvas()->setFocus();
    f.trigger("mnuPlanKeepTogether");
    QCOMPARE(f.wishes(), QStringLiteral("Ann Lee,Bob Lee"));
    QCOMPARE(q(f.history.undoName()), QStringLiteral("Keep 2 Guests Together"));

    // The pool's guests, when the pool has the focus.
    f.plan->pool()->setFocus();
    // Waits until the focus has really moved. Ann Lee and Bob Lee are still selected on the
    // canvas, so acting too early could take them instead.
    QTRY_VERIFY(f.plan->pool()->hasFocus());
    f.plan->pool()->selectGuests(names({"Dan Pike", "Eve Pike"}));
    f.trigger("mnuPlanKeepApart");
    // The second wish is added to the first and doesn't replace it.
    QCOMPARE(f.wishes(), QStringLiteral("Ann Lee,Bob Lee;Dan Pike-Eve Pike"));
    QCOMPARE(q(f.history.undoName()), QStringLiteral("Keep Dan Pike Apart from Eve Pike"));
    QVERIFY(f.messages.asked().isEmpty());

    // Two undos for two commands: were a wish split into several steps, something would be left
    // over.
    f.history.undo();
    f.history.undo();
    QCOMPARE(f.wishes(), QString());
}

// Sets the wishes directly on the table plan, without the actions, and follows marks and tooltips
// through changes to the list.
void TestPlanWishes::wishesDrawnOnThePlan()
{
    Fixture f(services_);
    f.list.addGuest("Flo Ray", -1, 4);
    PlanWishes wishes;
    wishes.parties = {{"Ann Lee", "Bob Lee"}, {"Cy Moss", "Flo Ray"}};
    wishes.apart = {{"Ann Lee", "Bob Lee"}};
    QVERIFY(f.tablePlan.setWishes(wishes, "Wishes"));
    // Gives the party mark of a guest at a table, 0 for a guest in no party, or -1 if the guest
    // isn't there. Items are looked up anew on every call, so no item pointer is held across a
    // change to the plan.
    auto markOf = [&](int table, const char *name) {
        TableItem *t = f.plan->scene()->table(table);
        for (int i = 0; i < t->guestCount(); ++i)
            if (t->guest(i)->name() == QLatin1String(name))
                return t->guest(i)->partyMark();
        return -1;
    };
    // Marks count the parties from 1 in their order in the wishes, so the second party gets 2 at
    // both of its tables.
    QCOMPARE(markOf(2, "Ann Lee"), 1);
    QCOMPARE(markOf(2, "Bob Lee"), 1);
    QCOMPARE(markOf(2, "Cy Moss"), 2);
    QCOMPARE(markOf(4, "Flo Ray"), 2);
    // Cy Moss and Flo Ray sit at two tables; Ann Lee and Bob Lee share one though kept apart.
    QCOMPARE(f.plan->scene()->table(2)->toolTip(),
             QStringLiteral("Not together: Cy Moss, Flo Ray\nNot apart: Ann Lee and Bob Lee"));
    // A split party is reported at both tables where its members sit, a pair kept apart just at
    // the table they share.
    QCOMPARE(f.plan->scene()->table(4)->toolTip(), QStringLiteral("Not together: Cy Moss, Flo Ray"));

    // Flo Ray leaves the list, and with it his party; back at table 2 he is in none.
    f.list.removeGuest(f.list.findGuest("Flo Ray"));
    QCOMPARE(f.plan->scene()->table(2)->toolTip(), QStringLiteral("Not apart: Ann Lee and Bob Lee"));
    f.list.addGuest("Flo Ray", -1, 2);
    QCOMPARE(f.plan->scene()->table(2)->toolTip(), QStringLiteral("Not apart: Ann Lee and Bob Lee"));
    // Table 4 has lost its one guest, so the scene may have no item for it; either no item or an
    // item without a warning will do.
    QVERIFY(!f.plan->scene()->table(4) || !f.plan->scene()->table(4)->wishWarning());
    // Moved as the plan moves guests: Ann Lee at table 4 splits her party, unseated she
    // breaks nothing, and back at table 2 she sits with Bob Lee again.
    QCOMPARE(moveGuests(f.list, {"Ann Lee"}, 4).moved, 1);
    // Bob Lee stays at table 2, so the party is split, while the wish to keep the two apart is now
    // met and its line is gone.
    QCOMPARE(f.plan->scene()->table(4)->toolTip(), QStringLiteral("Not together: Ann Lee, Bob Lee"));
    QCOMPARE(f.plan->scene()->table(2)->toolTip(), QStringLiteral("Not together: Ann Lee, Bob Lee"));
    QCOMPARE(moveGuests(f.list, {"Ann Lee"}, 0).moved, 1);
    QVERIFY(!f.plan->scene()->table(2)->wishWarning());
    QCOMPARE(moveGuests(f.list, {"Ann Lee"}, 2).moved, 1);
    QCOMPARE(f.plan->scene()->table(2)->toolTip(), QStringLiteral("Not apart: Ann Lee and Bob Lee"));
    // Empty wishes clear both the warning and the mark.
    QVERIFY(f.tablePlan.setWishes({}, "No Wishes"));
    QVERIFY(!f.plan->scene()->table(2)->wishWarning());
    QCOMPARE(markOf(2, "Ann Lee"), 0);
}

// One row falls short of the two guests a party needs, the other goes over the exact two that a
// pair takes.
void TestPlanWishes::aSelectionThatCannotMakeIt_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QString>("message");
    QTest::newRow("one guest together") << "mnuPlanKeepTogether" << QStringList{"Ann Lee"}
                                        << "Select two guests or more to keep together.";
    QTest::newRow("three guests apart") << "mnuPlanKeepApart" << QStringList{"Ann Lee", "Bob Lee", "Cy Moss"}
                                        << "Select the two guests to keep apart.";
}

void TestPlanWishes::aSelectionThatCannotMakeIt()
{
    QFETCH(QString, action);
    QFETCH(QStringList, selected);
    QFETCH(QString, message);
    Fixture f(services_);
    f.plan->scene()->selectGuests(names(selected));
    f.plan->canvas()->setFocus();
    // The temporary byte array lives until the end of this statement, so the pointer stays good
    // throughout the call.
    f.trigger(action.toLatin1().constData());
    // Must come before the [0] below: on a failed count the test returns here and never indexes an
    // empty list.
    QCOMPARE(f.messages.asked().size(), 1);
    QCOMPARE(f.messages.asked()[0].text, message);
    QCOMPARE(f.wishes(), QString());
    QVERIFY(!f.history.canUndo());
}

QTEST_MAIN(TestPlanWishes)
#include "test_planwishes.moc"
