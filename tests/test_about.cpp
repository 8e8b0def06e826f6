/*
 * Builds the WABOUT dialog on the stack and checks its look, its pictures and the ways it closes.
 * Tests that need the box modal hand a callback to whenModal before calling exec(), because exec()
 * blocks until the box closes and the callback drives it from inside. The countdown is run both by
 * calling tick() directly and by letting the real timer fire, and either way must end at 0 with
 * the box closed and the timer stopped.
 */
#include "platform/Look.h"
#include "platform/Twips.h"
#include "support/ModalAnswer.h"
#include "ui/about/PictureBox.h"
#include "ui/about/ProgramIcon.h"
#include "ui/about/WABOUT.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace corv;

namespace {

QPushButton *okButton(WABOUT *box)
{
    return box->findChild<QPushButton *>(QStringLiteral("waOk"));
}

} // namespace

class TestAbout : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void layout();
    void geometry_data();
    void geometry();
    void pictures();
    void okCloses();
    void startUpCountdownClosesAfter15Ticks();
    void timerDrivesTheCountdown();
    void fromTheMenuTheTimerStaysOff();
};

// QTest runs this after each test function and each data row. It keeps events going until no
// top-level widget is left, so a box that outlives its test is reported here and does not disturb
// the next one.
void TestAbout::cleanup()
{
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestAbout::layout()
{
    WABOUT box;
    QVERIFY(box.windowTitle().isEmpty());
    // A border only: no title bar, control menu, minimise or maximise box.
    const Qt::WindowFlags flags = box.windowFlags();
    QVERIFY(flags & Qt::CustomizeWindowHint);
    QVERIFY(!(flags & (Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                       Qt::WindowCloseButtonHint)));
    QCOMPARE(box.size(), twipsRect(0, 0, 6930, 6975).size());

    auto *label1 = box.findChild<QLabel *>(QStringLiteral("Label1"));
    auto *label2 = box.findChild<QLabel *>(QStringLiteral("Label2"));
    auto *label3 = box.findChild<QLabel *>(QStringLiteral("Label3"));
    QVERIFY(label1->text().isEmpty());
    QCOMPARE(label1->frameShape(), QFrame::Box);
    QCOMPARE(label2->text(), QStringLiteral("CORVELANTINE v2.0"));
    QCOMPARE(label2->frameShape(), QFrame::Box);
    QCOMPARE(label2->alignment(), Qt::AlignLeft | Qt::AlignTop);
    QVERIFY(!label3->text().isEmpty());
    QCOMPARE(okButton(&box)->text(), QStringLiteral("&Ok"));

    // The frame lies behind the title, the title behind the credit line.
    const QObjectList children = box.children();
    // Qt paints siblings in the order of children(), so a lower index lies further back.
    QVERIFY(children.indexOf(label1) < children.indexOf(label2));
    QVERIFY(children.indexOf(label2) < children.indexOf(label3));

    // The casts give the braced list a single element type; the mixed pointer types would not
    // deduce.
    for (QWidget *w : {static_cast<QWidget *>(&box), static_cast<QWidget *>(label1), static_cast<QWidget *>(label2),
                       static_cast<QWidget *>(label3), static_cast<QWidget *>(okButton(&box))}) {
        // The colour is looked up under the role the widget itself paints with, since a button's
        // background role differs from a label's.
        QCOMPARE(w->palette().color(w->backgroundRole()), kAboutPink);
        QVERIFY(w->autoFillBackground());
    }

    auto *timer = box.findChild<QTimer *>(QStringLiteral("atimer"));
    QCOMPARE(timer, box.timer());
    // With the countdown of 15 checked below, 15 ticks of 32000 ms keep an untouched box open for
    // 480000 ms, which is eight minutes.
    QCOMPARE(timer->interval(), 32000);
    QVERIFY(!timer->isActive());
    QCOMPARE(box.countdown(), 15);

    box.show();
    // Focus exists only in an active window, so asking for the focus widget before this wait could
    // give null.
    QVERIFY(QTest::qWaitForWindowActive(&box));
    QCOMPARE(QApplication::focusWidget(), okButton(&box));
}

void TestAbout::geometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    QTest::newRow("Label1") << "Label1" << QRect(840, 240, 5175, 975);
    QTest::newRow("Label2") << "Label2" << QRect(960, 360, 4935, 735);
    QTest::newRow("Label3") << "Label3" << QRect(1200, 720, 3615, 255);
    QTest::newRow("Image1") << "Image1" << QRect(840, 1440, 2895, 1935);
    QTest::newRow("Image2") << "Image2" << QRect(5040, 1440, 975, 975);
    QTest::newRow("waOk") << "waOk" << QRect(5040, 2640, 975, 735);
}

void TestAbout::geometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    WABOUT box;
    auto *w = box.findChild<QWidget *>(name);
    QVERIFY(w);
    // The expected rectangle goes through twipsRect() as well, so the rounding to pixels is that
    // function's and not repeated here. The geometry is relative to the widget's parent.
    QCOMPARE(w->geometry(), twipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
}

