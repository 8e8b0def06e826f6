/*
 * Drives the report preview window with real mouse clicks and scroll bar actions, then compares
 * its labels, geometry, report lines and drawn picture with expected values. Each test starts from
 * a fixed date and an empty session; openWith() registers an answer for the modal report dialog,
 * runs the Report command and waits until a report shows. The answer has to be registered before
 * the click or command that raises the dialog. Windows are held through QPointer, so a test sees a
 * closed window as null, and cleanup() waits for the last one to go before the next test starts.
 */
#include "model/GuestList.h"
#include "platform/Twips.h"
#include "printing/PrintCommand.h"
#include "printing/WPRPG.h"
#include "reports/PreviewSurface.h"
#include "reports/ReportSession.h"
#include "reports/WPRSEL.h"
#include "reports/WPRT.h"
#include "support/FixedDate.h"
#include "support/ModalAnswer.h"
#include "support/ScriptedFileDialog.h"
#include "support/ScriptedMessages.h"

#include <QFontInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

using namespace corv;
using corv::test::FixedDate;
using corv::test::ScriptedMessages;

namespace {

// The option numbers are the suffix of the radio button's object name: 3 finds "prformat3" and 0
// finds "prformat0".
constexpr int kReserveList = 3;
constexpr int kGuestList = 0;

// The next report dialog: click an option (or none), then OK or Cancel.
void answerDialog(int option, bool ok = true)
{
    // The lambda takes option and ok by value because it can run after this function has returned.
    corv::test::whenModal<WPRSEL>([option, ok](WPRSEL *d) {
        // A negative option clicks no radio button and goes straight to OK or Cancel.
        if (option >= 0) {
            auto *r = d->findChild<QRadioButton *>(QStringLiteral("prformat%1").arg(option));
            // A radio button answers only to clicks on its indicator and text, so the click goes 6
            // pixels in from the left edge; the centre of a wide button with a short text would
            // miss.
            QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(6, r->height() / 2));
        }
        QTest::mouseClick(d->findChild<QPushButton *>(ok ? QStringLiteral("pOk") : QStringLiteral("pCancel")),
                          Qt::LeftButton);
    });
}

// Numbering from 100 keeps the names equally long: the first is "Reserve 100", the fourteenth
// "Reserve 113".
void addReserves(GuestList &list, int count)
{
    for (int i = 0; i < count; ++i)
        list.addReserve("Reserve " + std::to_string(100 + i));
}

void addGuests(GuestList &list, int count)
{
    // The last argument runs through 1 to 10 and starts again: guest 0 gets 1, guest 9 gets 10,
    // guest 10 gets 1.
    for (int i = 0; i < count; ++i)
        list.addGuest("Guest " + std::to_string(100 + i), -1, 1 + i % 10);
}

// Searches all descendants by object name. The result is null when none has both that name and the
// type T, so callers must pass a name that exists.
template <typename T = QWidget> T *child(QWidget *w, const char *name)
{
    return w->findChild<T *>(QString::fromLatin1(name));
}

// What the program keeps for its Report command: the session and the open window.
struct Reports {
    // Held by reference, so the services must outlive this struct and the window opened with it.
    Services &services;
    ReportSession session{};
    // Handed to openReportWindow() on each command, which is how a second command can find the
    // window of the first. It turns null by itself when the window is destroyed.
    QPointer<WPRT> open{};
    WPRT *command(GuestList &list) { return openReportWindow(list, session, open, services, nullptr); }
};

// Opens the window as the main window's Report command does and answers its
// first report dialog.
QPointer<WPRT> openWith(Reports &reports, GuestList &list, int option, bool ok = true)
{
    // Comes first, because the dialog appears as a result of the command below.
    answerDialog(option, ok);
    QPointer<WPRT> w = reports.command(list);
    // Only an OK leads to a report; after Cancel there is nothing to wait for. A timeout gives
    // just a warning here, and the caller's own check of showsReport() fails the test. The lambda
    // tests w first because the window may go while events are processed.
    if (ok)
        if (!QTest::qWaitFor([&w] { return w && w->showsReport(); }, 10000))
            qWarning("the report window shows no report");
    return w;
}

// Returns without waiting for the new report, so callers poll for its effects with the QTRY
// macros.
void format(WPRT *w, int option, bool ok = true)
{
    answerDialog(option, ok);
    QTest::mouseClick(child<QPushButton>(w, "pFormat"), Qt::LeftButton);
}

