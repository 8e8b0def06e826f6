/*
 * Checks that the main window shares out extra room among its lists as it grows, and that its
 * place on the desktop survives a restart. The layout tests build a Window, a filled guest list
 * with a live main window on it, resize it and compare control rectangles with those taken at the
 * first size. The place tests go from a pure function fed with boxes, through a keeper writing to
 * a temporary settings file, to whole program starts under redirected configuration folders.
 * Window systems apply moves and resizes late, so geometry is waited for before it is compared or
 * saved.
 */
#include "app/Program.h"
#include "listfile/RecentLists.h"
#include "model/Lines.h"
#include "platform/Services.h"
#include "platform/Twips.h"
#include "support/ModalAnswer.h"
#include "support/ScriptedMessages.h"
#include "ui/main/DragData.h"
#include "ui/main/EntryListView.h"
#include "ui/main/ListEditor.h"
#include "ui/main/WFORM.h"
#include "ui/main/WindowPlace.h"
#include "ui/main/WindowPlaceKeeper.h"

#include <QDialog>
#include <QDragMoveEvent>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstring>
#include <map>

using namespace corv;

// QTest::addColumn and QFETCH carry values through Qt's meta-type system, which has to know these
// types. The macro specialises a template in the global namespace, so it stands outside any
// namespace and ahead of the first test that uses it.
Q_DECLARE_METATYPE(std::optional<corv::SavedPlace>)
Q_DECLARE_METATYPE(std::optional<corv::RestoredPlace>)
Q_DECLARE_METATYPE(std::vector<corv::PlaceBox>)

namespace {

// The controls that must never overlap one another (the two bars lie behind the
// guest list on purpose and are left out).
const char *const kControls[] = {"Label1",  "glist",  "gAdd",  "gDelete", "Label2",  "rlist", "rAdd",
                                 "rDelete", "Label3", "mlist", "mAdd",    "mDelete", "Frame2"};

// The search starts at the content frame and goes down through nested children. An unknown object
// name gives null, which inClient would dereference, so names passed here must match those set on
// the controls.
QWidget *control(WFORM &w, const char *name)
{
    return w.contentFrame()->findChild<QWidget *>(QString::fromLatin1(name));
}

// A control's place in the client area, where the user sees it.
QRect inClient(WFORM &w, const char *name)
{
    // Controls may sit inside other widgets, so their own geometry() values need not share an
    // origin. Mapping each one's top left corner to the central widget makes the rectangles
    // comparable with one another and with the client area.
    QWidget *c = control(w, name);
    return QRect(c->mapTo(w.centralWidget(), QPoint(0, 0)), c->size());
}

// Member order matters: window is built from references to list, edit and services, so those three
// are declared before it and outlive it.
struct Window {
    Window()
    {
        // "Fish" goes in before the guests because every odd guest passes index 0, while the even
        // ones pass -1. The last argument runs from 0 to 8.
        list.addMeal("Fish", 0);
        // Numbers from 1000 to 1299 keep the names equally long, so alphabetical and numerical
        // order agree and row 299 is Guest1299. With 300 rows the guest list still has to scroll
        // in the grown window.
        for (int i = 0; i < 300; ++i)
            list.addGuest("Guest" + std::to_string(1000 + i), i % 2 ? 0 : -1, i % 9);
        for (int i = 0; i < 60; ++i)
            list.addReserve("Reserve" + std::to_string(1000 + i));
        for (int i = 1; i < 10; ++i)
            list.addMeal("Meal" + std::to_string(i), 0);
        // Replaces the opening of an entry dialog with a recorder: each request appends a copy of
        // the edit state at that moment, so a test can see which entry would have opened without a
        // modal dialog blocking it.
        window.editor()->setEntryDialogOpener([this] { opened.append(edit); });
        window.show();
    }
    // Resizes and waits until the lists have their new room.
    bool resizeTo(QSize size)
    {
        // The central widget gets its new size only when the layout runs, so this waits for it and
        // returns false on a timeout. The comparison uses the size the window really took, and
        // holds only while no status bar is showing, since chrome() counts just the menu bar.
        window.resize(size);
        return QTest::qWaitFor([&] { return window.centralWidget()->size() == window.size() - chrome(); });
    }
    QSize chrome() const { return {0, window.menuBar()->height()}; }

