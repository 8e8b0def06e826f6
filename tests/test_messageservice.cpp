// The real message box behind the message service: the buttons, icon and title
// asked for are the ones shown, and the button pressed is the answer returned.
#include "platform/QtMessageService.h"
#include "support/ModalAnswer.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>

using namespace corv;

// One table-driven test puts QtMessageService through its button sets: each row holds the
// arguments for show() and what the resulting QMessageBox must look like and return. show() does
// not return until the box is answered, so the test registers a callback with whenModal first.
// That callback records the box's contents and dismisses it, and the comparisons run after show()
// has come back. The enums are declared as metatypes so that they can travel through the typed
// columns of the table.
Q_DECLARE_METATYPE(corv::MsgButtons)
Q_DECLARE_METATYPE(corv::MsgIcon)
Q_DECLARE_METATYPE(corv::MsgAnswer)

class TestMessageService : public QObject {
    Q_OBJECT
private slots:
    void boxShowsWhatWasAsked_data();
    void boxShowsWhatWasAsked();
};

void TestMessageService::boxShowsWhatWasAsked_data()
{
    QTest::addColumn<MsgButtons>("buttons");
    QTest::addColumn<MsgIcon>("icon");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("shownButtons"); // as their captions read
    QTest::addColumn<int>("shownIcon");            // QMessageBox::Icon
    QTest::addColumn<QString>("shownTitle");
    QTest::addColumn<QString>("press"); // a caption, or empty to close the box by Escape
    QTest::addColumn<MsgAnswer>("answer");
    // These captions keep the & that marks the shortcut letter, because text() returns it too. A
    // row's press must equal one of them exactly, or no button is clicked.
    const QStringList ok{"OK"}, yesNo{"&Yes", "&No"}, yesNoCancel{"&Yes", "&No", "Cancel"},
        recover{"&Recover", "&Discard", "Cancel"};
    QTest::newRow("error, OK") << MsgButtons::Ok << MsgIcon::Stop << "ERROR" << ok << int(QMessageBox::Critical)
                               << "ERROR"
                               << "OK" << MsgAnswer::Ok;
    // With an empty title the box must carry the application name that main() sets.
    QTest::newRow("no icon, no title") << MsgButtons::Ok << MsgIcon::None << "" << ok << int(QMessageBox::NoIcon)
                                       << "Corvelantine"
                                       << "OK" << MsgAnswer::Ok;
    QTest::newRow("question, Yes") << MsgButtons::YesNo << MsgIcon::Question << "SWITCH" << yesNo
                                   << int(QMessageBox::Question) << "SWITCH"
                                   << "&Yes" << MsgAnswer::Yes;
    QTest::newRow("question, No") << MsgButtons::YesNo << MsgIcon::Question << "Delete" << yesNo
                                  << int(QMessageBox::Question) << "Delete"
                                  << "&No" << MsgAnswer::No;
    // YesNo has no Cancel button, so Escape is expected to count as No.
    QTest::newRow("question closed by Escape")
        << MsgButtons::YesNo << MsgIcon::Question << "Delete" << yesNo << int(QMessageBox::Question) << "Delete"
        << "" << MsgAnswer::No;
    QTest::newRow("three buttons, Cancel")
        << MsgButtons::YesNoCancel << MsgIcon::Question << "EXIT" << yesNoCancel << int(QMessageBox::Question) << "EXIT"
        << "Cancel" << MsgAnswer::Cancel;
    QTest::newRow("three buttons, No") << MsgButtons::YesNoCancel << MsgIcon::Question << "EXIT" << yesNoCancel
                                       << int(QMessageBox::Question) << "EXIT"
                                       << "&No" << MsgAnswer::No;
    // Here a Cancel button exists, so Escape must give Cancel and not No as in the YesNo row.
    QTest::newRow("three buttons closed by Escape")
        << MsgButtons::YesNoCancel << MsgIcon::Question << "EXIT" << yesNoCancel << int(QMessageBox::Question) << "EXIT"
        << "" << MsgAnswer::Cancel;
    // Only the first element names std::pair; the others take their type from it. *press is the
    // zero terminator for "", so that row is called "recovery, Escape".
    for (const auto &[press, answer] : {std::pair{"&Recover", MsgAnswer::Recover},
                                        {"&Discard", MsgAnswer::Discard},
                                        {"Cancel", MsgAnswer::Cancel},
                                        {"", MsgAnswer::Cancel}})
        QTest::newRow(qPrintable(QStringLiteral("recovery, ") + (*press ? press : "Escape")))
            << MsgButtons::RecoverDiscardCancel << MsgIcon::Question << "" << recover << int(QMessageBox::Question)
            << "Corvelantine" << press << answer;
}

void TestMessageService::boxShowsWhatWasAsked()
{
    QFETCH(MsgButtons, buttons);
    QFETCH(MsgIcon, icon);
    QFETCH(QString, title);
    QFETCH(QStringList, shownButtons);
    QFETCH(int, shownIcon);
    QFETCH(QString, shownTitle);
    QFETCH(QString, press);
    QFETCH(MsgAnswer, answer);
    QStringList seenButtons;
    // No icon has the value -1, so a callback that did not run cannot pass for NoIcon, which is 0.
    int seenIcon = -1;
    QString seenTitle, seenText;
    // Nothing is compared in here: a failing QCOMPARE would return from the lambda only, before
    // the box was dismissed, and show() would go on waiting.
    test::whenModal<QMessageBox>([&](QMessageBox *box) {
        for (QAbstractButton *b : box->buttons())
            seenButtons << b->text();
        seenIcon = int(box->icon());
        seenTitle = box->windowTitle();
        seenText = box->text();
        if (press.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        for (QAbstractButton *b : box->buttons())
            if (b->text() == press)
                QTest::mouseClick(b, Qt::LeftButton);
    });
    QtMessageService service;
    const MsgAnswer got = service.show(nullptr, "Data Has Changed", title, buttons, icon);
    QCOMPARE(got, answer);
    // Both lists are sorted because the order of the buttons varies with the platform's style;
    // only the set of captions matters.
    seenButtons.sort();
    shownButtons.sort();
    QCOMPARE(seenButtons, shownButtons);
    QCOMPARE(seenIcon, shownIcon);
    QCOMPARE(seenTitle, shownTitle);
    QCOMPARE(seenText, QString("Data Has Changed"));
}

// Written out instead of QTEST_MAIN so that the application name is set before the rows with an
// empty title need it.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvelantine")); // as the program names itself
    TestMessageService test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_messageservice.moc"
