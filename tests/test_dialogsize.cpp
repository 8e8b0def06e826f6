/*
 * Checks how dialogs behave when resized, as a Qt Test program. Each data row carries a factory
 * that builds one dialog from a guest list, an edit state and services owned by the test function.
 * Growing dialogs must hand extra room to named controls without pushing children outside or over
 * one another, while fixed dialogs must refuse to change size. Both tests show the dialog and wait
 * for exposure before taking the opening size that later checks compare against.
 */
#include "import/WIMPORT.h"
#include "model/GuestList.h"
#include "platform/Services.h"
#include "printing/PrintValues.h"
#include "printing/WPRPG.h"
#include "ui/about/WABOUT.h"
#include "ui/entry/WADD.h"
#include "ui/main/WFIND.h"
#include "ui/seating/WSEAT.h"

#include <QTest>

#include <functional>
#include <map>
#include <memory>
#include <set>

using namespace corv;

using MakeDialog = std::function<QDialog *(GuestList &, EditState &, Services &)>;
// Lets the factory type travel through a test data column, which stores its values by metatype.
Q_DECLARE_METATYPE(MakeDialog)

namespace {

// Numbers start at 100 so the names within each group have equal length: "Guest 100" to "Guest
// 179".
void fill(GuestList &list)
{
    list.addMeal("Fish", 0);
    for (int i = 0; i < 80; ++i)
        list.addGuest("Guest " + std::to_string(100 + i), i % 2 ? 0 : -1, i % 3 ? 0 : 4);
    for (int i = 0; i < 10; ++i)
        list.addReserve("Reserve " + std::to_string(100 + i));
}

std::string csvRows()
{
    // The header comes first, then 40 rows whose last column cycles through 1 to 5; i = 7 gives
    // "Visitor 7,Fish,3".
    std::string csv = "Name,Meal,Table\n";
    for (int i = 0; i < 40; ++i)
        csv += "Visitor " + std::to_string(i) + ",Fish," + std::to_string(1 + i % 5) + "\n";
    return csv;
}

} // namespace

class TestDialogSize : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs the slots by name: the _data slot fills the table, then its partner runs once
    // per row.
    void growingDialogs_data();
    void growingDialogs();
    void fixedDialogs_data();
    void fixedDialogs();
};

void TestDialogSize::growingDialogs_data()
{
    QTest::addColumn<MakeDialog>("make");
    QTest::addColumn<QStringList>("growing"); // the controls that take the room
    // The explicit MakeDialog wrapper matters, because the streamed value must have exactly the
    // column's type and a bare lambda has its own.
    QTest::newRow("Import Guests") << MakeDialog([](GuestList &l, EditState &, Services &s) -> QDialog * {
        return new WIMPORT(l, csvRows(), "guests.csv", s);
    }) << QStringList{"iPreview", "iNotes"};
    QTest::newRow("Seat Guests Without a Table")
        << MakeDialog([](GuestList &l, EditState &, Services &) -> QDialog * { return new WSEAT(l, {}); })
        << QStringList{"sPlan"};
    QTest::newRow("Find") << MakeDialog([](GuestList &l, EditState &e, Services &s) -> QDialog * {
        return new WFIND(
            l, e, [](ListKind, int) {}, s);
    }) << QStringList{"flist"};
}

void TestDialogSize::growingDialogs()
{
    QFETCH(MakeDialog, make);
    QFETCH(QStringList, growing);
    Services services;
    GuestList list;
    EditState edit;
    fill(list);
    // Declared after the objects passed to the factory, so the dialog is destroyed before them,
    // even when a failed check returns early.
    std::unique_ptr<QDialog> dialog(make(list, edit, services));
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    const QSize opened = dialog->size();
    QVERIFY(dialog->maximumSize().width() > opened.width() && dialog->maximumSize().height() > opened.height());
    QVERIFY(dialog->windowFlags() & Qt::WindowMaximizeButtonHint);
    // Controls that touch at the opening size (as the Find buttons do) may go on touching.
    std::set<std::pair<QWidget *, QWidget *>> touching;
    const QList<QWidget *> all = dialog->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    // Both orders of a pair are stored, so the later lookup works whichever pointer is lower.
    for (QWidget *a : all)
        for (QWidget *b : all)
            if (a->geometry().intersects(b->geometry()))
                touching.insert({a, b});
    std::map<QString, QSize> before;
    for (const QString &name : growing)
        before[name] = dialog->findChild<QWidget *>(name)->size();

    dialog->resize(opened + QSize(300, 240));
    QTRY_COMPARE(dialog->size(), opened + QSize(300, 240));
    for (const QString &name : growing) {
        QWidget *w = dialog->findChild<QWidget *>(name);
        // Retries because a layout may resize its children only after the dialog itself has
        // changed. Both width and height must grow.
        QTRY_VERIFY2(w->width() > before[name].width() && w->height() > before[name].height(), qPrintable(name));
    }
    // Everything shown stays inside, nothing on top of another.
    QList<QWidget *> shown;
    for (QWidget *w : dialog->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (w->isVisible())
            shown << w;
    for (QWidget *w : shown) {
        QVERIFY2(dialog->rect().contains(w->geometry()), qPrintable(w->objectName()));
        // The pointer comparison visits each pair once and skips a widget against itself.
        for (QWidget *other : shown)
            if (w < other && !touching.count({w, other}))
                QVERIFY2(!w->geometry().intersects(other->geometry()),
                         qPrintable(w->objectName() + " / " + other->objectName()));
    }
    // Never below the size it opened at.
    dialog->resize(100, 100);
    // Qt clamps the request to the minimum size, so this holds only if the minimum is at least 100
    // in both directions.
    QCOMPARE(dialog->size(), dialog->minimumSize());
    QVERIFY(dialog->width() <= opened.width() && dialog->height() <= opened.height());
}

void TestDialogSize::fixedDialogs_data()
{
    QTest::addColumn<MakeDialog>("make");
    QTest::newRow("entry dialog") << MakeDialog([](GuestList &l, EditState &e, Services &s) -> QDialog * {
        // The state is set before construction, so the constructor already sees it.
        e.entryMode = 'a';
        e.entryList = 'g';
        return new WADD(l, e, s);
    });
    QTest::newRow("page range") << MakeDialog([](GuestList &, EditState &, Services &s) -> QDialog * {
        // Static, so the values outlive the factory call that hands them to the dialog.
        static PrintValues values;
        return new WPRPG(3, values, s);
    });
    QTest::newRow("About") << MakeDialog([](GuestList &, EditState &, Services &) -> QDialog * { return new WABOUT; });
}

void TestDialogSize::fixedDialogs()
{
    QFETCH(MakeDialog, make);
    Services services;
    GuestList list;
    EditState edit;
    std::unique_ptr<QDialog> dialog(make(list, edit, services));
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    const QSize opened = dialog->size();
    // Equal minimum and maximum are what pin the size.
    QCOMPARE(dialog->minimumSize(), opened);
    QCOMPARE(dialog->maximumSize(), opened);
    dialog->resize(opened + QSize(200, 200));
    // Pending events are handled first, so a late size change would show up in the comparison.
    QCoreApplication::processEvents();
    QCOMPARE(dialog->size(), opened);
}

QTEST_MAIN(TestDialogSize)
#include "test_dialogsize.moc"