    Services services;
    GuestList list;
    EditState edit;
    WFORM window{list, edit, services};
    QList<EditState> opened;
};

} // namespace

// Qt Test runs the private slots in the order declared and pairs a slot with the one of the same
// name ending in _data, calling it once per row. Each test builds its own windows, so no state
// passes between them.
class TestWindowLayout : public QObject {
    Q_OBJECT
private slots:
    void firstSizeIsTheSmallest();
    void growingGivesTheListsTheRoom_data();
    void growingGivesTheListsTheRoom();
    void backToTheFirstSizeLooksTheSame();
    void statusBarAddsToTheWindow();
    void listsWorkInTheGrownWindow();
    void restoredPlace_data();
    void restoredPlace();
    void placeIsKeptInTheSettingsFile_data();
    void placeIsKeptInTheSettingsFile();
    void programReopensWhereItWasLeft();
};

void TestWindowLayout::firstSizeIsTheSmallest()
{
    Window w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    // 9530 by 6800 twips come to 635 by 453 pixels, the figures written out as plain numbers in
    // the tests below. The height includes the menu bar.
    const QSize first(twipsToPixels(9650 - 120), twipsToPixels(7250 - 120 - 330));
    QCOMPARE(w.window.size(), first);
    QCOMPARE(w.window.minimumSize(), first);
    // A request below the minimum has to be held at the minimum, not obeyed.
    w.window.resize(400, 300);
    QCOMPARE(w.window.size(), first);
    // At that size the controls sit where they always did (every one is checked
    // against its twips with the rest of the main window).
    QCOMPARE(control(w.window, "glist")->geometry(), twipsRect(120, 360, 7335, 2940));
    QCOMPARE(control(w.window, "mDelete")->geometry(), twipsRect(5760, 6180, 1575, 345));
    QCOMPARE(w.window.contentFrame()->size(), twipsRect(0, 0, 9255, 6615).size());
}

void TestWindowLayout::growingGivesTheListsTheRoom_data()
{
    // Against the first size of 635 by 453 the rows add 265 by 0, 0 by 247, 366 by 324 and 1285 by
    // 597 pixels. The first two change one direction alone, and 247 is odd, so it cannot be split
    // into equal halves.
    QTest::addColumn<QSize>("size");
    QTest::newRow("wider") << QSize(900, 453);
    QTest::newRow("taller") << QSize(635, 700);
    QTest::newRow("both, odd pixels") << QSize(1001, 777);
    QTest::newRow("full desktop") << QSize(1920, 1050);
}

