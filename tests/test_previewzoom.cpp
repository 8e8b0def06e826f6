/*
 * Opens a report preview window with real data and checks how its picture and controls follow the
 * window size and the chosen zoom. A helper fills a guest list, answers the modal selection dialog
 * and waits until the report shows; the tests then resize the window, set the zoom and read back
 * geometry, scale and pixels. Expected positions are worked out in twips from the first size, plus
 * the pixels by which the window has grown. Drawn content is checked by finding the lowest inked
 * row before and after scaling.
 */
#include "model/GuestList.h"
#include "platform/Twips.h"
#include "reports/ReportPicture.h"
#include "reports/ReportSession.h"
#include "reports/WPRSEL.h"
#include "reports/WPRT.h"
#include "support/FixedDate.h"
#include "support/ModalAnswer.h"

#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace corv;

// Lets the enum travel through a test data column and QFETCH. The macro must stand outside any
// namespace, hence the full name.
Q_DECLARE_METATYPE(corv::WPRT::Zoom)

namespace {

// The preview of a 60-guest Guest List, opened as the Report command opens it.
struct Preview {
    Preview()
    {
        // Names run from "Guest 100" to "Guest 159", all with three digits, so text order and
        // number order agree. Tables go from 1 to 10, six guests to each.
        for (int i = 0; i < 60; ++i)
            list.addGuest("Guest " + std::to_string(100 + i), -1, 1 + i % 10);
        // Has to be set up before the report is opened, since the modal dialog holds up the call
        // below until it is answered.
        corv::test::whenModal<WPRSEL>(
            [](WPRSEL *d) { QTest::mouseClick(d->findChild<QPushButton *>("pOk"), Qt::LeftButton); });
        window = openReportWindow(list, session, open, services, nullptr);
        // The pointer is tested first because it may be null. A failure just warns here; the tests
        // check the window themselves.
        if (!QTest::qWaitFor([this] { return window && window->showsReport(); }))
            qWarning("no report shown");
    }
    ~Preview()
    {
        // The QPointer turns null if the window has already been deleted, which prevents a second
        // delete. This body runs before the members are destroyed, so the window goes while list,
        // session and services still exist.
        if (window)
            delete window.data();
    }
    ReportPicture *picture() const { return window->findChild<ReportPicture *>("pb"); }
    QWidget *child(const char *name) const { return window->findChild<QWidget *>(QString::fromLatin1(name)); }
    // Returns false if the window hasn't taken exactly this size by the end of the wait, as when
    // the size is below its minimum.
    bool resizeTo(QSize size)
    {
        window->resize(size);
        return QTest::qWaitFor([&] { return window->size() == size; });
    }

    Services services;
    corv::test::FixedDate date{services, CalendarDate{2009, 3, 7}};
    GuestList list;
    ReportSession session;
    QPointer<WPRT> open;
    QPointer<WPRT> window;
};

// The lowest row of the grabbed picture with ink on it, in pixels from its top.
int lowestInk(QWidget *w)
{
    // The image is in device pixels, so the row found is divided by the pixel ratio: at ratio 2,
    // row 801 gives 400. The scan goes upwards and stops at the first pixel that isn't pure white;
    // a blank picture gives -1.
    const QImage image = w->grab().toImage();
    for (int y = image.height() - 1; y >= 0; --y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return int(y / image.devicePixelRatio());
    return -1;
}

} // namespace

class TestPreviewZoom : public QObject {
    Q_OBJECT
private slots:
    void firstSizeIsTheSmallestAndUnscaled();
    void pictureUsesTheRoom_data();
    void pictureUsesTheRoom();
};

void TestPreviewZoom::firstSizeIsTheSmallestAndUnscaled()
{
    Preview p;
    QVERIFY(p.window);
    // At 15 twips to the pixel this is 642 by 466 pixels.
    const QSize first = twipsRect(0, 0, 9630, 6990).size();
    QCOMPARE(p.window->size(), first);
    QCOMPARE(p.window->minimumSize(), first);
    QCOMPARE(p.window->zoom(), WPRT::Zoom::FitPage);
    auto *zoom = qobject_cast<QComboBox *>(p.child("pZoom"));
    QVERIFY(zoom);
    QCOMPARE(zoom->count(), 3);
    QCOMPARE(zoom->itemText(0), QString("Fit Page"));
    QCOMPARE(zoom->itemText(1), QString("Fit Width"));
    QCOMPARE(zoom->itemText(2), QString("100 %"));
    // It sits in the strip, clear of the buttons and the page count.
    const QRect z = zoom->geometry();
    QVERIFY(p.child("Shape1")->geometry().contains(z));
    for (const char *other : {"pFormat", "pPrint", "pExit", "pPdf", "Label2", "npg"})
        QVERIFY2(!z.intersects(p.child(other)->geometry()), other);
    // At the first size each choice shows the picture as it always was.
    const QImage asItWas = p.picture()->grab().toImage();
    // FitPage is already set, so the round starts with another choice and ends back on the one it
    // began with.
    for (auto choice : {WPRT::Zoom::Actual, WPRT::Zoom::FitWidth, WPRT::Zoom::FitPage}) {
        p.window->setZoom(choice);
        QCOMPARE(p.window->pictureScale(), 1.0);
        QCOMPARE(p.picture()->grab().toImage(), asItWas);
    }
    QCOMPARE(p.picture()->geometry(), twipsRect(0, 400, 9375, 6495));
    // The size asked for is below the minimum, so the wait must fail and the window must keep its
    // first size.
    QVERIFY(!p.resizeTo({300, 200}));
    QCOMPARE(p.window->size(), first);
}

void TestPreviewZoom::pictureUsesTheRoom_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<WPRT::Zoom>("zoom");
    QTest::addColumn<QString>("fills"); // "height", "width" or "" (its own size)
    // With 15 twips to the pixel the room here is 1383 by 667 and the picture's own size 625 by
    // 433. Height limits the scale to about 1.54, which leaves width to spare; in the tall window
    // of the next row, width is the limit.
    QTest::newRow("wide window, fit page: as tall as the room") << QSize(1400, 700) << WPRT::Zoom::FitPage << "height";
    QTest::newRow("tall window, fit page: as wide as the room") << QSize(800, 1000) << WPRT::Zoom::FitPage << "width";
    QTest::newRow("wide window, fit width") << QSize(1400, 700) << WPRT::Zoom::FitWidth << "width";
    QTest::newRow("tall window, fit width") << QSize(800, 1000) << WPRT::Zoom::FitWidth << "width";
    QTest::newRow("100 %") << QSize(1400, 1000) << WPRT::Zoom::Actual << "";
}

