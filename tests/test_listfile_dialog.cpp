// The real file dialog, driven through its widgets.
#include "platform/QtFileDialogService.h"
#include "support/ModalAnswer.h"
#include "support/ScriptedMessages.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace corv;
using corv::test::ScriptedMessages;

namespace {

using corv::test::whenModal;

// Works only on Qt's own widget dialog, where the name box is a child called "fileNameEdit";
// findChild() would give null for a native one.
void typeName(QFileDialog *dialog, const QString &text)
{
    auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    // Typing goes to the focused name box, as a person's would.
    dialog->activateWindow();
    (void)QTest::qWaitForWindowActive(dialog);
    edit->setFocus();
    // The box may already hold the last file's name, and the typed characters would be added to
    // it.
    edit->clear();
    QTest::keyClicks(edit, text);
    // Return is handled inside this call, so whatever the dialog opens in reply, such as the
    // overwrite question, runs before typeName() comes back.
    QTest::keyClick(edit, Qt::Key_Return);
}

// Types a name into the dialog and presses Return.
void answerWith(const QString &text)
{
    // Call this before choose(), which blocks while its dialog is up. The text is captured by
    // value because the handler runs after this function has returned.
    whenModal<QFileDialog>([text](QFileDialog *dialog) { typeName(dialog, text); });
}

// Leaves an empty file. A failure aborts the run, since a QVERIFY here would only leave this
// helper and let the test go on.
void touch(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot create %s", qPrintable(path));
}

} // namespace

class TestListFileDialog : public QObject {
    Q_OBJECT
    corv::Services services_;
    // Declared after services_, from which it is built. cleanup() fails a test that left any
    // message here.
    ScriptedMessages unexpected_{services_}; // no other test expects a message
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void bareNameGetsTheDefaultSuffix();
    void extensionTest_data();
    void extensionTest();
    void filterShowsListFilesInAnyCase();
    void overwriteQuestionReturnsToTheDialog();
    void missingFolderIsRefused();
    void cancelKeepsTheLastName();

private:
    // Needs init() to have run. Qt Test calls the _data functions before init(), so their tables
    // hold bare names and the test adds the folder.
    QString path(const QString &name) const { return QDir(dir_->path()).filePath(name); }
    // A first choice by full path, so the dialogs after it start in the test folder.
    void chooseFirst(QtFileDialogService &service);

    std::unique_ptr<QTemporaryDir> dir_;
};

void TestListFileDialog::initTestCase()
{
    // The widget dialog keeps its history in the settings; keep ours out of the user's.
    QStandardPaths::setTestModeEnabled(true);
}

void TestListFileDialog::init()
{
    // A new folder for each test and each data row, so a file left by one can't raise the
    // overwrite question in another.
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void TestListFileDialog::cleanup()
{
    // value(0) gives an empty entry when nothing was asked, where first() would need a list with
    // something in it.
    QVERIFY2(unexpected_.asked().isEmpty(), qPrintable(unexpected_.asked().value(0).text));
    // Closed dialogs may be deleted a little later; the wait runs the event loop until they are
    // gone, and only then is their folder removed.
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
    dir_.reset();
}

// Types "first" and expects "first.LST" back. The service only returns a path and creates no file,
// so later dialogs don't list it. A failed check here leaves this helper only, and the calling
// test runs on, marked as failed.
void TestListFileDialog::chooseFirst(QtFileDialogService &service)
{
    answerWith(path("first"));
    const FileChoice first = service.choose(nullptr, FileDialogKind::Save);
    QVERIFY(!first.cancelled);
    QCOMPARE(first.path, path("first.LST"));
    QCOMPARE(service.initialName(), path("first.LST"));
}

void TestListFileDialog::bareNameGetsTheDefaultSuffix()
{
    QtFileDialogService service(unexpected_);
    chooseFirst(service);

    // The next dialog, of the other kind, offers the last name; a bare name gets LST.
    QString offered, folder, filter;
    // Both start at the opposite of the expected value, so a handler that never ran fails the
    // checks below.
    QFileDialog::AcceptMode mode = QFileDialog::AcceptSave;
    bool native = true;
    // Everything is read before typeName(), because its Return closes the dialog. Capturing by
    // reference works since choose() runs the handler while these locals live.
    whenModal<QFileDialog>([&](QFileDialog *dialog) {
        offered = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text();
        folder = dialog->directory().absolutePath();
        filter = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"))->currentText();
        mode = dialog->acceptMode();
        native = !dialog->testOption(QFileDialog::DontUseNativeDialog);
        typeName(dialog, QStringLiteral("party"));
    });
    const FileChoice choice = service.choose(nullptr, FileDialogKind::Open);
    QCOMPARE(offered, QStringLiteral("first.LST"));
    QCOMPARE(folder, QDir(dir_->path()).absolutePath());
    QCOMPARE(filter, QStringLiteral("Data Files(*.LST)"));
    QCOMPARE(mode, QFileDialog::AcceptOpen);
    QVERIFY(!native);
    QVERIFY(!choice.cancelled);
    // No party.LST exists in the folder, so Open hands back a name without requiring the file.
    QCOMPARE(choice.path, path("party.LST"));
    QCOMPARE(choice.bareName, QStringLiteral("party.LST"));
    QVERIFY(!choice.extensionDiffers);
    QCOMPARE(service.initialName(), path("party.LST"));
}

void TestListFileDialog::extensionTest_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chosen");
    // True when the part after the last dot isn't LST in any case. "smith.party" therefore counts
    // as having the extension "party": it is flagged, and no LST is added.
    QTest::addColumn<bool>("differs");
    QTest::newRow("txt") << "notes.txt"
                         << "notes.txt" << true;
    QTest::newRow("lower-case lst") << "party.lst"
                                    << "party.lst" << false;
    QTest::newRow("mixed case") << "party.Lst"
                                << "party.Lst" << false;
    QTest::newRow("another dot") << "smith.party"
                                 << "smith.party" << true;
}