void TestWindowLayout::growingGivesTheListsTheRoom()
{
    QFETCH(QSize, size);
    Window w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    std::map<std::string, QRect> first;
    for (const char *name : kControls)
        first[name] = inClient(w.window, name);
    // The scroll bar's page step stands for how much of the list is visible, and is read before
    // the resize so that growth can be shown afterwards.
    const int guestRows = w.window.guestView()->verticalScrollBar()->pageStep();
    const int reserveRows = w.window.reserveView()->verticalScrollBar()->pageStep();

    QVERIFY(w.resizeTo(size));
    const QRect client = w.window.centralWidget()->rect();
    const int dx = size.width() - 635;
    const int dy = size.height() - 453;

    // Inside the window; and apart, except where the first size has them touch
    // (a heading's foot on its list's frame, a button's top on its list's).
    for (const char *name : kControls) {
        // The strcmp order takes each pair once and skips a control against itself. Pairs that
        // already met at the first size are left out, as they may go on touching.
        const QRect r = inClient(w.window, name);
        QVERIFY2(client.contains(r), name);
        for (const char *other : kControls)
            if (std::strcmp(name, other) < 0 && !first[name].intersects(first[other]))
                QVERIFY2(!r.intersects(inClient(w.window, other)), qPrintable(QString("%1 / %2").arg(name, other)));
    }
    // The overlap of heading and list must stay exactly as tall as it was, neither opening a gap
    // nor covering more of the list.
    QCOMPARE(inClient(w.window, "Label1").intersected(inClient(w.window, "glist")).height(),
             first["Label1"].intersected(first["glist"]).height());
    // The extra width goes to the guest and reserve lists, the height to all three,
    // the guest list taking the larger part.
    auto grew = [&](const char *name) { return inClient(w.window, name).size() - first[name].size(); };
    // The reserve and meal lists share the width below the guest list. As the meal list keeps its
    // width, all of dx has to go to the reserve list.
    QCOMPARE(grew("glist").width(), dx);
    QCOMPARE(grew("rlist").width(), dx);
    QCOMPARE(grew("mlist").width(), 0);
    // The guest list stands above the other two, so its growth and that of the lower row must add
    // up to dy with no pixel lost to rounding.
    QCOMPARE(grew("glist").height() + grew("rlist").height(), dy);
    QCOMPARE(grew("mlist").height(), grew("rlist").height());
    // With dy at 0 both lists grow by 0, so only equality can hold; the strict comparison applies
    // as soon as there is height to share.
    QVERIFY(grew("glist").height() >= grew("rlist").height());
    if (dy > 0)
        QVERIFY(grew("glist").height() > grew("rlist").height());
    // Buttons keep their height, under their lists; each pair spans its list.
    for (const char *name : {"gAdd", "gDelete", "rAdd", "rDelete", "mAdd", "mDelete"})
        QCOMPARE(grew(name).height(), 0);
    // QRect::bottom() is top plus height minus one, so this is one more than the visible gap. Both
    // sides of each comparison are worked out the same way, so the difference cancels out.
    auto below = [&](const char *button, const char *list) {
        return inClient(w.window, button).top() - inClient(w.window, list).bottom();
    };
    QCOMPARE(below("gAdd", "glist"), first["gAdd"].top() - first["glist"].bottom());
    QCOMPARE(below("rAdd", "rlist"), first["rAdd"].top() - first["rlist"].bottom());
    QCOMPARE(below("mAdd", "mlist"), first["mAdd"].top() - first["mlist"].bottom());
    QCOMPARE(inClient(w.window, "gDelete").right(), inClient(w.window, "glist").right());
    QCOMPARE(inClient(w.window, "rDelete").right(), inClient(w.window, "rlist").right());
    // The totals panel keeps its size at the right; the heading stays over its list.
    QCOMPARE(grew("Frame2"), QSize(0, 0));
    // A constant distance from the guest list's right edge means the panel has moved right by
    // exactly dx.
    QCOMPARE(inClient(w.window, "Frame2").left() - inClient(w.window, "glist").right(),
             first["Frame2"].left() - first["glist"].right());
    QCOMPARE(inClient(w.window, "Label1").topLeft() - inClient(w.window, "glist").topLeft(),
             first["Label1"].topLeft() - first["glist"].topLeft());
    QCOMPARE(w.window.guestView()->font(), w.window.mealView()->font());
    // More rows show, each as tall as before.
    if (dy > 0) {
        // Checked only when there is extra height, since the "wider" row must leave the number of
        // visible rows alone.
        QVERIFY(w.window.guestView()->verticalScrollBar()->pageStep() > guestRows);
        QVERIFY(w.window.reserveView()->verticalScrollBar()->pageStep() > reserveRows);
    }
    QCOMPARE(w.window.guestView()->rowPixels(), twipsToPixels(177));
}

