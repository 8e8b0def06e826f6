// The seating wishes in the guest list's context menu: the guest's party and
// apart pairs listed, Keep Together With and Keep Apart From picked in a dialog,
// Leave the Party and Sit With Again; each one undo step.
#include "model/EditHistory.h"
#include "model/GuestList.h"
#include "plan/TablePlan.h"
#include "support/ModalAnswer.h"
#include "ui/seating/WPICK.h"
#include "ui/seating/WishMenu.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace corv;
using corv::test::whenModal;

namespace {

// The names in these tests are plain ASCII, so reading them as Latin-1 loses nothing.
QString q(std::string_view s)
{
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

// The history, the plan and the menu are built on the list, so list has to stay the first member:
// members are constructed in this order and destroyed in reverse.
struct Desk {
    GuestList list;
    EditHistory history{list};
    TablePlan plan{list};
    QWidget parent;
    WishMenu menu{list, plan, &parent};

    Desk()
    {
        for (const char *name : {"Ann Lee", "Bob Lee", "Cy Moss", "Di Moss", "Ed Nye"})
            list.addGuest(name, -1, 0);
        // Adding the guests must not count as undo steps; the check that nothing is left to undo
        // after the test's own steps depends on it.
        history.clear();
    }
    // The menu's wish items for the guest: "text" (disabled in brackets), submenus after ">".
    QStringList items(const char *guest)
    {
        QMenu m;
        // The menu starts empty, so whatever is listed afterwards came from extend().
        menu.extend(m, list.findGuest(guest));
        QStringList out;
        for (QAction *a : m.actions()) {
            if (a->isSeparator())
                continue;
            // "[Party: Bob Lee, Ed Nye]" is therefore a line that only informs, while "&Sit With
            // Again > Cy Moss" is an item whose submenu has one entry.
            QString text = a->isEnabled() ? a->text() : QStringLiteral("[%1]").arg(a->text());
            if (a->menu())
                for (QAction *sub : a->menu()->actions())
                    text += QStringLiteral(" > ") + sub->text();
            out << text;
        }
        return out;
    }
    void trigger(const char *guest, const char *action, const QString &sub = {})
    {
        QMenu m;
        menu.extend(m, list.findGuest(guest));
        // findChild sees only actions that belong to the menu or its children. An action merely
        // added to the menu can have another owner, so the loop below also looks through the
        // menu's own list by object name.
        auto *a = m.findChild<QAction *>(QString::fromLatin1(action));
        if (!a)
            for (QAction *each : m.actions())
                if (each->objectName() == QLatin1String(action))
                    a = each;
        // A failed check here leaves trigger() alone, not the test that called it; the return
        // keeps a null action from being used below.
        QVERIFY2(a, action);
        if (sub.isEmpty()) {
            a->trigger();
            return;
        }
        // A text that matches no entry triggers nothing, and the caller notices only when it
        // compares the wishes afterwards.
        for (QAction *s : a->menu()->actions())
            if (s->text() == sub)
                s->trigger();
    }
    // Parties come first and pairs after them, all joined by semicolons, as in "Ann Lee,Bob Lee,Ed
    // Nye;Ann Lee-Cy Moss". No wishes at all give an empty string.
    QString wishes() const
    {
        QStringList out;
        for (const auto &p : plan.wishes().parties) {
            QStringList names;
            for (const auto &n : p)
                names << q(n);
            out << names.join(u',');
        }
        for (const auto &a : plan.wishes().apart)
            out << q(a[0]) + u'-' + q(a[1]);
        return out.join(u';');
    }
};

// Picks the guests the filter texts find, one after the other, and presses OK.
void pick(const QStringList &filters)
{
    // The filters are captured by value, because pick() returns before the dialog opens and its
    // argument is gone by then.
    whenModal<WPICK>([filters](WPICK *d) {
        auto *list = d->findChild<QListWidget *>("pGuests");
        auto *ok = d->findChild<QPushButton *>("pOk");
        // With nothing chosen yet OK must be disabled; it is checked again as enabled once the
        // guests are selected.
        QVERIFY(!ok->isEnabled());
        for (const QString &f : filters) {
            QLineEdit *filter = d->findChild<QLineEdit *>("pFilter");
            filter->clear();
            QTest::keyClicks(filter, f);
            for (int r = 0; r < list->count(); ++r)
                if (!list->item(r)->isHidden()) {
                    // Only the first row still visible is taken, so a filter text should fit just
                    // one guest. Selecting through the item adds to earlier picks where the list
                    // allows several.
                    list->item(r)->setSelected(true);
                    break;
                }
        }
        QVERIFY(ok->isEnabled());
        QTest::mouseClick(ok, Qt::LeftButton);
    });
}

} // namespace

class TestWishMenu : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QTRY_VERIFY(QApplication::activeModalWidget() == nullptr); }
    void wishesMadeAndUndone();
    void pickingShowsTheOtherGuests();
};

