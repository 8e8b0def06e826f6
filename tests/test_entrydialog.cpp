/*
 * Drives the entry dialog through its widgets with keys, mouse clicks, pastes and drops, and
 * checks both what it shows and what it does to the list. Dinner supplies a known list and edit
 * state; Dialog sets the kind of entry in that state, builds the dialog on it and looks up its
 * controls by object name. The state has to be complete before the dialog is built, because the
 * constructor reads it. Most tests show the dialog without blocking, while runModal runs one
 * through exec() with a script.
 */
#include "model/EditState.h"
#include "model/GuestList.h"
#include "model/Lines.h"
#include "platform/Look.h"
#include "platform/Twips.h"
#include "support/ModalAnswer.h"
#include "support/ScriptedMessages.h"
#include "ui/entry/EntryPicture.h"
#include "ui/entry/WADD.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <memory>

using namespace corv;
using corv::test::ScriptedMessages;

namespace {

const QString kAdded = QStringLiteral("Entry ADDED Successfully");
const QString kNameHint = QStringLiteral("Name = 3 to 30 characters long");

// The length is passed on because a string_view need not end in a null.
QString q(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Meals Beef and Fish; guests Brown (Fish, 12) and Green; table 5 full; the
// reserve name Jones.
struct Dinner {
    // The dialog works on these two objects directly, so a Dinner must be declared before the
    // dialog that uses it and outlive it.
    GuestList list;
    EditState edit;
    Dinner()
    {
        // Beef gets position 0 and Fish 1 in the list. The drop-down starts with a blank item, so
        // there they are 1 and 2.
        list.addMeal("Beef", 0);
        list.addMeal("Fish", 0);
        list.addGuest("Brown", 1, 12);
        list.addGuest("Green", -1, 0);
        // Seat101 to Seat150 fill table 5 to its limit of 50, which makes 52 guests with Brown and
        // Green.
        for (int i = 1; i <= kTableCapacity; ++i)
            list.addGuest("Seat" + std::to_string(100 + i), -1, 5);
        list.addReserve("Jones");
        // Filling the list is not a change the tests want to see; after this, dataChanged() tells
        // whether the dialog touched it.
        list.setDataChanged(false);
    }
    // An unknown name gives an empty string, so a comparison fails with a readable result instead
    // of indexing at -1.
    std::string guest(const char *name) const
    {
        const int p = list.findGuest(name);
        return p < 0 ? std::string() : std::string(list.guests()[size_t(p)]);
    }
};

// The result is null when the name is missing or belongs to a control of another type. The warning
// then names the control before the caller runs into the null.
template <typename T> T *child(QWidget *dialog, const char *name)
{
    T *w = dialog->findChild<T *>(QLatin1String(name));
    if (!w)
        qWarning("no control %s", name);
    return w;
}

// The dialog owns its controls; the plain pointers are valid as long as dlg lives.
struct Dialog {
    std::unique_ptr<WADD> dlg;
    QLineEdit *aname = nullptr;
    QComboBox *ameal = nullptr;
    QLineEdit *atable = nullptr;
    QLabel *acname = nullptr;
    QLabel *astatus = nullptr;
    QPushButton *aOk = nullptr;
    QPushButton *aDone = nullptr;
    QPushButton *aCancel = nullptr;

    // Writes the kind of entry before building the dialog, which reads it in its constructor. A
    // test that changes or moves an entry must have set the selection, and for a move the name,
    // before coming here.
    Dialog(Services &services, Dinner &d, char entryList, char mode, bool move = false)
    {
        d.edit.entryList = entryList;
        d.edit.entryMode = mode;
        d.edit.moveFlag = move;
        dlg = std::make_unique<WADD>(d.list, d.edit, services);
        aname = child<QLineEdit>(dlg.get(), "aname");
        ameal = child<QComboBox>(dlg.get(), "ameal");
        atable = child<QLineEdit>(dlg.get(), "atable");
        acname = child<QLabel>(dlg.get(), "acname");
        astatus = child<QLabel>(dlg.get(), "astatus");
        aOk = child<QPushButton>(dlg.get(), "aOk");
        aDone = child<QPushButton>(dlg.get(), "aDone");
        aCancel = child<QPushButton>(dlg.get(), "aCancel");
    }
    // Waits for the window to become active, since focusWidget() stays null and focus checks fail
    // without an active window. False means the wait timed out.
    bool show()
    {
        dlg->show();
        return QTest::qWaitForWindowActive(dlg.get());
    }
    bool popupOpen() const { return ameal->view()->isVisible(); }
    // Picks a drop-down item the way a user does: the open list, arrows, Enter.
    void chooseMeal(int index)
    {
        // The list may be open already, because entering the meal field opens it. Home goes to the
        // blank item and each Down moves one further, so index 2 is Fish.
        if (!popupOpen())
            ameal->showPopup();
        QAbstractItemView *view = ameal->view();
        QTest::keyClick(view, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Return);
    }
};

// Closes the dialog if a failed check left it open, so the test fails instead of hanging.
int runModal(WADD &dlg, std::function<void()> script, bool &finished)
{
    finished = false;
    // Set up before exec(), which does not return until the dialog closes; the script runs inside
    // that call.
    corv::test::whenModal<WADD>([&](WADD *) {
        script();
        finished = true;
        // A failed check returns from the script alone, so control still comes here and exec() can
        // end.
        if (dlg.isVisible())
            dlg.reject();
    });
    return dlg.exec();
}

} // namespace

class TestEntryDialog : public QObject {
    Q_OBJECT
    corv::Services services_;
private slots:
    void cleanup();