void TestWindowLayout::backToTheFirstSizeLooksTheSame()
{
    Window w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    // A selected row makes the highlight part of the picture, so losing the selection on the way
    // would show up as well.
    w.window.guestView()->selectRow(3);
    const QImage before = w.window.grab().toImage();
    QVERIFY(w.resizeTo({1300, 900}));
    // Proves that the window really looked different in between; otherwise the final match would
    // say nothing.
    QVERIFY(w.window.grab().toImage() != before);
    QVERIFY(w.resizeTo(WFORM::firstSize()));
    QCOMPARE(w.window.grab().toImage(), before);
}

void TestWindowLayout::statusBarAddsToTheWindow()
{
    // A line under the lists, with the window made taller by it, leaves every
    // control where it was; taken away with its height, the window is as before.
    Window w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    std::map<std::string, QRect> before;
    for (const char *name : kControls)
        before[name] = inClient(w.window, name);
    // Only the central widget is pictured, so the status bar takes no part in the comparison.
    const QImage look = w.window.centralWidget()->grab().toImage();
    // QMainWindow creates its status bar on the first call to statusBar(), so until here the
    // window had none.
    QStatusBar *bar = w.window.statusBar();
    bar->addWidget(new QLabel("A line of news", bar), 1);
    bar->show();
    // Asked for after the label is added, because the hint depends on what the bar holds.
    const int line = bar->sizeHint().height();
    w.window.resize(w.window.width(), w.window.height() + line);
    QTRY_COMPARE(bar->height(), line);
    QTRY_COMPARE(w.window.size(), WFORM::firstSize() + QSize(0, line));
    // The central widget keeps its first height, so the whole added line went to the bar and none
    // of it to the lists.
    QTRY_COMPARE(w.window.centralWidget()->height(), WFORM::firstSize().height() - w.window.menuBar()->height());
    for (const char *name : kControls)
        QCOMPARE(inClient(w.window, name), before[name]);
    w.window.resize(w.window.width(), w.window.height() - line);
    bar->hide();
    QTRY_COMPARE(w.window.size(), WFORM::firstSize());
    QTRY_COMPARE(w.window.centralWidget()->grab().toImage(), look);
}

