// What a screen reader finds in the main window's lists: a list per box, a
// list item per line, named as the line reads, selected and focused as the
// user sees it; and the same for the matches Find lists.
#include "model/EditState.h"
#include "model/GuestList.h"
#include "platform/Services.h"
#include "ui/main/EntryListView.h"
#include "ui/main/FixedRowView.h"
#include "ui/main/WFIND.h"
#include "ui/main/WFORM.h"

#include <QAccessible>
#include <QLineEdit>
#include <QTest>

using namespace corv;

namespace {

QAccessibleInterface *accessibleList(WFORM &w, const char *name)
{
    return QAccessible::queryAccessibleInterface(w.findChild<EntryListView *>(QString::fromLatin1(name)));
}

QStringList childNames(QAccessibleInterface *list)
{
    QStringList names;
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface *row = list->child(i);
        names << (row && row->role() == QAccessible::ListItem ? row->text(QAccessible::Name) : QStringLiteral("?"));
    }
    return names;
}

// Two meals, three guests (with meal and table, table only, neither), one reserve name.
void fill(GuestList &list)
{
    list.addMeal("Fish", 0);
    list.addMeal("Vegan Lasagne", 0);
    list.addGuest("Ann Smith", 0, 7);
    list.addGuest("Bob", -1, 12);
    list.addGuest("Cy", -1, 0);
    list.addReserve("Dee Dee");
}

} // namespace

class TestListAccessible : public QObject {
    Q_OBJECT
    corv::Services services_;
private slots:
    void listsKeepTheirNames_data();
    void listsKeepTheirNames();
    void rowsFollowInsertsAndRemovals();
    void selectionAndFocusFollowTheView();
    void rowsSitWhereTheyAreDrawn();
    void findListsItsMatches();
};

void TestListAccessible::listsKeepTheirNames_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("guests") << "glist"
                            << "Guest List" << QStringList{"Ann Smith, Fish, 7", "Bob, 12", "Cy"};
    QTest::newRow("reserve") << "rlist"
                             << "Reserve Names" << QStringList{"Dee Dee"};
    QTest::newRow("meals") << "mlist"
                           << "Meals" << QStringList{"Fish, 1", "Vegan Lasagne, 0"};
}

// Each box is a list under the name it always had; its children are its lines,
// read without the padding and with a pause between the columns.
void TestListAccessible::listsKeepTheirNames()
{
    QFETCH(QString, list);
    QFETCH(QString, name);
    QFETCH(QStringList, rows);
    GuestList guests;
    EditState edit;
    fill(guests);
    WFORM w(guests, edit, services_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QAccessibleInterface *a = accessibleList(w, qPrintable(list));
    QVERIFY(a);
    QCOMPARE(a->role(), QAccessible::List);
    QCOMPARE(a->text(QAccessible::Name), name);
    QCOMPARE(childNames(a), rows);
    QVERIFY(a->tableInterface());
    QCOMPARE(a->tableInterface()->rowCount(), rows.size());
    QCOMPARE(a->child(rows.size()), nullptr);
    for (int i = 0; i < rows.size(); ++i)
        QCOMPARE(a->indexOfChild(a->child(i)), i);
}

// The children are the list as it is now: a line put in before the others moves
// them down, a removed one leaves no child behind, a full list has every line.
void TestListAccessible::rowsFollowInsertsAndRemovals()
{
    GuestList guests;
    EditState edit;
    fill(guests);
    WFORM w(guests, edit, services_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QAccessibleInterface *a = accessibleList(w, "glist");
    QCOMPARE(childNames(a), QStringList({"Ann Smith, Fish, 7", "Bob, 12", "Cy"}));
    QVERIFY(guests.addGuest("Aaron", 1, 0));
    QCOMPARE(a->childCount(), 4);
    QCOMPARE(childNames(a), QStringList({"Aaron, Vegan Lasagne", "Ann Smith, Fish, 7", "Bob, 12", "Cy"}));
    QVERIFY(guests.removeGuest(guests.findGuest("Ann Smith")));
    QCOMPARE(childNames(a), QStringList({"Aaron, Vegan Lasagne", "Bob, 12", "Cy"}));
    QCOMPARE(accessibleList(w, "mlist")->child(0)->text(QAccessible::Name), QString("Fish, 0"));
    QVERIFY(guests.removeGuest(0));
    QVERIFY(guests.removeGuest(0));
    QVERIFY(guests.removeGuest(0));
    QCOMPARE(a->childCount(), 0);
    QCOMPARE(a->child(0), nullptr);

    std::vector<NewGuest> many;
    for (int i = 0; i < 32767; ++i)
        many.push_back({"Guest " + std::to_string(100000 + i), -1, 0});
    QCOMPARE(guests.addGuests(many), 32767);
    QCOMPARE(a->childCount(), 32767);
    QCOMPARE(a->child(32766)->text(QAccessible::Name), QString("Guest 132766"));
    QCOMPARE(a->child(32767), nullptr);
}

// A row is selected when the user sees it selected, focused when it has the
// keyboard; choosing a row from the screen reader selects it in the window.
void TestListAccessible::selectionAndFocusFollowTheView()
{
    GuestList guests;
    EditState edit;
    fill(guests);
    WFORM w(guests, edit, services_);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto *view = w.findChild<EntryListView *>("glist");
    QAccessibleInterface *a = accessibleList(w, "glist");
    auto selectedNames = [&] {
        QStringList names;
        for (int i = 0; i < a->childCount(); ++i)
            if (a->child(i)->state().selected)
                names << a->child(i)->text(QAccessible::Name);
        return names;
    };
    QVERIFY(a->child(0)->state().selectable);
    QCOMPARE(selectedNames(), QStringList());
    view->setFocus();
    QTRY_VERIFY(view->hasFocus());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 0)).center());
    QCOMPARE(view->selectedRow(), 1);
    QCOMPARE(selectedNames(), QStringList{"Bob, 12"});
    QCOMPARE(a->tableInterface()->selectedRows(), QList<int>{1});
    QVERIFY(a->child(1)->state().focused);
    QVERIFY(!a->child(0)->state().focused);
    QCOMPARE(a->focusChild(), a->child(1));

    QTest::keyClick(view, Qt::Key_Down);
    QCOMPARE(selectedNames(), QStringList{"Cy"});
    QVERIFY(a->child(2)->state().focused);

    QVERIFY(a->tableInterface()->selectRow(0));
    QCOMPARE(view->selectedRow(), 0);
    QCOMPARE(selectedNames(), QStringList{"Ann Smith, Fish, 7"});
    QVERIFY(a->tableInterface()->isRowSelected(0));
    QVERIFY(!a->tableInterface()->isRowSelected(2));
    QVERIFY(a->tableInterface()->unselectRow(0));
    QCOMPARE(view->selectedRow(), -1);
    QCOMPARE(selectedNames(), QStringList());
    QVERIFY(!a->tableInterface()->selectRow(3));
}