// Delivers what the last step queued (a close, a zero timer, a deferred delete),
// so a window that was about to go is gone before the test looks.
void deliverQueuedEvents()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    // Deferred deletes are asked for by type because processEvents() does not deliver them outside
    // a running event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The lowest picture row with anything drawn on it, -1 when blank.
int lowestInk(const QPixmap &picture)
{
    const QImage image = picture.toImage();
    // Scans upwards from the bottom, so the first pixel that is not pure white gives the answer.
    // The row is divided by the device pixel ratio to make it independent of screen scaling: image
    // row 600 at ratio 2 counts as 300.
    for (int y = image.height() - 1; y >= 0; --y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return int(y / picture.devicePixelRatio());
    return -1;
}

} // namespace

class TestReportWindow : public QObject {
    Q_OBJECT
    corv::Services services_;
private slots:
    void init();
    void cleanup();
    void opening();
    void cancelOnOpeningCloses();
    void pageCount_data();
    void pageCount();
    void scrollBarRules_data();
    void scrollBarRules();
    void scrolling();
    void formatBuildsAnother();
    void formatCancelRebuildsPrevious();
    void nothingChosenStillCountsAsShown();
    void exitKeepsTheSession();
    void pictureSurvivesBeingCovered();
    void secondReportCommandReusesTheWindow();
    void twoProgramsKeepTheirOwnReports();
    void printLeavesThePreview_data();
    void printLeavesThePreview();
    void previewFontIsFixedPitch_data();
    void previewFontIsFixedPitch();

private:
    // Declared after services_, so both are destroyed before the services they were built with.
    std::unique_ptr<FixedDate> date_;
    std::unique_ptr<Reports> reports_;
};

void TestReportWindow::init()
{
    date_ = std::make_unique<FixedDate>(services_, CalendarDate{2009, 3, 7});
    // Reports is an aggregate, so it is built with braces and moved into place. A new one for each
    // test means no selection, report or window pointer carries over.
    reports_ = std::make_unique<Reports>(Reports{services_});
}

void TestReportWindow::cleanup()
{
    // The result is kept and checked last: a failing QVERIFY returns at once and would skip the
    // clearing below.
    const bool clean = QTest::qWaitFor([] { return QApplication::topLevelWidgets().isEmpty(); }, 2000);
    // A failed test must not leave its window to the next one.
    for (QWidget *w : QApplication::topLevelWidgets())
        w->deleteLater();
    date_.reset();
    QVERIFY(clean);
}

void TestReportWindow::opening()
{
    GuestList list;
    addReserves(list, 3);
    ReportSelection &selection = reports_->session.selection;
    // Values unlike the expected ones are put in first, so the checks below show that the command
    // resets the selection before it asks.
    selection = {ReportKind::TableList, 3, 7, 2};

    // What the first dialog is opened with.
    ReportSelection seen;
    corv::test::whenModal<WPRSEL>([&seen, &selection](WPRSEL *d) {
        // Copied while the dialog is open, before OK can change the selection.
        seen = selection;
        QTest::mouseClick(child<QPushButton>(d, "pOk"), Qt::LeftButton);
    });
    QPointer<WPRT> w = reports_->command(list);
    QTRY_VERIFY(w->showsReport());
    QCOMPARE(seen.kind, ReportKind::NotChosen);
    QCOMPARE(seen.firstTable, 1);
    QCOMPARE(seen.lastTable, 99);
    QCOMPARE(seen.mealChoice, 0);

    QCOMPARE(w->windowTitle(), QStringLiteral("REPORT"));
    QCOMPARE(w->pos(), QPoint(0, 0));
    QCOMPARE(w->windowModality(), Qt::NonModal);
    QCOMPARE(child(w, "pb")->geometry(), twipsRect(0, 400, 9375, 6495));
    QCOMPARE(child(w, "Shape1")->geometry(), twipsRect(0, 0, 9615, 375));
    // The buttons overlap by 15 twips each: the first spans 0 to 855 and the second starts at 840,
    // the second ends at 1695 and the third starts at 1680, the third ends at 2535 and the fourth
    // starts at 2520.
    QCOMPARE(child(w, "pFormat")->geometry(), twipsRect(0, 0, 855, 375));
    QCOMPARE(child(w, "pPrint")->geometry(), twipsRect(840, 0, 855, 375));
    QCOMPARE(child(w, "pExit")->geometry(), twipsRect(1680, 0, 855, 375));
    QCOMPARE(child(w, "pPdf")->geometry(), twipsRect(2520, 0, 1455, 375));
    QCOMPARE(child<QPushButton>(w, "pPdf")->text(), QStringLiteral("Save as P&DF\u2026"));
    // Placed for a window taller than 5000 twips.
    QCOMPARE(child(w, "VScroll1")->geometry(), twipsRect(9360, 360, 255, 6615));
    QCOMPARE(child(w, "Label2")->geometry(), twipsRect(7320, 60, 1695, 255));
    QCOMPARE(child(w, "npg")->geometry(), twipsRect(9020, 60, 495, 255));
    QCOMPARE(child<QLabel>(w, "Label2")->text(), QStringLiteral("Number of Pages :"));
    // The bar reaches down to 360 + 6615 = 6975 twips, so this fails if the window is too short to
    // show its lower end.
    QVERIFY(w->rect().contains(child(w, "VScroll1")->geometry()));

    // OK without a click: the Summary's body, dated from the date service.
    QCOMPARE(reports_->session.report.lines.back().code, '*');
    QCOMPARE(reports_->session.report.line(7).code, 'U');
    QCOMPARE(QString::fromStdString(reports_->session.texts.date), QStringLiteral("03/07/09"));
    QCOMPARE(w->firstShownLine(), 1);
    QCOMPARE(w->lastShownLine(), 25);
    w->close();
}