void TestAbout::pictures()
{
    WABOUT box;
    const QPixmap setting = box.findChild<PictureBox *>(QStringLiteral("Image1"))->picture();
    const QPixmap streamers = box.findChild<PictureBox *>(QStringLiteral("Image2"))->picture();
    QCOMPARE(setting.size(), QSize(38, 33));
    QCOMPARE(streamers.size(), QSize(32, 32));

    // Stretched pixel by pixel: a grab of the box shows the picture's own colours
    // at the centre of each enlarged pixel, not blends of them.
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    auto *image1 = box.findChild<PictureBox *>(QStringLiteral("Image1"));
    const QImage shown = image1->grab().toImage();
    const QImage source = setting.toImage();
    // The factors come from the grabbed image and not from the widget's size, so they also hold on
    // a screen with a device pixel ratio above 1. With sx = 5, source column 3 is read at int(3.5
    // * 5) = 17, the middle of columns 15 to 19.
    const double sx = double(shown.width()) / source.width();
    const double sy = double(shown.height()) / source.height();
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            const QColor want = source.pixelColor(x, y);
            if (want.alpha() < 255)
                continue; // transparent: the box shows through
            const QColor got = shown.pixelColor(int((x + 0.5) * sx), int((y + 0.5) * sy));
            QCOMPARE(got.rgb(), want.rgb());
        }
    }

    const QIcon icon = programIcon();
    QVERIFY(!icon.isNull());
    // value(0) gives an invalid size for an empty list, so an icon without sizes fails the
    // comparison instead of reading past the end.
    QCOMPARE(icon.availableSizes().value(0), QSize(32, 32));
}

void TestAbout::okCloses()
{
    WABOUT box;
    // The countdown is started so that the button is tried while the timer is running.
    box.startCountdown();
    test::whenModal<WABOUT>([](WABOUT *shown) { QTest::mouseClick(okButton(shown), Qt::LeftButton); });
    QCOMPARE(box.exec(), int(QDialog::Accepted));
    QVERIFY(!box.isVisible());
}

void TestAbout::startUpCountdownClosesAfter15Ticks()
{
    WABOUT box;
    box.startCountdown();
    QVERIFY(box.timer()->isActive());

    QList<int> countdownAfterTick;
    bool openAfter14 = false;
    bool timerOnAfter14 = false;
    bool closedAfter15 = false;
    // Results are only recorded here and compared after exec() returns: a failing QCOMPARE would
    // leave just the lambda, and the box would stay open with exec() waiting.
    test::whenModal<WABOUT>([&](WABOUT *shown) {
        // Fourteen ticks take the countdown from 15 to 1 with the box still open; the fifteenth
        // reaches 0 and closes it.
        for (int i = 0; i < 14; ++i) {
            shown->tick();
            countdownAfterTick.append(shown->countdown());
        }
        openAfter14 = shown->isVisible();
        timerOnAfter14 = shown->timer()->isActive();
        shown->tick();
        closedAfter15 = !shown->isVisible();
        if (!closedAfter15)
            shown->reject(); // keep the test from hanging; the checks below fail
    });
    const int result = box.exec();

    QCOMPARE(countdownAfterTick, (QList<int>{14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    QVERIFY(openAfter14);
    QVERIFY(timerOnAfter14);
    QVERIFY(closedAfter15);
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(box.countdown(), 0);
    QVERIFY(!box.timer()->isActive());

    // No value survives: the next box starts again at 15, with the timer off.
    WABOUT next;
    QCOMPARE(next.countdown(), 15);
    QVERIFY(!next.timer()->isActive());
}

void TestAbout::timerDrivesTheCountdown()
{
    // The real timer, sped up: its ticks run the same countdown to the end.
    WABOUT box;
    box.startCountdown();
    // Changing the interval of a running timer restarts it, so the 15 ticks need some 15 ms, well
    // within the five seconds QTRY_VERIFY waits by default.
    box.timer()->setInterval(1);
    box.show();
    QTRY_VERIFY(!box.isVisible());
    QCOMPARE(box.countdown(), 0);
    QVERIFY(!box.timer()->isActive());
}

void TestAbout::fromTheMenuTheTimerStaysOff()
{
    WABOUT box;
    // Both flags start at the failing value, so the checks cannot pass unless the callback has
    // run.
    bool timerOn = true;
    bool stillOpen = false;
    test::whenModal<WABOUT>([&](WABOUT *shown) {
        timerOn = shown->timer()->isActive();
        stillOpen = shown->isVisible() && shown->countdown() == 15;
        QTest::mouseClick(okButton(shown), Qt::LeftButton);
    });
    box.exec();
    QVERIFY(!timerOn);
    QVERIFY(stillOpen);
}

QTEST_MAIN(TestAbout)
#include "test_about.moc"