    void layoutOfTheGuestForm_data();
    void layoutOfTheGuestForm();
    void narrowForms_data();
    void narrowForms();
    void captions_data();
    void captions();
    void lookAndPicture();
    void mealDropDown();

    void typingIsFiltered_data();
    void typingIsFiltered();
    void typingOverASelection();
    void pastingIsFiltered();
    void contextMenuPasteIsFiltered();
    void dropsAndInputMethodsAreFiltered();

    void refusals_data();
    void refusals();
    void runOfAddsEndedByDone();
    void doneFlagAndEmptyEntry();
    void reserveAddsUntilFull();
    void changeGuestMealAndTable();
    void unchangedGuestEnterGoesToMeal();
    void unchangedReserveEnterCloses();
    void mealRenameReachesGuests();
    void moveToGuestList();
    void moveToReserveList();
    void moveWithEnterInTable();
    void statusHints();
    void noDefaultButtonAndEscStaysOpen();
    void cancelKeepsEarlierAdds();
};

// Runs after each test and each data row. It waits, since a closed menu or popup may be deleted
// only when events are processed, and a window left over could take the focus from the next test.
void TestEntryDialog::cleanup()
{
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestEntryDialog::layoutOfTheGuestForm_data()
{
    // clang-format off
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    QTest::newRow("Label1") << "Label1" << QRect(240, 120, 1335, 255);
    QTest::newRow("aname") << "aname" << QRect(240, 360, 4575, 285);
    // The fixed name shares the place of the edit field: a move shows this label, any other entry
    // shows the field.
    QTest::newRow("acname") << "acname" << QRect(240, 360, 4575, 255);
    QTest::newRow("alblmeal") << "alblmeal" << QRect(4800, 120, 495, 255);
    QTest::newRow("ameal") << "ameal" << QRect(4800, 360, 2175, 300);
    QTest::newRow("albltable") << "albltable" << QRect(6960, 120, 495, 255);
    QTest::newRow("atable") << "atable" << QRect(6960, 360, 495, 285);
    QTest::newRow("aOk") << "aOk" << QRect(360, 960, 1455, 615);
    QTest::newRow("aDone") << "aDone" << QRect(1800, 960, 1455, 615);
    QTest::newRow("aCancel") << "aCancel" << QRect(3240, 960, 1455, 615);
    // The frame goes round the three buttons: it spans 240 to 4815 across and 840 to 1695 down,
    // and they lie within 360 to 4695 and 960 to 1575.
    QTest::newRow("Label2") << "Label2" << QRect(240, 840, 4575, 855);
    QTest::newRow("astatus") << "astatus" << QRect(240, 1800, 4575, 255);
    QTest::newRow("Image1") << "Image1" << QRect(5040, 840, 2415, 1215);
    // clang-format on
}

void TestEntryDialog::layoutOfTheGuestForm()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    Dinner d;
    Dialog w(services_, d, 'g', 'a');
    QWidget *control = w.dlg->findChild<QWidget *>(name);
    QVERIFY(control);
    // The expected place goes through the same twip conversion, so the table above can stay in
    // twips.
    QCOMPARE(control->geometry(), twipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    // That is 7695 twips. The table field and the picture both end at 7455, which leaves the 240
    // on the right that the form also has on the left.
    QCOMPARE(w.dlg->width(), twipsToPixels(7725 - 30));
    // Everything fits inside the client area.
    QVERIFY(w.dlg->rect().contains(control->geometry()));
}

void TestEntryDialog::narrowForms_data()
{
    // clang-format off
    QTest::addColumn<char>("entryList");
    QTest::addColumn<bool>("move");
    QTest::addColumn<int>("nameWidth");
    QTest::addColumn<int>("maxLength");
    QTest::newRow("meal") << 'm' << false << 3015 << 20;
    QTest::newRow("reserve") << 'r' << false << 4575 << 30;
    QTest::newRow("move to reserve") << 'r' << true << 4575 << 30;
    // clang-format on
}

void TestEntryDialog::narrowForms()
{
    QFETCH(char, entryList);
    QFETCH(bool, move);
    QFETCH(int, nameWidth);
    QFETCH(int, maxLength);
    Dinner d;
    // Needed by the row that moves a guest: the selected line and its name must be in the edit
    // state before the dialog is built.
    d.edit.selGuest = 0;
    d.edit.moveName = guestName(d.list.guests()[0]);
    Dialog w(services_, d, entryList, 'a', move);
    // Shown first, because isVisible() is false for every control of a hidden window and the
    // checks below would prove nothing.
    QVERIFY(w.show());
    QCOMPARE(w.dlg->width(), twipsToPixels(5190 - 30));
    QCOMPARE(w.aname->width(), twipsToPixels(nameWidth));
    QCOMPARE(w.aname->maxLength(), maxLength);
    for (const char *hidden : {"alblmeal", "ameal", "albltable", "atable"})
        QVERIFY2(!w.dlg->findChild<QWidget *>(hidden)->isVisible(), hidden);
    QCOMPARE(w.aname->isVisible(), !move);
    QCOMPARE(w.acname->isVisible(), move);
    for (const char *shown : {"Label1", "aOk", "aDone", "aCancel", "Label2", "astatus"})
        QVERIFY2(w.dlg->findChild<QWidget *>(shown)->isVisible(), shown);
}

void TestEntryDialog::captions_data()
{
    // clang-format off
    QTest::addColumn<char>("entryList");
    QTest::addColumn<char>("mode");
    QTest::addColumn<bool>("move");
    QTest::addColumn<QString>("caption");
    // The blanks at the end belong to the caption: the add and change captions are 19 characters
    // long, the two move captions 20.
    QTest::newRow("add guest") << 'g' << 'a' << false << "ADD To Guest List  ";
    QTest::newRow("add reserve") << 'r' << 'a' << false << "ADD To Reserve List";
    QTest::newRow("add meal") << 'm' << 'a' << false << "ADD To Meal List   ";
    QTest::newRow("change guest") << 'g' << 'c' << false << "CHANGE Guest List  ";
    QTest::newRow("change reserve") << 'r' << 'c' << false << "CHANGE Reserve List";
    QTest::newRow("change meal") << 'm' << 'c' << false << "CHANGE Meal List   ";
    QTest::newRow("move to guests") << 'g' << 'a' << true << "Move To Guest List  ";
    QTest::newRow("move to reserve") << 'r' << 'a' << true << "Move To Reserve List";
    // clang-format on
}

void TestEntryDialog::captions()
{
    QFETCH(char, entryList);
    QFETCH(char, mode);
    QFETCH(bool, move);
    QFETCH(QString, caption);
    Dinner d;
    // The change rows load the selected line in the constructor, so each list needs a valid
    // selection.
    d.edit.selGuest = d.edit.selReserve = d.edit.selMeal = 0;
    Dialog w(services_, d, entryList, mode, move);
    QCOMPARE(w.dlg->windowTitle(), caption);
}

void TestEntryDialog::lookAndPicture()
{
    Dinner d;
    Dialog w(services_, d, 'g', 'a');
    QCOMPARE(w.dlg->palette().color(QPalette::Window), kLightGrey);
    for (QWidget *field : {static_cast<QWidget *>(w.aname), static_cast<QWidget *>(w.atable)})
        QCOMPARE(field->palette().color(QPalette::Base), kCyan);
    QCOMPARE(w.ameal->palette().color(QPalette::Button), kCyan);
    // findChildren also returns widgets nested inside controls, such as the parts of the
    // drop-down; the check of the parent leaves those out.
    for (QWidget *control : w.dlg->findChildren<QWidget *>()) {
        if (control->parent() != w.dlg.get())
            continue;
        QVERIFY2(control->font().bold(), qPrintable(control->objectName()));
        QCOMPARE(control->font().pointSizeF(), 8.25);
    }
    const QImage picture = entryPicture();
    QCOMPARE(picture.size(), QSize(38, 33));
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            colours.insert(picture.pixel(x, y));
    // More than three colours shows that a real picture was drawn and not a plain area; sixteen is
    // the most it may use.
    QVERIFY(colours.size() > 3 && colours.size() <= 16);
    auto *image = child<QLabel>(w.dlg.get(), "Image1");
    // The picture is 38 by 33 pixels, but the label must hold a copy scaled to its own full size.
    QCOMPARE(image->pixmap().size(), image->size());
}

void TestEntryDialog::mealDropDown()
{
    Dinner d;
    Dialog w(services_, d, 'g', 'a');
    // The blank item and the two meals. Each text is padded to the 20 characters of a meal name,
    // the blank one included.
    QCOMPARE(w.ameal->count(), 3);
    QCOMPARE(w.ameal->itemText(0), QString(20, ' '));
    QCOMPARE(w.ameal->itemText(1), QString("Beef").leftJustified(20));
    QCOMPARE(w.ameal->itemText(2), QString("Fish").leftJustified(20));
    QCOMPARE(w.ameal->currentIndex(), 0);
    QVERIFY(w.show());
    QVERIFY(!w.popupOpen());

    // Entering the field drops its list open; Enter in the list picks and moves on.
    QTest::keyClicks(w.aname, "Smith");
    QTest::keyClick(w.aname, Qt::Key_Return);
    // Polled, since the list may open only after the key has been handled.
    QTRY_VERIFY(w.popupOpen());
    QCOMPARE(w.aname->text(), QString("Smith"));
    w.chooseMeal(2);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.atable));
    QVERIFY(!w.popupOpen());
    QCOMPARE(w.ameal->currentIndex(), 2);

