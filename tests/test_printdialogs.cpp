/*
 * Drives the two print dialogs as a user would, with keys and clicks, and checks what they leave
 * in PrintValues, which test and dialog share. The page range dialog is opened with show(), so a
 * test goes straight on to type and click. The printing dialog blocks in exec(), so the answer to
 * it has to be set up with whenModal() before that call. Where messages matter, a ScriptedMessages
 * is made on the common services before the dialog, and its record shows what the user was told.
 */
#include "printing/PrintValues.h"
#include "printing/WPRCNL.h"
#include "printing/WPRPG.h"
#include "support/ModalAnswer.h"
#include "support/ScriptedMessages.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace corv;
using corv::test::ScriptedMessages;
using corv::test::whenModal;

namespace {

// The boxes open filled in, so without clear() the keys would add to that text. Typing key by key
// puts the box's own limits to work; an empty text leaves the box empty.
void retype(QLineEdit *box, const QString &text)
{
    box->clear();
    QTest::keyClicks(box, text);
}

} // namespace

class TestPrintDialogs : public QObject {
    Q_OBJECT
    corv::Services services_;
private slots:
    void cleanup();

    void rangeDialogOpensWithWholeReport();
    void invalidRange_data();
    void invalidRange();
    void validRange_data();
    void validRange();
    void boxesTakeTwoDigits();
    void cancelStoresZeroWithoutChecking_data();
    void cancelStoresZeroWithoutChecking();

    void printingDialogClosesItself();
    void printingDialogCancel_data();
    void printingDialogCancel();
    void printingDialogKeepsArrowOverBusyPreview();
};

// Runs after every test row. Hidden windows count too, so a dialog that closed but was never
// destroyed fails here and not in a later test. QTRY_VERIFY keeps handling events, which gives
// windows time to go.
void TestPrintDialogs::cleanup()
{
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestPrintDialogs::rangeDialogOpensWithWholeReport()
{
    PrintValues values;
    WPRPG dialog(7, values, services_);
    dialog.show();
    auto *fpg = dialog.findChild<QLineEdit *>("fpg");
    auto *tpg = dialog.findChild<QLineEdit *>("tpg");
    QVERIFY(fpg && tpg);
    QCOMPARE(fpg->text(), QString("1"));
    QCOMPARE(tpg->text(), QString("7"));
    QTRY_COMPARE(dialog.focusWidget(), fpg);
}

// Rows with two good numbers break a single rule: 4 to 3 has the wrong order, 1 to 6 passes the
// last page, and 2 to 2 is in order but lies outside a one-page report.
void TestPrintDialogs::invalidRange_data()
{
    QTest::addColumn<int>("pageCount");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("from 0") << 5 << "0"
                            << "5";
    QTest::newRow("from empty") << 5 << ""
                                << "5";
    QTest::newRow("from not a number") << 5 << "x1"
                                       << "5";
    QTest::newRow("from negative") << 5 << "-1"
                                   << "5";
    QTest::newRow("to empty") << 5 << "1"
                              << "";
    QTest::newRow("to below from") << 5 << "4"
                                   << "3";
    QTest::newRow("to above pageCount") << 5 << "1"
                                        << "6";
    QTest::newRow("both beyond a one-page report") << 1 << "2"
                                                   << "2";
}

// Each bad range is refused with the one message; the dialog stays with the
// texts as typed and nothing is stored.
void TestPrintDialogs::invalidRange()
{
    QFETCH(int, pageCount);
    QFETCH(QString, from);
    QFETCH(QString, to);

    ScriptedMessages messages(services_);
    PrintValues values;
    // 42 is neither a page in any row nor the 0 that a cancel stores, so a write of either kind
    // would show.
    values.printFromPage = 42;
    values.printToPage = 42;
    WPRPG dialog(pageCount, values, services_);
    dialog.show();
    auto *fpg = dialog.findChild<QLineEdit *>("fpg");
    auto *tpg = dialog.findChild<QLineEdit *>("tpg");
    retype(fpg, from);
    retype(tpg, to);
    QTest::mouseClick(dialog.findChild<QPushButton *>("cOk"), Qt::LeftButton);

    // One message for the whole range, not one for each box. The count is checked before the next
    // lines index entry 0.
    QCOMPARE(messages.asked().size(), 1);
    QCOMPARE(messages.asked()[0].text, QString("Invalid Page Number Range"));
    QCOMPARE(messages.asked()[0].title, QString("ERROR"));
    QCOMPARE(messages.asked()[0].buttons, MsgButtons::Ok);
    QVERIFY(dialog.isVisible());
    QCOMPARE(fpg->text(), from);
    QCOMPARE(tpg->text(), to);
    QCOMPARE(values.printFromPage, int16_t(42));
    QCOMPARE(values.printToPage, int16_t(42));
}

// Leading digits count and the rest is dropped: "3x" is page 3, while "x1" in the table above is
// refused. A blank in front is skipped.
void TestPrintDialogs::validRange_data()
{
    QTest::addColumn<int>("pageCount");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("fromPage");
    QTest::addColumn<int>("toPage");
    QTest::newRow("whole report") << 5 << "1"
                                  << "5" << 1 << 5;
    QTest::newRow("one page") << 5 << "3"
                              << "3" << 3 << 3;
    QTest::newRow("last page") << 5 << "5"
                               << "5" << 5 << 5;
    QTest::newRow("digit then letter") << 5 << "3x"
                                       << "4" << 3 << 4;
    QTest::newRow("leading blank") << 5 << " 2"
                                   << " 3" << 2 << 3;
    QTest::newRow("two digits") << 12 << "10"
                                << "12" << 10 << 12;
    // More pages than two digits can name: every page can still be asked for.
    QTest::newRow("more than 99 pages") << 120 << "99"
                                        << "120" << 99 << 120;
}

void TestPrintDialogs::validRange()
{
    QFETCH(int, pageCount);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, fromPage);
    QFETCH(int, toPage);

    ScriptedMessages messages(services_);
    PrintValues values;
    WPRPG dialog(pageCount, values, services_);
    dialog.show();
    retype(dialog.findChild<QLineEdit *>("fpg"), from);
    retype(dialog.findChild<QLineEdit *>("tpg"), to);
    QTest::mouseClick(dialog.findChild<QPushButton *>("cOk"), Qt::LeftButton);

    QVERIFY(messages.asked().isEmpty());
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(values.printFromPage, int16_t(fromPage));
    QCOMPARE(values.printToPage, int16_t(toPage));
}