void TestListFileDialog::extensionTest()
{
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    QFETCH(bool, differs);
    QtFileDialogService service(unexpected_);
    // A new service knows no folder yet, so the full path is typed.
    answerWith(path(typed));
    const FileChoice choice = service.choose(nullptr, FileDialogKind::Save);
    // A differing extension is only reported in the result; the choice still goes through.
    QVERIFY(!choice.cancelled);
    QCOMPARE(choice.path, path(chosen));
    QCOMPARE(choice.extensionDiffers, differs);
    // The dialog offers even a refused name the next time.
    QCOMPARE(service.initialName(), path(chosen));
}

void TestListFileDialog::filterShowsListFilesInAnyCase()
{
    // The names differ by more than case, so both files can exist on a file system that ignores
    // case.
    touch(path("upper.LST"));
    touch(path("lower.lst"));
    touch(path("notes.txt"));
    QtFileDialogService service(unexpected_);
    chooseFirst(service);

    QStringList shown;
    whenModal<QFileDialog>([&](QFileDialog *dialog) {
        auto *view = dialog->findChild<QListView *>(QStringLiteral("listView"));
        auto names = [view] {
            QStringList out;
            // The rows under the root index are the entries of the folder the dialog shows.
            const QModelIndex root = view->rootIndex();
            for (int r = 0; r < view->model()->rowCount(root); ++r)
                out << view->model()->index(r, 0, root).data().toString();
            // Sorted so the comparison doesn't depend on the order the dialog uses.
            out.sort();
            return out;
        };
        // The folder is read in the background.
        (void)QTest::qWaitFor([&] { return names().size() >= 2; }, 10000);
        // Read again after the wait, whose result is dropped: on a timeout the comparison below
        // shows which names were there.
        shown = names();
        dialog->reject();
    });
    QVERIFY(service.choose(nullptr, FileDialogKind::Open).cancelled);
    QCOMPARE(shown, QStringList({"lower.lst", "upper.LST"}));
}

void TestListFileDialog::overwriteQuestionReturnsToTheDialog()
{
    touch(path("old.LST"));
    QtFileDialogService service(unexpected_);
    chooseFirst(service);

    QString question;
    bool dialogStillOpen = false;
    whenModal<QFileDialog>([&](QFileDialog *dialog) {
        // Armed before "old" is typed, because the question opens inside that call. The steps are:
        // old, question, No, the same dialog again, new. The innermost handler may run after the
        // outer one has ended, so it copies the dialog pointer.
        whenModal<QMessageBox>([&, dialog](QMessageBox *box) {
            question = box->text();
            box->button(QMessageBox::No)->click();
            whenModal<QFileDialog>([&, dialog](QFileDialog *again) {
                dialogStillOpen = again == dialog;
                typeName(again, QStringLiteral("new"));
            });
        });
        typeName(dialog, QStringLiteral("old"));
    });
    const FileChoice choice = service.choose(nullptr, FileDialogKind::Save);
    // Only "old" was typed, so the suffix is added before the check for an existing file.
    QVERIFY2(question.contains(QStringLiteral("old.LST")), qPrintable(question));
    QVERIFY(dialogStillOpen);
    QCOMPARE(choice.path, path("new.LST"));

    // Opening an existing file asks nothing.
    answerWith(QStringLiteral("old"));
    // The bare name resolves in the test folder because the service remembers where new.LST was
    // chosen.
    QCOMPARE(service.choose(nullptr, FileDialogKind::Open).path, path("old.LST"));
}

void TestListFileDialog::missingFolderIsRefused()
{
    // The refusal is expected here, so it gets its own recorder; in unexpected_ it would fail
    // cleanup().
    ScriptedMessages messages(services_);
    QtFileDialogService service(messages);
    bool dialogStillOpen = false;
    whenModal<QFileDialog>([&](QFileDialog *dialog) {
        typeName(dialog, path("nowhere/list"));
        // typeName() returns once the refusal has been answered. The dialog must still be up then,
        // and reject() is what lets choose() return.
        dialogStillOpen = dialog->isVisible();
        dialog->reject();
    });
    const FileChoice choice = service.choose(nullptr, FileDialogKind::Save);
    QVERIFY(choice.cancelled);
    QVERIFY(dialogStillOpen);
    QCOMPARE(messages.asked().size(), 1);
    // The message names the missing folder, written with the platform's separators.
    QVERIFY2(messages.asked().first().text.contains(QDir::toNativeSeparators(path("nowhere"))),
             qPrintable(messages.asked().first().text));
    QCOMPARE(messages.asked().first().icon, MsgIcon::Stop);
}

void TestListFileDialog::cancelKeepsTheLastName()
{
    QtFileDialogService service(unexpected_);
    chooseFirst(service);
    whenModal<QFileDialog>([](QFileDialog *dialog) { dialog->reject(); });
    const FileChoice choice = service.choose(nullptr, FileDialogKind::Save);
    QVERIFY(choice.cancelled);
    // A cancelled choice must not clear or replace the name that the next dialog offers.
    QCOMPARE(service.initialName(), path("first.LST"));
}

QTEST_MAIN(TestListFileDialog)
#include "test_listfile_dialog.moc"