void TestReportWindow::cancelOnOpeningCloses()
{
    GuestList list;
    addReserves(list, 1);
    // A kind is clicked before Cancel, so the Cancelled state below also shows that the click did
    // not count.
    QPointer<WPRT> w = openWith(*reports_, list, kReserveList, false);
    QTRY_VERIFY(w.isNull());
    QCOMPARE(reports_->session.selection.kind, ReportKind::Cancelled);
}

void TestReportWindow::pageCount_data()
{
    QTest::addColumn<int>("guests");
    QTest::addColumn<QString>("shown");
    // The label puts a space before the number, and the comparison includes it. Three guests stay
    // on one page, while 55 run over to a second.
    QTest::newRow("one page") << 3 << " 1";
    QTest::newRow("two pages") << 55 << " 2";
}

void TestReportWindow::pageCount()
{
    QFETCH(int, guests);
    QFETCH(QString, shown);
    GuestList list;
    addGuests(list, guests);
    QPointer<WPRT> w = openWith(*reports_, list, kGuestList);
    QVERIFY(w && w->showsReport());
    QCOMPARE(child<QLabel>(w, "npg")->text(), shown);
    w->close();
}

void TestReportWindow::scrollBarRules_data()
{
    // A Reserve List has its names plus 7 lines.
    QTest::addColumn<int>("reserves");
    QTest::addColumn<bool>("visible");
    // The bar appears from 21 lines on: 13 names + 7 = 20 lines leave it hidden, 14 + 7 = 21 show
    // it. That is fewer than the 25 lines a screen holds.
    QTest::newRow("20 lines") << 13 << false;
    QTest::newRow("21 lines") << 14 << true;
    QTest::newRow("60 lines") << 53 << true;
}

void TestReportWindow::scrollBarRules()
{
    QFETCH(int, reserves);
    QFETCH(bool, visible);
    GuestList list;
    addReserves(list, reserves);
    QPointer<WPRT> w = openWith(*reports_, list, kReserveList);
    QVERIFY(w && w->showsReport());
    auto *bar = child<QScrollBar>(w, "VScroll1");
    QCOMPARE(reports_->session.report.lineCount, reserves + 7);
    QCOMPARE(bar->isVisible(), visible);
    if (visible) {
        // The bar's value is the number of the line at the top, counted from 1. The maximum is the
        // line count itself, so the last line can be scrolled right to the top, and a page step
        // moves by one screen of 25 lines.
        QCOMPARE(bar->minimum(), 1);
        QCOMPARE(bar->maximum(), reserves + 7);
        QCOMPARE(bar->value(), 1);
        QCOMPARE(bar->pageStep(), 25);
        QCOMPARE(bar->singleStep(), 1);
    }
    w->close();
}