    // Tab back into it opens it again.
    QTest::keyClick(w.atable, Qt::Key_Backtab, Qt::ShiftModifier);
    QTRY_VERIFY(w.popupOpen());

    // Tab in the open list closes it and goes on with the highlighted meal, so a
    // user tabbing through the fields can type the table next.
    QTest::keyClick(w.ameal->view(), Qt::Key_Up);
    QTest::keyClick(w.ameal->view(), Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.atable));
    QVERIFY(!w.popupOpen());
    QCOMPARE(w.ameal->currentIndex(), 1);
    QTest::keyClicks(w.atable, "7");
    QCOMPARE(w.atable->text(), QString("7"));

    // Shift+Tab in the open list goes back to the name.
    QTest::keyClick(w.atable, Qt::Key_Backtab, Qt::ShiftModifier);
    QTRY_VERIFY(w.popupOpen());
    QTest::keyClick(w.ameal->view(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.aname));
    QVERIFY(!w.popupOpen());
}

void TestEntryDialog::typingIsFiltered_data()
{
    // clang-format off
    QTest::addColumn<char>("entryList");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("field");
    QTest::newRow("one space between words") << 'g' << "Smith  Jones" << "Smith Jones";
    // A guest name takes the apostrophe and the comma, but the hyphen and the slash are dropped.
    QTest::newRow("guest separators") << 'g' << "O'Hara,-Lee/Ann" << "O'Hara,LeeAnn";
    // A meal keeps the hyphen and loses the apostrophe and the comma. Both slashes after the space
    // go too, so one space is left between the words.
    QTest::newRow("meal separators") << 'm' << "Fish-n'Chips, //Peas" << "Fish-nChips Peas";
    QTest::newRow("symbols") << 'r' << "Zo!@#$%^&*()_+=.;:<>?\"[]{}|\\~`e" << "Zoe";
    // The first 20 of the 28 characters fill the field; the space and "Special" find no room.
    QTest::newRow("meal at most 20") << 'm' << "Chicken Tikka Masala Special" << "Chicken Tikka Masala";
    QTest::newRow("name at most 30") << 'g' << QString(35, 'x') << QString(30, 'x');
    // clang-format on
}