// With 40 pages the third key is dropped and "123" stays "12". The 120-page row above gets three
// digits in, so the limit depends on the page count.
void TestPrintDialogs::boxesTakeTwoDigits()
{
    PrintValues values;
    WPRPG dialog(40, values, services_);
    dialog.show();
    auto *fpg = dialog.findChild<QLineEdit *>("fpg");
    retype(fpg, "123");
    QCOMPARE(fpg->text(), QString("12"));
}

void TestPrintDialogs::cancelStoresZeroWithoutChecking_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Cancel button") << false;
    QTest::newRow("Escape key") << true;
}

// OK would refuse the 0 typed below, so an empty message record shows that cancelling skips the
// check. Only printToPage becomes 0, a value no accepted range gives, as the first page is at
// least 1 and the last never below it. printFromPage keeps its 2.
void TestPrintDialogs::cancelStoresZeroWithoutChecking()
{
    QFETCH(bool, escape);

    ScriptedMessages messages(services_);
    PrintValues values;
    values.printFromPage = 2;
    values.printToPage = 3;
    WPRPG dialog(5, values, services_);
    dialog.show();
    auto *fpg = dialog.findChild<QLineEdit *>("fpg");
    retype(fpg, "0");
    if (escape)
        QTest::keyClick(fpg, Qt::Key_Escape);
    else
        QTest::mouseClick(dialog.findChild<QPushButton *>("cCancel"), Qt::LeftButton);

    QVERIFY(messages.asked().isEmpty());
    QVERIFY(!dialog.isVisible());
    QCOMPARE(values.printToPage, int16_t(0));
    QCOMPARE(values.printFromPage, int16_t(2));
}

// Opening clears a cancel left from before; the pause ends with no cancel.
void TestPrintDialogs::printingDialogClosesItself()
{
    PrintValues values;
    values.cancelPrinting = 'y';
    // The 20 keeps the pause short enough to wait out; the tests that cancel pass 600000.
    WPRCNL dialog(values, nullptr, 20);
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(values.cancelPrinting, 'n');
}

void TestPrintDialogs::printingDialogCancel_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Cancel button") << false;
    QTest::newRow("Escape key") << true;
}

void TestPrintDialogs::printingDialogCancel()
{
    QFETCH(bool, escape);

    PrintValues values;
    // Long enough that only the user can close it.
    WPRCNL dialog(values, nullptr, 600000);
    // Has to come before exec(), which returns only once the dialog has closed. The lambda runs
    // from inside that call.
    whenModal<WPRCNL>([escape](WPRCNL *modal) {
        if (escape)
            QTest::keyClick(modal, Qt::Key_Escape);
        else
            QTest::mouseClick(modal->findChild<QPushButton *>("pCancel"), Qt::LeftButton);
    });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QCOMPARE(values.cancelPrinting, 'y');
}

void TestPrintDialogs::printingDialogKeepsArrowOverBusyPreview()
{
    // Declared before the dialog that is given its address, so it is destroyed after it.
    QWidget preview;
    preview.setCursor(Qt::WaitCursor);
    preview.show();
    PrintValues values;
    WPRCNL dialog(values, &preview, 600000);
    // Neither of the two shapes compared below, so an arrow can only come from the callback. That
    // reads the cursor while the dialog is open and then cancels, which lets exec() return.
    Qt::CursorShape shape = Qt::BlankCursor;
    whenModal<WPRCNL>([&shape](WPRCNL *modal) {
        shape = modal->cursor().shape();
        QTest::mouseClick(modal->findChild<QPushButton *>("pCancel"), Qt::LeftButton);
    });
    dialog.exec();
    QCOMPARE(shape, Qt::ArrowCursor);
    QCOMPARE(preview.cursor().shape(), Qt::WaitCursor);
}

QTEST_MAIN(TestPrintDialogs)
#include "test_printdialogs.moc"