void TestReportWindow::scrolling()
{
    GuestList list;
    addGuests(list, 60);
    QPointer<WPRT> w = openWith(*reports_, list, kGuestList);
    QVERIFY(w && w->showsReport());
    auto *bar = child<QScrollBar>(w, "VScroll1");
    const int lineCount = reports_->session.report.lineCount;
    // A full screen reaches far down the picture.
    QVERIFY(lowestInk(w->surface().picture()) > 300);

    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(w->firstShownLine(), 26);
    QCOMPARE(w->lastShownLine(), 50);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(w->firstShownLine(), 27);

    // At the end: the last line at the top and nothing after it.
    bar->setValue(bar->maximum());
    QCOMPARE(w->firstShownLine(), lineCount);
    // The last shown line is the top line plus 24 and is not cut off at the end of the report.
    QCOMPARE(w->lastShownLine(), lineCount + 24);
    const int ink = lowestInk(w->surface().picture());
    // A blank picture gives -1, which would also satisfy the upper limit below, so it is ruled out
    // first.
    QVERIFY(ink >= 0);
    QVERIFY2(ink < 25, qPrintable(QString::number(ink)));
    w->close();
}

void TestReportWindow::formatBuildsAnother()
{
    GuestList list;
    addGuests(list, 60);
    addReserves(list, 2);
    QPointer<WPRT> w = openWith(*reports_, list, kGuestList);
    QVERIFY(w && w->showsReport());
    auto *bar = child<QScrollBar>(w, "VScroll1");
    bar->setValue(30);

    format(w, kReserveList);
    // Polled, since format() does not wait for the rebuild. The kind comes first, then a line of
    // the new report.
    QTRY_COMPARE(reports_->session.selection.kind, ReportKind::ReserveList);
    QTRY_COMPARE(reports_->session.report.line(4).code, 'H');
    QCOMPARE(QString::fromStdString(reports_->session.report.title), QStringLiteral("Reserve List"));
    // Two reserves give 2 + 7 = 9 lines, below the 21 at which the bar shows, so the bar of the
    // longer guest report has to go.
    QVERIFY(!bar->isVisible());
    QCOMPARE(w->firstShownLine(), 1);
    QCOMPARE(child<QLabel>(w, "npg")->text(), QStringLiteral(" 1"));
    w->close();
}

void TestReportWindow::formatCancelRebuildsPrevious()
{
    GuestList list;
    addReserves(list, 30);
    addGuests(list, 2);
    QPointer<WPRT> w = openWith(*reports_, list, kReserveList);
    QVERIFY(w && w->showsReport());
    auto *bar = child<QScrollBar>(w, "VScroll1");
    // The position must differ from 1, or the return to the first line could not be seen.
    bar->setValue(10);
    QCOMPARE(w->firstShownLine(), 10);

    // The main window stays usable; the preview changes only at the next Format.
    list.addReserve("Another");
    QCOMPARE(reports_->session.report.lineCount, 37);

    // A kind clicked and then cancelled: the previous report, rebuilt, from its first line.
    format(w, kGuestList, false);
    // The count goes from 30 + 7 = 37 to 31 + 7 = 38 once the added reserve is picked up. That is
    // the sign to wait for, because the kind is the same before and after the rebuild.
    QTRY_COMPARE(reports_->session.report.lineCount, 38);
    QVERIFY(w);
    QCOMPARE(reports_->session.selection.kind, ReportKind::ReserveList);
    QCOMPARE(reports_->session.report.line(4).code, 'H');
    QCOMPARE(w->firstShownLine(), 1);
    QCOMPARE(bar->value(), 1);
    QCOMPARE(bar->maximum(), 38);
    w->close();
}

// With a report already on show, Cancel goes back to it even when no kind was ever chosen;
// cancelOnOpeningCloses() covers the other case, where the window goes.
void TestReportWindow::nothingChosenStillCountsAsShown()
{
    // OK at once shows the Summary's body; a later Cancel keeps the window.
    GuestList list;
    addReserves(list, 1);
    QPointer<WPRT> w = openWith(*reports_, list, -1);
    QVERIFY(w && w->showsReport());
    QCOMPARE(reports_->session.selection.kind, ReportKind::NotChosen);
    format(w, -1, false);
    QTRY_COMPARE(reports_->session.selection.kind, ReportKind::NotChosen);
    // Gives a pending close or delete its chance to run, so the checks below see a window that
    // really stayed.
    deliverQueuedEvents();
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QCOMPARE(reports_->session.report.line(7).code, 'U');
    w->close();
}