void TestEntryDialog::typingIsFiltered()
{
    QFETCH(char, entryList);
    QFETCH(QString, keys);
    QFETCH(QString, field);
    Dinner d;
    Dialog w(services_, d, entryList, 'a');
    QVERIFY(w.show());
    // The keys go in one at a time, so each is judged against the text already in the field.
    QTest::keyClicks(w.aname, keys);
    QCOMPARE(w.aname->text(), field);

    // Backspace does nothing; Delete removes.
    QTest::keyClick(w.aname, Qt::Key_Backspace);
    QCOMPARE(w.aname->text(), field);
    QTest::keyClick(w.aname, Qt::Key_Home);
    QTest::keyClick(w.aname, Qt::Key_Delete);
    QCOMPARE(w.aname->text(), field.mid(1));
}

void TestEntryDialog::typingOverASelection()
{
    Dinner d;
    Dialog w(services_, d, 'g', 'a');
    QVERIFY(w.show());
    QTest::keyClicks(w.aname, "Smith Jones");

    // Over "Jones": a space there would follow the space before it.
    w.aname->setSelection(6, 5);
    QTest::keyClicks(w.aname, " ,");
    QCOMPARE(w.aname->text(), QString("Smith Jones"));
    QCOMPARE(w.aname->selectedText(), QString("Jones"));
    // K replaces the selection, and the other two letters follow at the cursor.
    QTest::keyClicks(w.aname, "Kay");
    QCOMPARE(w.aname->text(), QString("Smith Kay"));

    // Over "Smith": a separator there would stand before the space.
    w.aname->setSelection(0, 5);
    QTest::keyClick(w.aname, Qt::Key_Apostrophe);
    QCOMPARE(w.aname->text(), QString("Smith Kay"));

    // Over the whole field everything starts afresh.
    w.aname->selectAll();
    // Two spaces are taken at the very start, although a second one between words is refused. They
    // are trimmed later, when the entry is checked.
    QTest::keyClicks(w.aname, "  Al");
    QCOMPARE(w.aname->text(), QString("  Al"));
}

void TestEntryDialog::pastingIsFiltered()
{
    Dinner d;
    Dialog w(services_, d, 'g', 'a');
    QVERIFY(w.show());
    QClipboard *clipboard = QGuiApplication::clipboard();

    // The second space, the hyphen, the exclamation mark and the line end are dropped, and the
    // apostrophe stays.
    clipboard->setText(QStringLiteral("Mary  O'Neil-Smith!\n"));
    QTest::keyClick(w.aname, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.aname->text(), QString("Mary O'NeilSmith"));

    // Shift+Insert over a selection, next to a separator.
    w.aname->setSelection(5, 11);
    clipboard->setText(QStringLiteral(" ,Lee"));
    QTest::keyClick(w.aname, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(w.aname->text(), QString("Mary Lee"));

    // Nothing that survives leaves the selection alone.
    w.aname->setSelection(5, 3);
    // Neither character is allowed, so nothing is left to insert and the paste must not count as
    // an empty replacement.
    clipboard->setText(QStringLiteral("!?"));
    QTest::keyClick(w.aname, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.aname->text(), QString("Mary Lee"));
    QCOMPARE(w.aname->selectedText(), QString("Lee"));

    // The length limit holds for pasted text too.
    w.aname->selectAll();
    // Ten characters more than a name may have; the first 30 are kept.
    clipboard->setText(QString(40, 'z'));
    QTest::keyClick(w.aname, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.aname->text(), QString(30, 'z'));
}

void TestEntryDialog::contextMenuPasteIsFiltered()
{
    Dinner d;
    Dialog w(services_, d, 'm', 'a');
    QVERIFY(w.show());
    QTest::keyClicks(w.aname, "Fish");
    QGuiApplication::clipboard()->setText(QStringLiteral("--n' Chips"));

    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), w.aname->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(w.aname, &event);
    QMenu *menu = nullptr;
    // The assignment is repeated on every poll, so menu is set once the popup appears. If none
    // does, the test ends here with menu still null.
    QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
    // Looked up by object name, which unlike the text of the item does not depend on the language.
    QAction *paste = menu->findChild<QAction *>(QStringLiteral("edit-paste"));
    QVERIFY(paste);
    QVERIFY(paste->isEnabled());
    paste->trigger();
    // Triggering the action from code leaves the menu open, and cleanup() would wait for it in
    // vain.
    menu->close();
    // After "Fish" the first hyphen is taken and the second refused, the apostrophe is dropped,
    // and the space before "Chips" stays.
    QCOMPARE(w.aname->text(), QString("Fish-n Chips"));
}

void TestEntryDialog::dropsAndInputMethodsAreFiltered()
{
    Dinner d;
    Dialog w(services_, d, 'g', 'a');
    QVERIFY(w.show());
    QTest::keyClicks(w.aname, "Ann");
    // A letter outside A-Z, typed with its own key.
    QTest::sendKeyEvent(QTest::Click, w.aname, Qt::Key_Eacute, QString::fromUtf8("é"), Qt::NoModifier);
    QCOMPARE(w.aname->text(), QString("Ann"));

    QVERIFY(!w.aname->acceptDrops());
    QMimeData mime;
    mime.setText(QStringLiteral("!! Bad--Text !!"));
    const QPointF at(w.aname->rect().center());
    // The events go straight to the field, so its own handling is tested even though it has said
    // that it accepts no drops.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.aname, &enter);
    QVERIFY(!enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.aname, &drop);
    QCOMPARE(w.aname->text(), QString("Ann"));

    // Text still being composed is not part of the field yet; the commit below is what has to be
    // filtered.
    QInputMethodEvent compose(QStringLiteral("e"), {});
    QApplication::sendEvent(w.aname, &compose);
    QInputMethodEvent commit;
    // After "Ann" the first space is taken. The second, the accented letter and the hyphen are
    // dropped, which gives "Ann Lee".
    commit.setCommitString(QString::fromUtf8("  é-Lee"));
    QApplication::sendEvent(w.aname, &commit);
    QCOMPARE(w.aname->text(), QString("Ann Lee"));
}