void TestWindowLayout::listsWorkInTheGrownWindow()
{
    Window w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    QVERIFY(w.resizeTo({1400, 1000}));
    EntryListView *guests = w.window.guestView();
    EntryListView *reserves = w.window.reserveView();

    // Scrolling to the end shows the last guest in the bottom row.
    guests->verticalScrollBar()->setValue(guests->verticalScrollBar()->maximum());
    // Integer division counts whole rows only. Scrolled to the end, the top row is then 300 less
    // that count, and a point two pixels into the last whole row must hit entry 299.
    const int shown = guests->viewport()->height() / guests->rowPixels();
    QCOMPARE(guests->topIndex(), 300 - shown);
    QVERIFY(guests->indexAt(QPoint(5, (shown - 1) * guests->rowPixels() + 2)).row() == 299);

    // Double click on a row far down the grown list opens that entry.
    const QModelIndex far = guests->model()->index(299, 0);
    const QPoint at = guests->visualRect(far).center();
    // 2940 twips is the guest list's first height, so this makes sure the click lands in room that
    // exists only after growing.
    QVERIFY(at.y() > twipsToPixels(2940));
    QTest::mouseDClick(guests->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(w.opened.size(), 1);
    // The recorded state must name the clicked row, showing that the selection was set before the
    // opener was called.
    QCOMPARE(w.opened.front().selGuest, 299);

    // Dragged over the grown reserve list, low down, the row follows the list's
    // rule; dropped there, the guest and that reserve name trade places.
    corv::test::ScriptedMessages messages(w.services);
    // Answers the question asked by the drop with Yes; without a scripted answer ready the test
    // could not go on to the exchange.
    messages.script({MsgAnswer::Yes});
    guests->selectRow(299);
    // No real drag loop runs here. The editor is told which list the drag comes from, and the
    // events are then sent by hand in the order enter, move, drop.
    w.window.editor()->dragStarted(guests);
    // At the top of the list, row numbers on screen equal row numbers in the list, which the
    // reserve name checked below relies on.
    reserves->verticalScrollBar()->setValue(0);
    const int y = 20 * reserves->rowPixels() + 3;
    QVERIFY(y < reserves->viewport()->height());
    // Drag events only point to the mime data and do not own it, so it must live until the drop
    // has been handled.
    std::unique_ptr<QMimeData> mime(makeListMime(kGuestTag));
    const QPoint over(10, y);
    QDragEnterEvent enter(over, Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(reserves->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(over, Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(reserves->viewport(), &move);
    QCOMPARE(move.dropAction(), Qt::MoveAction);
    // Pointer height in twips from the list's top (its frame included), a row being 180.
    const double twips = pixelsToTwips(reserves->viewport()->mapTo(reserves, over).y());
    const int targetRow = reserves->selectedRow();
    // For example, 3660 twips divided by 180 is 20.33, which rounds to 20 and selects row 19. In
    // the default rounding mode an exact half goes to the even number, so 3690 twips, or 20.5,
    // also gives row 19.
    QCOMPARE(targetRow, int(std::nearbyint(twips / 180)) - 1);
    QDropEvent drop(QPointF(over), Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    // A hand-made drop event starts with the default action Qt picks, so the Move agreed on during
    // the drag is set explicitly.
    drop.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(reserves->viewport(), &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(messages.asked().size(), 1);
    QCOMPARE(messages.asked()[0].title, QString("SWITCH"));
    const QString text = messages.asked()[0].text;
    QVERIFY2(text.contains("Guest1299") && text.contains(QString("Reserve%1").arg(1000 + targetRow)), qPrintable(text));
    // It is an exchange: the count stays at 300 while the dragged name is no longer among the
    // guests.
    QCOMPARE(w.list.guestCount(), 300);
    QCOMPARE(w.list.findGuest("Guest1299"), -1);
}

void TestWindowLayout::restoredPlace_data()
{
    QTest::addColumn<std::optional<SavedPlace>>("saved");
    QTest::addColumn<std::vector<PlaceBox>>("screens");
    QTest::addColumn<std::optional<RestoredPlace>>("expected");
    // The second screen stands to the right of the first, starting at x = 1920, and is slightly
    // lower in height.
    const std::vector<PlaceBox> one{{0, 0, 1920, 1040}};
    const std::vector<PlaceBox> two{{0, 0, 1920, 1040}, {1920, 0, 1280, 1024}};
    const std::optional<RestoredPlace> none;
    auto saved = [](PlaceBox b, bool max = false) { return std::optional<SavedPlace>(SavedPlace{b, max}); };
    auto at = [](PlaceBox b, bool max = false) { return std::optional<RestoredPlace>(RestoredPlace{b, max}); };

    QTest::newRow("nothing stored") << std::optional<SavedPlace>() << one << none;
    QTest::newRow("as it was") << saved({100, 50, 800, 600}) << one << at({100, 50, 800, 600});
    QTest::newRow("maximised, its normal place kept")
        << saved({100, 50, 800, 600}, true) << one << at({100, 50, 800, 600}, true);
    QTest::newRow("on the second screen") << saved({2000, 100, 900, 700}) << two << at({2000, 100, 900, 700});
    // With no overlap at all the box goes to the first screen's corner. Merely pulling it in would
    // have given 1020,100 instead.
    QTest::newRow("second screen gone: on the first") << saved({2000, 100, 900, 700}) << one << at({0, 0, 900, 700});
    QTest::newRow("second screen gone, maximised")
        << saved({2000, 100, 900, 700}, true) << one << at({0, 0, 900, 700}, true);
    QTest::newRow("far off every screen") << saved({-5000, -4000, 700, 500}) << two << at({0, 0, 700, 500});
    // 1700 + 700 passes 1920 by 480 and 900 + 500 passes 1040 by 360, so the box moves to 1220,540
    // and keeps its size.
    QTest::newRow("hanging off the right edge: pulled in")
        << saved({1700, 900, 700, 500}) << one << at({1220, 540, 700, 500});
    QTest::newRow("title bar above the screen: pulled down")
        << saved({300, -200, 700, 500}) << one << at({300, 0, 700, 500});
    // The box spans x from 1800 to 2500: 120 pixels on the first screen and 580 on the second, so
    // the second wins and the left edge moves to 1920.
    QTest::newRow("across two screens: the one showing most")
        << saved({1800, 100, 700, 500}) << two << at({1920, 100, 700, 500});
    QTest::newRow("larger than the screen: made to fit") << saved({0, 0, 2500, 1400}) << one << at({0, 0, 1920, 1040});
    // One pixel below 635 is enough to refuse the whole place, just as 452 is below 453 in the
    // next row, where being maximised does not help.
    QTest::newRow("smaller than the smallest: not at all") << saved({100, 100, 634, 600}) << one << none;
    QTest::newRow("too short: not at all") << saved({100, 100, 800, 452}, true) << one << none;
    QTest::newRow("exactly the smallest") << saved({10, 10, 635, 453}) << one << at({10, 10, 635, 453});
    // The width shrinks to the screen's 640, but the height stops at the smallest allowed 453,
    // although the screen is only 400 high.
    QTest::newRow("screen smaller than the smallest size")
        << saved({0, 0, 700, 500}) << std::vector<PlaceBox>{{0, 0, 640, 400}} << at({0, 0, 640, 453});
    QTest::newRow("no screen at all") << saved({0, 0, 700, 500}) << std::vector<PlaceBox>{} << none;
}

void TestWindowLayout::restoredPlace()
{
    QFETCH(std::optional<SavedPlace>, saved);
    QFETCH(std::vector<PlaceBox>, screens);
    QFETCH(std::optional<RestoredPlace>, expected);
    // The namespace is spelled out because the plain name would find this test method. The last
    // two arguments are the smallest width and height accepted.
    const std::optional<RestoredPlace> got = corv::restoredPlace(saved, screens, 635, 453);
    // Compared first, so that past the early return both optionals are known to hold a value.
    QCOMPARE(got.has_value(), expected.has_value());
    if (!got)
        return;
    QCOMPARE(got->maximised, expected->maximised);
    // Boxes are compared as text so that a failure prints both sets of numbers.
    const auto text = [](const PlaceBox &b) {
        return QString("%1,%2 %3x%4").arg(b.left).arg(b.top).arg(b.width).arg(b.height);
    };
    QCOMPARE(text(got->normal), text(expected->normal));
}

void TestWindowLayout::placeIsKeptInTheSettingsFile_data()
{
    QTest::addColumn<bool>("maximised");
    QTest::newRow("normal") << false;
    QTest::newRow("maximised") << true;
}

void TestWindowLayout::placeIsKeptInTheSettingsFile()
{
    QFETCH(bool, maximised);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath("corvelantine.conf");
    // What was in the file before is kept beside the place.
    {
        // The block ends this QSettings before the keeper opens the file, and its destructor
        // writes the value out.
        QSettings other(file, QSettings::IniFormat);
        other.setValue("RecentLists/files", QStringList{"/tmp/a.LST"});
    }
    {
        Window w;
        auto *keeper = new WindowPlaceKeeper(&w.window, file, "MainWindow");
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        w.window.move(30, 40);
        QVERIFY(w.resizeTo({700, 500}));
        QTRY_COMPARE(w.window.pos(), QPoint(30, 40));
        // Maximised only after the normal place has settled, because that normal place is what
        // must come back in both rows.
        if (maximised) {
            w.window.showMaximized();
            QTRY_VERIFY(w.window.isMaximized());
        }
        keeper->save();
    }
    Window again;
    // The Window constructor has already shown it; hiding it lets the place be restored before the
    // window appears, as at a program start.
    again.window.hide();
    auto *keeper = new WindowPlaceKeeper(&again.window, file, "MainWindow");
    // The result says whether the window is to be maximised. It is false for a normal place as
    // well as for a refused one, so the position and size are needed to tell those two apart.
    QCOMPARE(keeper->restore(), maximised);
    QCOMPARE(again.window.pos(), QPoint(30, 40));
    QCOMPARE(again.window.size(), QSize(700, 500));
    QCOMPARE(QSettings(file, QSettings::IniFormat).value("RecentLists/files").toStringList(),
             QStringList{"/tmp/a.LST"});

    // A size below the smallest, or something this program never wrote, is not taken.
    for (auto [key, value] : {std::pair{"MainWindow/size", QVariant(QSize(300, 200))},
                              std::pair{"MainWindow/size", QVariant(QStringLiteral("huge"))}}) {
        {
            QSettings s(file, QSettings::IniFormat);
            s.setValue(QString::fromLatin1(key), value);
        }
        Window third;
        third.window.hide();
        auto *k = new WindowPlaceKeeper(&third.window, file, "MainWindow");
        QVERIFY(!k->restore());
        QCOMPARE(third.window.size(), WFORM::firstSize());
        // The stored position of 30,40 is still in the file, yet it is not used: one unusable
        // value makes the keeper leave the whole place alone.
        QCOMPARE(third.window.pos(), QPoint(0, 0));
    }
}

void TestWindowLayout::programReopensWhereItWasLeft()
{
    // The program's own settings file and lock, apart from anything on this desk.
    QTemporaryDir config, runtime;
    QVERIFY(config.isValid() && runtime.isValid());
    // The runtime folder must be accessible to its owner alone, or Qt objects to it.
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    // Set before the first Program exists, so that its settings and lock are looked up in the
    // temporary folders.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    auto start = [](Program &program) {
        // Starting blocks in a modal dialog, so the handler that accepts it has to be armed before
        // start() is called.
        corv::test::whenModal<QDialog>([](QDialog *about) { about->accept(); });
        return program.start();
    };
    {
        Program program;
        QVERIFY(start(program));
        WFORM *w = program.mainWindow();
        QCOMPARE(w->size(), WFORM::firstSize());
        w->move(40, 30);
        w->resize(700, 500);
        // Both changes must have taken effect before the window closes, because the next start
        // expects exactly these values.
        QTRY_COMPARE(w->size(), QSize(700, 500));
        QTRY_COMPARE(w->pos(), QPoint(40, 30));
        w->close();
    }
    {
        // The first Program ended with its block, so this one starts afresh and can know the place
        // only from the settings file.
        Program program;
        QVERIFY(start(program));
        QCOMPARE(program.mainWindow()->pos(), QPoint(40, 30));
        QCOMPARE(program.mainWindow()->size(), QSize(700, 500));
        program.mainWindow()->close();
    }
    // A size below the smallest in the file: the window opens as it first did.
    {
        QSettings settings(RecentLists::defaultSettingsFile(), QSettings::IniFormat);
        settings.setValue("MainWindow/size", QSize(500, 400));
    }
    {
        Program program;
        QVERIFY(start(program));
        // The position 40,30 saved earlier is dropped together with the size that is too small.
        QCOMPARE(program.mainWindow()->pos(), QPoint(0, 0));
        QCOMPARE(program.mainWindow()->size(), WFORM::firstSize());
        program.mainWindow()->close();
    }
    qputenv("XDG_CONFIG_HOME", oldConfig);
    qputenv("XDG_RUNTIME_DIR", oldRuntime);
}

// Supplies main() with a QApplication. The moc output is included below because a Q_OBJECT class
// defined in a .cpp file needs it there.
QTEST_MAIN(TestWindowLayout)
#include "test_windowlayout.moc"