void TestReportWindow::exitKeepsTheSession()
{
    GuestList list;
    addReserves(list, 2);
    QPointer<WPRT> w = openWith(*reports_, list, kReserveList);
    QVERIFY(w && w->showsReport());
    QTest::mouseClick(child<QPushButton>(w, "pExit"), Qt::LeftButton);
    QTRY_VERIFY(w.isNull());
    // The session belongs to Reports and not to the window, so the kind and the 2 + 7 = 9 lines
    // can still be read after the window is destroyed.
    QCOMPARE(reports_->session.selection.kind, ReportKind::ReserveList);
    QCOMPARE(reports_->session.report.lineCount, 9);
}

void TestReportWindow::pictureSurvivesBeingCovered()
{
    GuestList list;
    addGuests(list, 10);
    QPointer<WPRT> w = openWith(*reports_, list, kGuestList);
    QVERIFY(w && w->showsReport());
    QWidget *pb = child(w, "pb");
    const QImage before = pb->grab().toImage();
    // Rules out a blank picture, since two blank grabs would compare equal.
    QVERIFY(lowestInk(QPixmap::fromImage(before)) > 100);
    w->hide();
    QWidget cover;
    cover.setGeometry(w->geometry());
    cover.show();
    cover.close();
    w->show();
    // The second grab waits until the window is on screen again.
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(pb->grab().toImage(), before);
    w->close();
}

void TestReportWindow::secondReportCommandReusesTheWindow()
{
    GuestList list;
    addReserves(list, 2);
    addGuests(list, 2);
    QPointer<WPRT> w = openWith(*reports_, list, kReserveList);
    QVERIFY(w && w->showsReport());

    // The open window comes to the front and asks again, the last kind preselected.
    bool preselected = false;
    corv::test::whenModal<WPRSEL>([&preselected](WPRSEL *d) {
        // prformat3 is the Reserve List, the kind chosen when the window was opened.
        preselected = child<QRadioButton>(d, "prformat3")->isChecked();
        QTest::mouseClick(child<QPushButton>(d, "pCancel"), Qt::LeftButton);
    });
    QCOMPARE(reports_->command(list), w.data());
    // The flag starts as false, so reaching true proves both that the dialog came up again and
    // that it had the old kind checked.
    QTRY_VERIFY(preselected);
    deliverQueuedEvents();
    QVERIFY(w);
    QCOMPARE(reports_->session.selection.kind, ReportKind::ReserveList);
    w->close();
}

// Two programs in one process: each Report command has its own window and
// session, and a new report in one leaves the other as it was.
void TestReportWindow::twoProgramsKeepTheirOwnReports()
{
    GuestList guests;
    // 55 guests give the first program two pages and two reserves give the second one page, so a
    // mix-up would show in the page labels.
    addGuests(guests, 55);
    addReserves(guests, 3);
    GuestList reserves;
    addReserves(reserves, 2);
    // Declared before the date, the reports and the window that use it, so it is destroyed after
    // them.
    Services otherServices;
    FixedDate otherDate(otherServices, CalendarDate{2011, 1, 2});
    Reports other{otherServices};
    QPointer<WPRT> a = openWith(*reports_, guests, kGuestList);
    QPointer<WPRT> b = openWith(other, reserves, kReserveList);
    QVERIFY(a && a->showsReport());
    QVERIFY(b && b->showsReport());
    QVERIFY(a != b);
    QCOMPARE(child<QLabel>(a, "npg")->text(), QStringLiteral(" 2"));
    QCOMPARE(child<QLabel>(b, "npg")->text(), QStringLiteral(" 1"));
    // Each is dated by its own program's date service.
    QCOMPARE(QString::fromStdString(reports_->session.texts.date), QStringLiteral("03/07/09"));
    QCOMPARE(QString::fromStdString(other.session.texts.date), QStringLiteral("01/02/11"));
    // Taken before the first program builds its new report, and compared pixel by pixel
    // afterwards.
    const QImage pictureOfB = b->surface().picture().toImage();

    format(a, kReserveList);
    // The first list has 3 reserves, so 3 + 7 = 10 lines; the other session must stay at 2 + 7 =
    // 9.
    QTRY_COMPARE(reports_->session.report.lineCount, 10);
    QCOMPARE(other.session.report.lineCount, 9);
    QCOMPARE(QString::fromStdString(other.session.report.title), QStringLiteral("Reserve List"));
    QCOMPARE(child<QLabel>(b, "npg")->text(), QStringLiteral(" 1"));
    QCOMPARE(b->surface().picture().toImage(), pictureOfB);

    // The second one's Report command brings its own window forward.
    corv::test::whenModal<WPRSEL>(
        [](WPRSEL *d) { QTest::mouseClick(child<QPushButton>(d, "pCancel"), Qt::LeftButton); });
    QCOMPARE(other.command(reserves), b.data());
    // Waits until the cancelled dialog is gone before the first window is closed.
    QTRY_VERIFY(!QApplication::activeModalWidget());
    deliverQueuedEvents();
    a->close();
    QTRY_VERIFY(a.isNull());
    QVERIFY(b && b->isVisible() && b->showsReport());
    QCOMPARE(other.session.selection.kind, ReportKind::ReserveList);
    b->close();
}