void TestEntryDialog::refusals_data()
{
    // clang-format off
    QTest::addColumn<char>("entryList");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("field");
    // Two letters remain without the space. The table is wrong as well, but the name is checked
    // first and is the one reported.
    QTest::newRow("short name") << 'g' << " ab" << "0" << "Name Must Be 3 To 30 Characters" << "aname";
    QTest::newRow("table 0") << 'g' << "Smith" << "0" << "Table # Must Be Blank or = 1 To 99" << "atable";
    QTest::newRow("table x5") << 'g' << "Smith" << "x5" << "Table # Must Be Blank or = 1 To 99" << "atable";
    // The leading zero does not matter: "05" is table 5, which Dinner has filled.
    QTest::newRow("full table") << 'g' << "Smith" << "05"
                                << "Selected Table is FULL, The Limit is 50 guests" << "atable";
    QTest::newRow("in reserve list") << 'g' << "JONES" << "" << "Name Is Allready In The Reserve List" << "aname";
    // Names are matched without regard to case or spaces, so this is Brown.
    QTest::newRow("in guest list") << 'r' << "b r o w n" << "" << "Name Is Allready In The guest List" << "aname";
    QTest::newRow("short meal") << 'm' << "Pi" << "" << "Meal Must Be 3 To 20 Characters" << "aname";
    QTest::newRow("meal on offer") << 'm' << "fish" << "" << "Meal Is Allready In The Meal List" << "aname";
    // clang-format on
}

void TestEntryDialog::refusals()
{
    QFETCH(char, entryList);
    QFETCH(QString, name);
    QFETCH(QString, table);
    QFETCH(QString, message);
    QFETCH(QString, field);
    // Takes the place of the message boxes, which would otherwise wait for an answer, and records
    // each one for the checks below.
    ScriptedMessages messages(services_);
    Dinner d;
    const auto guests = d.list.guests();
    const auto reserves = d.list.reserves();
    const auto meals = d.list.meals();
    Dialog w(services_, d, entryList, 'a');
    QVERIFY(w.show());
    QTest::keyClicks(w.aname, name);
    // The rows for the reserve and meal forms have an empty table text, so no key is sent to the
    // field those forms hide.
    QTest::keyClicks(w.atable, table);
    QTest::mouseClick(w.aOk, Qt::LeftButton);

    QCOMPARE(messages.asked().size(), 1);
    QCOMPARE(messages.asked()[0].text, message);
    QCOMPARE(messages.asked()[0].title, QString("ERROR"));
    QCOMPARE(messages.asked()[0].buttons, MsgButtons::Ok);
    QCOMPARE(messages.asked()[0].icon, MsgIcon::None);
    QVERIFY(w.dlg->isVisible());
    // The flag is 'y' after a refusal too, so it does not tell whether an entry went into the
    // list.
    QCOMPARE(w.dlg->acceptedFlag(), 'y');
    auto *edit = child<QLineEdit>(w.dlg.get(), qPrintable(field));
    // The field at fault gets the focus with its whole text selected, so the next key replaces it.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(edit));
    QVERIFY(!edit->text().isEmpty());
    QCOMPARE(edit->selectedText(), edit->text());
    // The short name comes back without its leading space.
    if (name.startsWith(' '))
        QCOMPARE(w.aname->text(), name.trimmed());
    QVERIFY(d.list.guests() == guests && d.list.reserves() == reserves && d.list.meals() == meals);
    QVERIFY(!d.list.dataChanged());
}

void TestEntryDialog::runOfAddsEndedByDone()
{
    Dinner d;
    d.edit.entryList = 'g';
    d.edit.entryMode = 'a';
    WADD dlg(d.list, d.edit, services_);
    bool finished = false;
    // Run through exec(), as a modal dialog, so its result code can be checked along with the
    // list.
    const int result = runModal(
        dlg,
        [&] {
            auto *aname = child<QLineEdit>(&dlg, "aname");
            auto *ameal = child<QComboBox>(&dlg, "ameal");
            auto *atable = child<QLineEdit>(&dlg, "atable");
            auto *astatus = child<QLabel>(&dlg, "astatus");
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(aname));

            // Name, Enter, meal from the open list, table, Enter.
            QTest::keyClicks(aname, "Smith");
            QTest::keyClick(aname, Qt::Key_Return);
            QTRY_VERIFY(ameal->view()->isVisible());
            // The list opens on the blank item, so one Down reaches Beef.
            QTest::keyClick(ameal->view(), Qt::Key_Down);
            QTest::keyClick(ameal->view(), Qt::Key_Return);
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(atable));
            QTest::keyClicks(atable, "7");
            QTest::keyClick(atable, Qt::Key_Return);
            QCOMPARE(astatus->text(), kAdded);
            // The fields must be empty and the name must have the focus again, or the next guest
            // could not be typed straight away.
            QCOMPARE(aname->text(), QString());
            QCOMPARE(atable->text(), QString());
            QCOMPARE(ameal->currentIndex(), 0);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(aname));

            // The first key of the next entry brings the hint back.
            QTest::keyClicks(aname, "T");
            QCOMPARE(astatus->text(), kNameHint);
            QTest::keyClicks(aname, "aylor");
            QTest::mouseClick(child<QPushButton>(&dlg, "aOk"), Qt::LeftButton);
            QCOMPARE(astatus->text(), kAdded);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(aname));

            QTest::mouseClick(child<QPushButton>(&dlg, "aDone"), Qt::LeftButton);
        },
        finished);
    QVERIFY(finished);
    QCOMPARE(result, int(QDialog::Accepted));
    QVERIFY(dlg.doneFlag());
    // A guest line has 33 characters for the name, 23 for the meal and 2 for the table, which is
    // set to the right: 58 in all. Taylor has neither meal nor table, so that line is blank after
    // the name.
    QCOMPARE(q(d.guest("Smith")), QString("Smith").leftJustified(33) + QString("Beef").leftJustified(23) + " 7");
    QCOMPARE(q(d.guest("Taylor")), QString("Taylor").leftJustified(58));
    // Dinner's 52 guests and the two added here.
    QCOMPARE(d.list.guestCount(), 54);
}