// A screen reader's magnifier and a pointer over a row find the row where it is
// drawn; a row scrolled out of the box says it is off screen.
void TestListAccessible::rowsSitWhereTheyAreDrawn()
{
    GuestList guests;
    EditState edit;
    WFORM w(guests, edit, services_);
    for (int i = 0; i < 100; ++i) // as many as the reserve list takes
        QVERIFY(guests.addReserve("Name " + std::to_string(100 + i)));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *view = w.findChild<EntryListView *>("rlist");
    QAccessibleInterface *a = accessibleList(w, "rlist");
    QCOMPARE(a->childCount(), 100);
    const QPoint origin = view->viewport()->mapToGlobal(QPoint(0, 0));
    const QRect second = a->child(1)->rect();
    QCOMPARE(second.topLeft(), origin + QPoint(0, view->rowPixels()));
    QCOMPARE(second.size(), QSize(view->viewport()->width(), view->rowPixels()));
    QCOMPARE(a->childAt(second.center().x(), second.center().y()), a->child(1));
    QVERIFY(!a->child(1)->state().offscreen);
    QVERIFY(a->child(99)->state().offscreen);
    view->scrollTo(view->model()->index(99, 0));
    QVERIFY(!a->child(99)->state().offscreen);
    QVERIFY(a->child(0)->state().offscreen);
    QVERIFY(view->viewport()->rect().contains(view->viewport()->mapFromGlobal(a->child(99)->rect().center())));
}

// Find's result list reads as its lines: reserve names first, then guests, each
// the name alone; the list and the search field have names.
void TestListAccessible::findListsItsMatches()
{
    GuestList guests;
    EditState edit;
    fill(guests);
    WFIND find(
        guests, edit, [](ListKind, int) {}, services_);
    find.show();
    QVERIFY(QTest::qWaitForWindowExposed(&find));
    find.findChild<QLineEdit *>("findname")->setText("*");
    find.search();
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(find.findChild<FixedRowView *>("flist"));
    QCOMPARE(a->role(), QAccessible::List);
    QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Matches"));
    QCOMPARE(QAccessible::queryAccessibleInterface(find.findChild<QLineEdit *>("findname"))->text(QAccessible::Name),
             QStringLiteral("Find"));
    QCOMPARE(childNames(a), QStringList({"Dee Dee", "Ann Smith", "Bob", "Cy"}));
    find.findChild<QLineEdit *>("findname")->setText("*o*");
    find.search();
    QCOMPARE(childNames(a), QStringList({"Bob"}));
}

QTEST_MAIN(TestListAccessible)
#include "test_listaccessible.moc"