void TestPreviewZoom::pictureUsesTheRoom()
{
    QFETCH(QSize, size);
    QFETCH(WPRT::Zoom, zoom);
    QFETCH(QString, fills);
    Preview p;
    QVERIFY(p.window);
    // Measured before zoom and size change, as the reference for the scaled picture below.
    const int inkAtFirst = lowestInk(p.picture());
    // Rules out a blank or nearly blank picture, whose -1 would make the later comparison
    // meaningless.
    QVERIFY(inkAtFirst > 100);
    p.window->setZoom(zoom);
    QVERIFY(p.resizeTo(size));

    // The picture's room grows with the window; the scroll bar and page count keep to the right edge.
    const QSize first = twipsRect(0, 0, 9630, 6990).size();
    // Growth in pixels over the first size. The picture takes it in both directions, the scroll
    // bar moves by the width and stretches by the height, and the labels just move.
    const QSize extra = size - first;
    QCOMPARE(p.picture()->geometry(), twipsRect(0, 400, 9375, 6495).adjusted(0, 0, extra.width(), extra.height()));
    QCOMPARE(p.child("VScroll1")->geometry(),
             twipsRect(9360, 360, 255, 6615).translated(extra.width(), 0).adjusted(0, 0, 0, extra.height()));
    QVERIFY(p.window->rect().contains(p.child("VScroll1")->geometry()));
    QCOMPARE(p.child("npg")->x(), twipsToPixels(9020) + extra.width());
    QCOMPARE(p.child("Label2")->x(), twipsToPixels(7320) + extra.width());
    QCOMPARE(p.child("Shape1")->width(), twipsToPixels(9615) + extra.width());

    // The drawn rectangle is fractional while the room is in whole pixels, so the comparisons
    // below round it.
    const QRectF shown = p.picture()->pictureRect();
    const QSize room = p.picture()->size();
    const QSizeF own = twipsRect(0, 0, 9375, 6495).size();
    if (fills == "height")
        QCOMPARE(qRound(shown.height()), room.height());
    if (fills == "width")
        QCOMPARE(qRound(shown.width()), room.width());
    if (fills.isEmpty())
        QCOMPARE(shown.size(), own);
    // Fitting the page by width is right only if the height fits too. Fit Width has no such limit.
    if (fills == "width" && zoom == WPRT::Zoom::FitPage)
        QVERIFY(shown.height() <= room.height());
    // Its proportions stay, and what is drawn grows with it, still 25 lines.
    QVERIFY(qAbs(shown.width() / shown.height() - own.width() / own.height()) < 0.002);
    const qreal scale = p.window->pictureScale();
    QVERIFY(qAbs(scale - shown.width() / own.width()) < 0.002);
    QCOMPARE(p.window->lastShownLine() - p.window->firstShownLine() + 1, 25);
    // The surface carries the zoom in its pixel ratio: screen ratio 1 at scale 1.5 gives 1.5.
    QCOMPARE(p.window->surface().devicePixelRatio(), qApp->devicePixelRatio() * scale);
    // Skipped when the picture runs past the bottom of the room, where its last rows can't be
    // grabbed. Fit Width at 1400 by 700 does so, about 958 pixels tall in a room of 667. The
    // tolerance grows with the scale, as rounding at the first size is magnified too.
    if (shown.bottom() <= room.height())
        QVERIFY2(qAbs(lowestInk(p.picture()) - inkAtFirst * scale) <= 2 * scale + 1,
                 qPrintable(QString("ink to %1, at the first size %2, scale %3")
                                .arg(lowestInk(p.picture()))
                                .arg(inkAtFirst)
                                .arg(scale)));
    // Scrolling still moves the lines.
    auto *bar = qobject_cast<QScrollBar *>(p.child("VScroll1"));
    // The bar counts in lines. The 60 guests give more than the 25 lines shown, so 10 is within
    // its range.
    bar->setValue(10);
    QCOMPARE(p.window->firstShownLine(), 10);
}

QTEST_MAIN(TestPreviewZoom)
#include "test_previewzoom.moc"