void TestEntryDialog::doneFlagAndEmptyEntry()
{
    ScriptedMessages messages(services_);
    Dinner d;
    Dialog w(services_, d, 'g', 'a');
    QVERIFY(w.show());
    // Ok with everything empty is a short name...
    QTest::mouseClick(w.aOk, Qt::LeftButton);
    QCOMPARE(messages.asked().size(), 1);
    QCOMPARE(messages.asked()[0].text, QString("Name Must Be 3 To 30 Characters"));
    // ...and so is Done with a table typed.
    QTest::keyClicks(w.atable, "3");
    QTest::mouseClick(w.aDone, Qt::LeftButton);
    QCOMPARE(messages.asked().size(), 2);
    // The flag is set by the press itself, even though the entry was refused and the dialog stays
    // open.
    QVERIFY(w.dlg->doneFlag());
    QVERIFY(w.dlg->isVisible());
    // Once Done has been pressed, Ok with empty fields does nothing at all.
    w.atable->clear();
    QTest::mouseClick(w.aOk, Qt::LeftButton);
    QCOMPARE(messages.asked().size(), 2);
    // The flag goes back to 'n' because this press led to no check at all, unlike the first Ok,
    // which asked about the same empty form.
    QCOMPARE(w.dlg->acceptedFlag(), 'n');
    QVERIFY(w.dlg->isVisible());
    // Done with empty fields closes without adding.
    QTest::mouseClick(w.aDone, Qt::LeftButton);
    QVERIFY(!w.dlg->isVisible());
    QCOMPARE(w.dlg->result(), int(QDialog::Accepted));
    QVERIFY(!d.list.dataChanged());
}

void TestEntryDialog::reserveAddsUntilFull()
{
    // Jones is there already, so the loop adds Spare101 to Spare197 and leaves room for two more
    // names.
    Dinner d;
    for (int i = d.list.reserveCount(); i < kMaxReserves - 2; ++i)
        d.list.addReserve("Spare" + std::to_string(100 + i));
    Dialog w(services_, d, 'r', 'a');
    QVERIFY(w.show());
    // Enter in the reserve name confirms, and the field is ready for the next.
    QTest::keyClicks(w.aname, "Adams");
    QTest::keyClick(w.aname, Qt::Key_Return);
    QCOMPARE(w.astatus->text(), kAdded);
    QCOMPARE(w.aname->text(), QString());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.aname));
    QVERIFY(w.dlg->isVisible());
    // The hundredth name closes the dialog.
    QTest::keyClicks(w.aname, "Baker");
    QTest::keyClick(w.aname, Qt::Key_Return);
    QVERIFY(!w.dlg->isVisible());
    QCOMPARE(d.list.reserveCount(), kMaxReserves);
}

void TestEntryDialog::changeGuestMealAndTable()
{
    Dinner d;
    d.edit.selGuest = d.list.findGuest("Brown");
    Dialog w(services_, d, 'g', 'c');
    // Checked before the dialog is shown: the constructor has loaded the selected guest.
    QCOMPARE(w.aname->text(), QString("Brown"));
    QCOMPARE(w.ameal->currentText().trimmed(), QString("Fish"));
    QCOMPARE(w.atable->text(), QString("12"));
    QVERIFY(w.show());

    // Selected first, so that the 3 replaces the 12.
    w.atable->selectAll();
    QTest::keyClicks(w.atable, "3");
    w.chooseMeal(1);
    QTest::mouseClick(w.aOk, Qt::LeftButton);
    QVERIFY(!w.dlg->isVisible());
    QVERIFY(w.dlg->doneFlag());
    QCOMPARE(q(d.guest("Brown")), QString("Brown").leftJustified(33) + QString("Beef").leftJustified(23) + " 3");
    // Position 1 is Fish. Brown was its one guest, and the change must give back both that meal
    // and the seat at table 12.
    QCOMPARE(mealCount(d.list.meals()[1]), 0);
    QCOMPARE(d.list.guestsAtTable(12), 0);
    QVERIFY(derivedDataConsistent(d.list.state()));

    // A guest without meal or table opens with the blank item and an empty table.
    d.edit.selGuest = d.list.findGuest("Green");
    Dialog green(services_, d, 'g', 'c');
    QCOMPARE(green.ameal->currentIndex(), 0);
    QCOMPARE(green.atable->text(), QString());
}