void TestWishMenu::wishesMadeAndUndone()
{
    Desk d;
    // A guest without wishes gets just the two items that make them; the party line, Leave the
    // Party and Sit With Again are absent.
    QCOMPARE(d.items("Ann Lee"), (QStringList{"Keep &Together With\u2026", "Keep &Apart From\u2026"}));

    // pick() has to come before trigger(), which does not return until the dialog it opens has
    // been answered.
    pick({"bob"});
    d.trigger("Ann Lee", "mnuKeepTogether");
    QCOMPARE(d.wishes(), QStringLiteral("Ann Lee,Bob Lee"));
    QCOMPARE(q(d.history.undoName()), QStringLiteral("Keep 2 Guests Together"));

    // Another guest joins the party from his own menu.
    pick({"ann"});
    // Ed Nye picks only Ann Lee, yet joins Bob Lee as well, since she is already in a party. He
    // goes to the end of it, and the undo name counts the whole party, 3, not the 2 guests of this
    // step.
    d.trigger("Ed Nye", "mnuKeepTogether");
    QCOMPARE(d.wishes(), QStringLiteral("Ann Lee,Bob Lee,Ed Nye"));
    QCOMPARE(q(d.history.undoName()), QStringLiteral("Keep 3 Guests Together"));

    pick({"cy"});
    d.trigger("Ann Lee", "mnuKeepApart");
    QCOMPARE(d.wishes(), QStringLiteral("Ann Lee,Bob Lee,Ed Nye;Ann Lee-Cy Moss"));
    QCOMPARE(q(d.history.undoName()), QStringLiteral("Keep Ann Lee Apart from Cy Moss"));
    QCOMPARE(d.items("Ann Lee"),
             (QStringList{"[Party: Bob Lee, Ed Nye]", "[Kept apart from Cy Moss]", "Keep &Together With\u2026",
                          "Keep &Apart From\u2026", "&Leave the Party", "&Sit With Again > Cy Moss"}));
    // The pair shows from both sides, but Cy Moss is in no party and so has no party line and no
    // Leave the Party.
    QCOMPARE(d.items("Cy Moss"), (QStringList{"[Kept apart from Ann Lee]", "Keep &Together With\u2026",
                                              "Keep &Apart From\u2026", "&Sit With Again > Ann Lee"}));

    // The pair was made from Ann Lee's menu and is lifted here from Cy Moss's, so the order of its
    // two names must not matter.
    d.trigger("Cy Moss", "mnuSitWithAgain", QStringLiteral("Ann Lee"));
    QCOMPARE(d.wishes(), QStringLiteral("Ann Lee,Bob Lee,Ed Nye"));
    QCOMPARE(q(d.history.undoName()), QStringLiteral("Let Cy Moss Sit with Ann Lee"));
    d.trigger("Bob Lee", "mnuLeaveParty");
    QCOMPARE(d.wishes(), QStringLiteral("Ann Lee,Ed Nye"));
    QCOMPARE(q(d.history.undoName()), QStringLiteral("Take Bob Lee out of the Party"));

    // Two Keep Together, one Keep Apart, one Sit With Again and one Leave make five steps. If one
    // of them took two, something would still be left to undo after the loop.
    for (int i = 0; i < 5; ++i)
        d.history.undo();
    QCOMPARE(d.wishes(), QString());
    QVERIFY(!d.history.canUndo());
}

void TestWishMenu::pickingShowsTheOtherGuests()
{
    Desk d;
    WPICK together(d.list, "Cy Moss", WPICK::Kind::Together);
    auto *list = together.findChild<QListWidget *>("pGuests");
    QStringList shown;
    for (int r = 0; r < list->count(); ++r)
        shown << list->item(r)->text();
    // Cy Moss, for whom the guests are picked, is missing from the list; the others keep the
    // list's order.
    QCOMPARE(shown, (QStringList{"Ann Lee", "Bob Lee", "Di Moss", "Ed Nye"}));
    QCOMPARE(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    QTest::keyClicks(together.findChild<QLineEdit *>("pFilter"), QStringLiteral("LEE"));
    QStringList visible;
    // The filter ignores case and hides rows without removing them, so the row count stays the
    // same and visibility has to be asked of each item.
    for (int r = 0; r < list->count(); ++r)
        if (!list->item(r)->isHidden())
            visible << list->item(r)->text();
    QCOMPARE(visible, (QStringList{"Ann Lee", "Bob Lee"}));

    WPICK apart(d.list, "Cy Moss", WPICK::Kind::Apart);
    QCOMPARE(apart.findChild<QListWidget *>("pGuests")->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(apart.windowTitle(), QStringLiteral("Keep Apart"));
    // Typed part of a name and Enter: the guest it finds, without the mouse.
    whenModal<WPICK>([](WPICK *w) {
        QTest::keyClicks(w->findChild<QLineEdit *>("pFilter"), QStringLiteral("nye"));
        QTest::keyClick(w->findChild<QLineEdit *>("pFilter"), Qt::Key_Return);
    });
    QCOMPARE(apart.exec(), int(QDialog::Accepted));
    // The dialog is a local object, so the choice can still be read after it has closed.
    QCOMPARE(apart.chosen(), std::vector<std::string>{"Ed Nye"});
}

// These tests make widgets, so they need the application object that QTEST_MAIN sets up.
QTEST_MAIN(TestWishMenu)
#include "test_wishmenu.moc"