void TestReportWindow::printLeavesThePreview_data()
{
    // This column picks OK or Cancel in the page range dialog and also says whether a file is
    // expected.
    QTest::addColumn<bool>("print");
    QTest::addColumn<QString>("button");
    QTest::newRow("page range cancelled") << false << "pPrint";
    QTest::newRow("printed") << true << "pPrint";
    QTest::newRow("PDF page range cancelled") << false << "pPdf";
    QTest::newRow("saved as PDF") << true << "pPdf";
}

void TestReportWindow::printLeavesThePreview()
{
    QFETCH(bool, print);
    QFETCH(QString, button);
    GuestList list;
    addGuests(list, 60);
    QPointer<WPRT> w = openWith(*reports_, list, kGuestList);
    QVERIFY(w && w->showsReport());
    // A position other than the first line shows that printing does not scroll the preview back.
    child<QScrollBar>(w, "VScroll1")->setValue(30);
    const QImage before = w->surface().picture().toImage();
    // A copy and not a reference, because the session's own drawing state is what printing may
    // change.
    const DrawingState drawing = reports_->session.drawing;

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    w->setPrintRequestHook([&pdf](PrintRequest &r) {
        r.outputFile = pdf;
        r.printingDialogMs = 10;
    });
    corv::test::ScriptedFileDialog files(services_);
    // The scripted file dialog and the hook above name the same file, so one check of its size
    // serves both buttons.
    files.script({pdf});
    corv::test::whenModal<WPRPG>(
        [print](WPRPG *d) { QTest::mouseClick(child<QPushButton>(d, print ? "cOk" : "cCancel"), Qt::LeftButton); });
    QTest::mouseClick(child<QPushButton>(w, button.toLatin1().constData()), Qt::LeftButton);

    // QFileInfo gives size 0 for a file that does not exist, so a cancelled run compares false
    // with false.
    QCOMPARE(QFileInfo(pdf).size() > 0, print);
    // Same place, same picture, and the preview's own fonts and stops back.
    QCOMPARE(w->firstShownLine(), 30);
    QCOMPARE(w->surface().picture().toImage(), before);
    QCOMPARE(reports_->session.drawing.device, DrawingDevice::Preview);
    QCOMPARE(reports_->session.drawing.columnStops, drawing.columnStops);
    QCOMPARE(reports_->session.drawing.normalSize, 11.0);
    w->close();
}

void TestReportWindow::previewFontIsFixedPitch_data()
{
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::newRow("normal") << 11.0 << false;
    QTest::newRow("normal bold") << 11.0 << true;
    QTest::newRow("heading") << 16.0 << true;
}

void TestReportWindow::previewFontIsFixedPitch()
{
    QFETCH(double, points);
    QFETCH(bool, bold);
    PreviewSurface surface(QSize(625, 433));
    surface.setFontName("Courier New");
    surface.setFontSize(points);
    surface.setBold(bold);
    // QFontInfo describes the font actually found, not the one asked for, so a substitute for
    // Courier New must be fixed pitch too.
    QVERIFY(QFontInfo(surface.currentFont()).fixedPitch());
    QCOMPARE(surface.textWidth("iiii"), surface.textWidth("WWWW"));
    // 625 pixels at 15 twips each are 9375 twips, the width of the picture in the window.
    QCOMPARE(surface.innerWidth(), 9375.0);
    // Drawing moves X by the width of what was drawn.
    surface.setCurrentX(100);
    surface.print("Name");
    QCOMPARE(surface.currentX(), 100 + surface.textWidth("Name"));
}

// The tests need a QApplication for their widgets. The .moc include after this line is required
// because a Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestReportWindow)
#include "test_reportwindow.moc"