void TestEntryDialog::unchangedGuestEnterGoesToMeal()
{
    Dinner d;
    d.edit.selGuest = d.list.findGuest("Brown");
    Dialog w(services_, d, 'g', 'c');
    QVERIFY(w.show());
    const auto before = d.list.guests();
    w.atable->setFocus();
    QTest::keyClick(w.atable, Qt::Key_Return);
    QVERIFY(w.dlg->isVisible());
    // Nothing differs from the stored guest, so Enter in the table commits nothing and goes on to
    // the meal.
    QCOMPARE(w.dlg->acceptedFlag(), 'n');
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.ameal));
    QTRY_VERIFY(w.popupOpen());
    // The open list is a window of its own and is closed before the test ends.
    w.ameal->hidePopup();
    QVERIFY(d.list.guests() == before);
    QVERIFY(!d.list.dataChanged());
}

void TestEntryDialog::unchangedReserveEnterCloses()
{
    Dinner d;
    d.edit.selReserve = 0;
    Dialog w(services_, d, 'r', 'c');
    QCOMPARE(w.aname->text(), QString("Jones"));
    QVERIFY(w.show());
    QTest::keyClick(w.aname, Qt::Key_Return);
    QVERIFY(!w.dlg->isVisible());
    QVERIFY(!d.list.dataChanged());

    // A changed name is replaced and the dialog closes as well.
    Dialog again(services_, d, 'r', 'c');
    QVERIFY(again.show());
    again.aname->selectAll();
    // The selection in edit is still 0, so this dialog changes the same reserve name.
    QTest::keyClicks(again.aname, "Jonas");
    QTest::keyClick(again.aname, Qt::Key_Return);
    QVERIFY(!again.dlg->isVisible());
    QCOMPARE(q(d.list.reserves()[0]).trimmed(), QString("Jonas"));
}

void TestEntryDialog::mealRenameReachesGuests()
{
    ScriptedMessages messages(services_);
    Dinner d;
    // Brown and Carter now both have Fish, so the rename has two guests to reach.
    d.list.addGuest("Carter", 1, 0);
    d.edit.selMeal = 1;
    Dialog w(services_, d, 'm', 'c');
    QCOMPARE(w.aname->text(), QString("Fish"));
    QVERIFY(w.show());

    // Another meal's name is refused...
    w.aname->selectAll();
    QTest::keyClicks(w.aname, "BEEF");
    // Refused through Done here and accepted through Ok below, so both buttons are seen to lead to
    // the check.
    QTest::mouseClick(w.aDone, Qt::LeftButton);
    QCOMPARE(messages.asked().size(), 1);
    QCOMPARE(messages.asked()[0].text, QString("Meal Is Allready In The Meal List"));
    QCOMPARE(w.aname->selectedText(), QString("BEEF"));
    QVERIFY(w.dlg->isVisible());

    // ...a new one renames the meal of every guest who has it.
    QTest::keyClicks(w.aname, "Trout");
    QTest::mouseClick(w.aOk, Qt::LeftButton);
    QVERIFY(!w.dlg->isVisible());
    QCOMPARE(d.list.findMeal("Fish"), -1);
    // The renamed meal is found by its name, so the check does not depend on its position. Its
    // count of 2 must come over from Fish.
    QCOMPARE(mealCount(d.list.meals()[size_t(d.list.findMeal("Trout"))]), 2);
    QCOMPARE(q(guestMeal(d.guest("Brown"))).trimmed(), QString("Trout"));
    QCOMPARE(q(guestMeal(d.guest("Carter"))).trimmed(), QString("Trout"));
}

void TestEntryDialog::moveToGuestList()
{
    Dinner d;
    d.edit.selReserve = 0;
    // The selection says which line leaves the reserve list, and the name is what the dialog
    // shows; a move needs both.
    d.edit.moveName = d.list.reserves()[0];
    Dialog w(services_, d, 'g', 'a', true);
    QVERIFY(w.show());
    QVERIFY(!w.aname->isVisible());
    QVERIFY(w.acname->isVisible());
    QCOMPARE(w.acname->text().trimmed(), QString("Jones"));
    QCOMPARE(w.acname->geometry(), twipsRect(240, 360, 4575, 255));
    // The name cannot be edited: the first field is the meal, whose list opens.
    QTRY_VERIFY(w.popupOpen());
    w.chooseMeal(2);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.atable));
    QTest::keyClicks(w.atable, "9");
    QTest::mouseClick(w.aOk, Qt::LeftButton);
    QVERIFY(!w.dlg->isVisible());
    // One press does both halves of the move: the name leaves the reserve list and joins the
    // guests with its meal and table.
    QCOMPARE(d.list.reserveCount(), 0);
    QCOMPARE(q(d.guest("Jones")), QString("Jones").leftJustified(33) + QString("Fish").leftJustified(23) + " 9");
    QVERIFY(derivedDataConsistent(d.list.state()));
}

void TestEntryDialog::moveToReserveList()
{
    Dinner d;
    d.edit.selGuest = d.list.findGuest("Brown");
    d.edit.moveName = guestName(d.list.guests()[size_t(d.edit.selGuest)]);
    Dialog w(services_, d, 'r', 'a', true);
    QVERIFY(w.show());
    QCOMPARE(w.acname->text().trimmed(), QString("Brown"));
    // Done completes a move in the same way as Ok does for a move to the guests.
    QTest::mouseClick(w.aDone, Qt::LeftButton);
    QVERIFY(!w.dlg->isVisible());
    QCOMPARE(d.list.findGuest("Brown"), -1);
    QCOMPARE(d.list.findReserve("Brown"), 0);
    // A reserve name has no meal, so Fish must lose the guest it had.
    QCOMPARE(mealCount(d.list.meals()[1]), 0);
}

void TestEntryDialog::moveWithEnterInTable()
{
    ScriptedMessages messages(services_);
    Dinner d;
    d.edit.selReserve = 0;
    d.edit.moveName = d.list.reserves()[0];
    Dialog w(services_, d, 'g', 'a', true);
    QVERIFY(w.show());
    QTRY_VERIFY(w.popupOpen());
    // Closed without a choice, so Jones moves with no meal.
    w.ameal->hidePopup();
    // A full table is still refused during a move...
    QTest::keyClicks(w.atable, "5");
    QTest::keyClick(w.atable, Qt::Key_Return);
    QCOMPARE(messages.asked().size(), 1);
    QCOMPARE(messages.asked()[0].text, QString("Selected Table is FULL, The Limit is 50 guests"));
    QCOMPARE(w.atable->selectedText(), QString("5"));
    QVERIFY(w.dlg->isVisible());
    // ...and Enter in the table completes the move and closes.
    QTest::keyClicks(w.atable, "6");
    QTest::keyClick(w.atable, Qt::Key_Return);
    QVERIFY(!w.dlg->isVisible());
    QCOMPARE(guestTable(d.guest("Jones")), 6);
    QCOMPARE(d.list.reserveCount(), 0);
}

void TestEntryDialog::statusHints()
{
    Dinner d;
    Dialog w(services_, d, 'g', 'a');
    QVERIFY(w.show());
    // Polled, since the hint follows the focus, which the name may get only after the window is
    // active.
    QTRY_COMPARE(w.astatus->text(), kNameHint);
    w.atable->setFocus(Qt::TabFocusReason);
    QCOMPARE(w.astatus->text(), QString("Table = Blank or 1 to 99"));
    w.aOk->setFocus(Qt::TabFocusReason);
    // A button has no hint, so the line goes blank and does not keep that of the last field.
    QCOMPARE(w.astatus->text(), QString());
    w.ameal->setFocus(Qt::TabFocusReason);
    QCOMPARE(w.astatus->text(), QString("Meal = Blank or meal from List"));
    QTRY_VERIFY(w.popupOpen());
    // Closed before going on, as an open list would hold the keyboard.
    w.ameal->hidePopup();
    w.aDone->setFocus(Qt::TabFocusReason);
    QCOMPARE(w.astatus->text(), QString());

    // After an add the message stays while the focus moves, until a key in a field.
    QTest::keyClicks(w.aname, "Smith");
    QTest::mouseClick(w.aOk, Qt::LeftButton);
    QCOMPARE(w.astatus->text(), kAdded);
    w.atable->setFocus(Qt::TabFocusReason);
    QCOMPARE(w.astatus->text(), kAdded);
    // The hint that replaces the message is that of the field with the key, here the table.
    QTest::keyClick(w.atable, Qt::Key_1);
    QCOMPARE(w.astatus->text(), QString("Table = Blank or 1 to 99"));

    // The meal form needs its own dialog, because the kind of entry is fixed when the dialog is
    // built.
    Dinner m;
    Dialog meal(services_, m, 'm', 'a');
    QVERIFY(meal.show());
    QTRY_COMPARE(meal.astatus->text(), QString("Meal = 3 to 20 characters long"));
}

void TestEntryDialog::noDefaultButtonAndEscStaysOpen()
{
    ScriptedMessages messages(services_);
    Dinner d;
    Dialog w(services_, d, 'g', 'a');
    QVERIFY(w.show());
    // Qt makes buttons in a dialog autoDefault unless told otherwise, and Enter in a field would
    // then press one of them.
    for (QPushButton *b : {w.aOk, w.aDone, w.aCancel})
        QVERIFY(!b->isDefault() && !b->autoDefault());
    // Esc rejects a QDialog by default, so it is tried both on the dialog and from a field.
    QTest::keyClick(w.dlg.get(), Qt::Key_Escape);
    QTest::keyClick(w.aname, Qt::Key_Escape);
    QVERIFY(w.dlg->isVisible());
    // Enter in the guest name only moves on; nothing is confirmed.
    QTest::keyClicks(w.aname, "Smith");
    QTest::keyClick(w.aname, Qt::Key_Return);
    QTRY_VERIFY(w.popupOpen());
    w.ameal->hidePopup();
    QVERIFY(messages.asked().isEmpty());
    QCOMPARE(d.list.findGuest("Smith"), -1);
    // A focused button answers Enter.
    w.aCancel->setFocus(Qt::TabFocusReason);
    // Enter still works on the button that has the focus, though none is the default.
    QTest::keyClick(w.aCancel, Qt::Key_Return);
    QVERIFY(!w.dlg->isVisible());
    // Cancel is the way to this result; Done gives Accepted even when nothing was added.
    QCOMPARE(w.dlg->result(), int(QDialog::Rejected));
}

void TestEntryDialog::cancelKeepsEarlierAdds()
{
    Dinner d;
    Dialog w(services_, d, 'm', 'a');
    QVERIFY(w.show());
    QTest::keyClicks(w.aname, "Veal");
    // The meal goes into the list at this point, so Cancel later drops no more than what is still
    // in the field.
    QTest::keyClick(w.aname, Qt::Key_Return);
    QCOMPARE(w.astatus->text(), kAdded);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.aname));
    QTest::keyClicks(w.aname, "Lamb");
    QTest::mouseClick(w.aCancel, Qt::LeftButton);
    QVERIFY(!w.dlg->isVisible());
    QCOMPARE(d.list.mealsOnOffer(), 3);
    // Added after Beef and Fish, so it has position 2.
    QCOMPARE(d.list.findMeal("Veal"), 2);
    QCOMPARE(d.list.findMeal("Lamb"), -1);
}

// Creates the QApplication that widgets, focus and the clipboard need.
QTEST_MAIN(TestEntryDialog)
#include "test_entrydialog.moc"
