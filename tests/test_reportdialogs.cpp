/*
 * Drives the report format dialog WPRSEL as a user would, with mouse clicks and key presses, and
 * checks what it leaves behind in two places: the ReportSelection it is handed and the GuestList.
 * A test fills a list, opens the dialog through the Dialog helper, acts on controls found by
 * object name, and compares. The two results arrive at different times: the kind of report is
 * recorded as soon as an option is clicked, while table range, meal choice and heading wait for
 * OK. Tests that expect a refusal put a ScriptedMessages on the shared services before opening the
 * dialog, then read the recorded message boxes from it.
 */
#include "model/GuestList.h"
#include "model/Lines.h"
#include "reports/WPRSEL.h"
#include "support/ScriptedMessages.h"

#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace corv;
using corv::test::ScriptedMessages;

namespace {

// Meals A, B, C (B chosen by nobody), guests at tables 2 and 5, one guest
// without table or meal, one reserve name.
void fillList(GuestList &list)
{
    // Guests name their meal by its position in this order, so A is 0, B is 1 and C is 2.
    list.addMeal("A", 0);
    list.addMeal("B", 0);
    list.addMeal("C", 0);
    // The arguments after the name are the meal's position and the table. Ann and Cid take A and
    // Bob takes C, which gives the counts 2 and 1 that mealDropDown expects.
    list.addGuest("Ann", 0, 2);
    list.addGuest("Bob", 2, 5);
    list.addGuest("Cid", 0, 5);
    // A meal of -1 means none chosen, and table 0 means not seated.
    list.addGuest("Dee", -1, 0);
    list.addReserve("Zed");
    // Filling is not what the tests look at, so the flag is cleared here; if dataChanged() is true
    // later, the dialog's work set it.
    list.setDataChanged(false);
}

// Opens the dialog for the length of a scope and finds its controls by object name. The dialog
// writes into the list and selection it is given, so both must be declared before this object and
// outlive it.
struct Dialog {
    Dialog(GuestList &list, ReportSelection &selection, Services &services) : dialog(list, selection, services)
    {
        dialog.show();
        // Focus checks and key presses need the active window, so no test acts before the dialog
        // has become it.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
    }
    // Options are named prformat0 to prformat10: 0 to 6 are the seven older reports in the order
    // of the captions in layout(), 7 to 10 the seating reports.
    QRadioButton *option(int i) { return dialog.findChild<QRadioButton *>(QStringLiteral("prformat%1").arg(i)); }
    template <typename T = QWidget> T *get(const char *name)
    {
        // Gives null when no child has both this name and this type, so a renamed control shows up
        // as a crash or failure in the tests that use it.
        return dialog.findChild<T *>(QString::fromLatin1(name));
    }
    void click(const char *name) { QTest::mouseClick(get<QPushButton>(name), Qt::LeftButton); }
    // On the indicator: a click beyond the caption's end does not reach the button.
    void choose(int i) { QTest::mouseClick(option(i), Qt::LeftButton, {}, QPoint(6, option(i)->height() / 2)); }
    // Replaces a box's text by key presses, so that the box's length limit and any key handling
    // apply as they would for a user, which setText would partly pass by.
    void type(const char *name, const QString &text)
    {
        auto *box = get<QLineEdit>(name);
        box->selectAll();
        // Deleting is a step of its own because typing an empty text presses no key: for the row
        // "to empty" the old 99 would otherwise stay in the box.
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    // Covers the seven older options, in option order, to be compared whole with a row's expected
    // list.
    QList<bool> enabledOptions()
    {
        QList<bool> out;
        for (int i = 0; i < 7; ++i)
            out << option(i)->isEnabled();
        return out;
    }
    WPRSEL dialog;
};

} // namespace

// One services_ object serves the whole run. Qt Test calls the private slots as tests, fills each
// one's rows from the slot of the same name ending in _data, and runs cleanup() after every row.
class TestReportDialogs : public QObject {
    Q_OBJECT
    corv::Services services_;
private slots:
    void cleanup();
    void layout();
    void optionsOfEmptyReportsAreDisabled_data();
    void optionsOfEmptyReportsAreDisabled();
    void mealDropDown();
    void firstOpening();
    void clicksRecordTheKind();
    void tableRange_data();
    void tableRange();
    void heading_data();
    void heading();
    void headingTakenEvenWhenRangeRefused();
    void pastedHeadingKeepsNoControlCharacter_data();
    void pastedHeadingKeepsNoControlCharacter();
    void longHeadingFromFileKept();
    void enterInHeadingMovesOn();
    void cancelLeavesEverything();
    void reopeningPreselects();
    void mealChoiceTakenAtOk();
    void seatingReportsBesideTheSeven();
    void seatingReportsTakeTheTableRange_data();
    void seatingReportsTakeTheTableRange();
};

void TestReportDialogs::cleanup()
{
    // The test's own dialog is gone by now, as it was a local variable. Any window still there was
    // left behind and could take the focus from the next test, so the check waits a while for it
    // to close and then fails.
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestReportDialogs::layout()
{
    GuestList list;
    fillList(list);
    ReportSelection selection;
    Dialog d(list, selection, services_);
    QCOMPARE(d.dialog.windowTitle(), QStringLiteral("Report Format"));
    const QStringList captions{"Guest List",
                               "Guest not assigned to a table",
                               "Guest not assigned a meal",
                               "Reserve List",
                               "Table List ---",
                               "Meal List  ---",
                               "Summary"};
    for (int i = 0; i < 7; ++i) {
        QCOMPARE(d.option(i)->text(), captions[i]);
        // Positions given in twips become pixels at 15 to one, that is 1440 twips to the inch at
        // 96 pixels to the inch: 360 / 15 = 24, and for the Table List option below 2280 / 15 =
        // 152.
        QCOMPARE(d.option(i)->geometry().left(), 24); // 360 twips
    }
    QCOMPARE(d.option(4)->geometry().top(), 152); // 2280 twips
    QCOMPARE(d.get<QLineEdit>("phdr")->geometry(), QRect(88, 16, 347, 19));
    // This limit holds with the short default heading; longHeadingFromFileKept covers a stored
    // heading that is longer.
    QCOMPARE(d.get<QLineEdit>("phdr")->maxLength(), 30);
    QCOMPARE(d.get<QLineEdit>("ftable")->maxLength(), 2);
    QCOMPARE(d.get<QLineEdit>("ttable")->maxLength(), 2);
    QCOMPARE(d.get<QPushButton>("pOk")->text(), QStringLiteral("&Ok"));
    QCOMPARE(d.get<QPushButton>("pCancel")->text(), QStringLiteral("&Cancel"));
    QCOMPARE(d.get<QLabel>("Label2")->text(), QStringLiteral("From"));
    QVERIFY(d.get<QLabel>("Label2")->font().underline());
    QVERIFY(d.get<QLabel>("Label2")->font().bold());
    QCOMPARE(d.dialog.size(), QSize(464, 240));
    // Captions fit their option buttons.
    for (int i = 0; i < 7; ++i)
        QVERIFY2(d.option(i)->sizeHint().width() <= d.option(i)->width(),
                 qPrintable(QStringLiteral("%1: %2 > %3")
                                .arg(captions[i])
                                .arg(d.option(i)->sizeHint().width())
                                .arg(d.option(i)->width())));
}

// Each list of flags follows the option order: guests, without table, without meal, reserve,
// tables, meals, summary. Summary is enabled in every row, even where there are no guests.
void TestReportDialogs::optionsOfEmptyReportsAreDisabled_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QList<bool>>("enabled");
    QTest::newRow("full list") << "full" << QList<bool>{true, true, true, true, true, true, true};
    // The list behind this row has a meal on offer too, yet Meal List stays disabled, since no
    // guest chose it.
    QTest::newRow("only reserve names") << "reserve" << QList<bool>{false, false, false, true, false, false, true};
    QTest::newRow("seated and fed, no reserve")
        << "complete" << QList<bool>{true, false, false, false, true, true, true};
    // Ann has neither table nor meal here, so the options for guests, for guests without table and
    // for guests without meal are enabled, while Table List and Meal List have nothing to show.
    QTest::newRow("meals nobody chose") << "unfed" << QList<bool>{true, true, true, false, false, false, true};
}

void TestReportDialogs::optionsOfEmptyReportsAreDisabled()
{
    QFETCH(QString, content);
    QFETCH(QList<bool>, enabled);
    GuestList list;
    if (content == "full") {
        fillList(list);
    } else if (content == "reserve") {
        list.addMeal("A", 0);
        list.addReserve("Zed");
    } else if (content == "complete") {
        list.addMeal("A", 0);
        list.addGuest("Ann", 0, 1);
    } else {
        list.addMeal("A", 0);
        list.addGuest("Ann", -1, 0);
    }
    ReportSelection selection;
    Dialog d(list, selection, services_);
    QCOMPARE(d.enabledOptions(), enabled);
    // A disabled option cannot be chosen.
    for (int i = 0; i < 6; ++i) {
        // Summary is left out of the loop because it is never disabled. As only disabled options
        // are clicked, the kind must still be NotChosen after each click.
        if (!enabled[i]) {
            d.choose(i);
            QCOMPARE(selection.kind, ReportKind::NotChosen);
        }
    }
}

void TestReportDialogs::mealDropDown()
{
    GuestList list;
    fillList(list);
    ReportSelection selection;
    {
        Dialog d(list, selection, services_);
        auto *selmeal = d.get<QComboBox>("selmeal");
        // "All" comes first, followed by the meals somebody chose. B has no guest and is skipped,
        // so a position in this box is not the meal's position in the list plus one: C stands at 2
        // here, not at 3.
        QCOMPARE(selmeal->count(), 3);
        QCOMPARE(selmeal->itemText(0), QStringLiteral("All"));
        QCOMPARE(selmeal->itemText(1), QString::fromStdString(makeMealLine("A", 2)));
        QCOMPARE(selmeal->itemText(2), QString::fromStdString(makeMealLine("C", 1)));
    }
    // Meals on offer but none chosen by a guest: nothing to pick from.
    GuestList unfed;
    unfed.addMeal("A", 0);
    unfed.addGuest("Ann", -1, 1);
    Dialog d(unfed, selection, services_);
    // Even "All" is missing when no guest has a meal.
    QCOMPARE(d.get<QComboBox>("selmeal")->count(), 0);
    QVERIFY(!d.option(5)->isEnabled());
}

void TestReportDialogs::firstOpening()
{
    GuestList list;
    fillList(list);
    ReportSelection selection;
    Dialog d(list, selection, services_);
    // Summary shows selected, but nothing has been chosen.
    QVERIFY(d.option(6)->isChecked());
    // The checked Summary button is display only; the kind changes on a click. A caller therefore
    // has to expect NotChosen even after OK, as the end of this test shows.
    QCOMPARE(selection.kind, ReportKind::NotChosen);
    QVERIFY(!d.get("ftable")->isEnabled());
    QVERIFY(!d.get("ttable")->isEnabled());
    QVERIFY(!d.get("selmeal")->isEnabled());
    QCOMPARE(d.get<QLineEdit>("phdr")->text(), QStringLiteral("Corvelantine"));
    QCOMPARE(d.dialog.focusWidget(), d.get("phdr"));

    d.click("pOk");
    QVERIFY(!d.dialog.isVisible());
    QCOMPARE(d.dialog.result(), int(QDialog::Accepted));
    QCOMPARE(selection.kind, ReportKind::NotChosen);
    // OK takes the heading from the box, but it equals the one in the list, so the list does not
    // count as changed.
    QVERIFY(!list.dataChanged());
}

void TestReportDialogs::clicksRecordTheKind()
{
    GuestList list;
    fillList(list);
    ReportSelection selection;
    // Set before opening, to show that the stored choice reaches the drop-down once Meal List is
    // chosen.
    selection.mealChoice = 2;
    Dialog d(list, selection, services_);
    auto *ftable = d.get<QLineEdit>("ftable");
    auto *ttable = d.get<QLineEdit>("ttable");
    auto *selmeal = d.get<QComboBox>("selmeal");

    d.choose(4);
    QCOMPARE(selection.kind, ReportKind::TableList);
    QVERIFY(ftable->isEnabled() && ttable->isEnabled());
    QVERIFY(!selmeal->isEnabled());
    // 1 and 99 are the range a new ReportSelection starts with.
    QCOMPARE(ftable->text(), QStringLiteral("1"));
    QCOMPARE(ttable->text(), QStringLiteral("99"));

    d.choose(5);
    QCOMPARE(selection.kind, ReportKind::MealList);
    QVERIFY(!ftable->isEnabled() && !ttable->isEnabled());
    QVERIFY(selmeal->isEnabled());
    QCOMPARE(selmeal->currentIndex(), 2);

    d.choose(1);
    QCOMPARE(selection.kind, ReportKind::GuestsWithoutTable);
    QVERIFY(!ftable->isEnabled() && !ttable->isEnabled() && !selmeal->isEnabled());
    QVERIFY(d.dialog.isVisible());
}

// An empty message means the range is accepted. With guests at tables 2 and 5 only, a range must
// start at 1 or more, must not end before it starts, and must contain 2 or 5.
void TestReportDialogs::tableRange_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("message");
    // Tables 0 to 5 would include both seated tables, so this row fails on its lower bound alone.
    QTest::newRow("from 0") << "0"
                            << "5"
                            << "Invalid Table Range";
    QTest::newRow("to before from") << "7"
                                    << "3"
                                    << "Invalid Table Range";
    QTest::newRow("to empty") << "5"
                              << ""
                              << "Invalid Table Range";
    QTest::newRow("to not a number") << "1"
                                     << "x"
                                     << "Invalid Table Range";
    QTest::newRow("from empty") << ""
                                << "9"
                                << "Invalid Table Range";
    QTest::newRow("nobody seated in range") << "10"
                                            << "12"
                                            << "No Tables Assigned in Range";
    // A well-formed range lying between the occupied tables 2 and 5 gets the second message, not
    // the first.
    QTest::newRow("between the tables") << "3"
                                        << "4"
                                        << "No Tables Assigned in Range";
    QTest::newRow("whole range") << "1"
                                 << "99"
                                 << "";
    QTest::newRow("one table") << "5"
                               << "5"
                               << "";
    // The range ends at 3, so it can be accepted only if "2a" is read as a number no higher than
    // 2; otherwise Ann's table would fall outside it.
    QTest::newRow("digit then letter") << "2a"
                                       << "3"
                                       << "";
}

void TestReportDialogs::tableRange()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, message);
    ScriptedMessages messages(services_);
    GuestList list;
    fillList(list);
    ReportSelection selection;
    // 4 and 40 differ from the defaults 1 and 99 and from what any row types into the same box, so
    // a refused range that was stored or reset anyway would be noticed.
    selection.firstTable = 4;
    selection.lastTable = 40;
    Dialog d(list, selection, services_);
    d.choose(4);
    d.type("ftable", from);
    d.type("ttable", to);
    // Focus is moved away first, so that finding it in ftable after a refusal shows that the
    // dialog put it there.
    d.get("pOk")->setFocus();
    d.click("pOk");

    if (message.isEmpty()) {
        QVERIFY(messages.asked().isEmpty());
        QVERIFY(!d.dialog.isVisible());
        // The stored numbers are what leadingNumber makes of the typed text, so the dialog must
        // read its boxes by the same rule.
        QCOMPARE(selection.firstTable, int(leadingNumber(from.toStdString())));
        QCOMPARE(selection.lastTable, int(leadingNumber(to.toStdString())));
        return;
    }
    QCOMPARE(messages.asked().size(), 1);
    QCOMPARE(messages.asked()[0].text, message);
    QCOMPARE(messages.asked()[0].title, QStringLiteral("Table Range"));
    QCOMPARE(messages.asked()[0].buttons, MsgButtons::Ok);
    QVERIFY(d.dialog.isVisible());
    QCOMPARE(d.dialog.focusWidget(), d.get("ftable"));
    // A refusal leaves the old range in place, but the kind stays TableList because the click on
    // the option had already recorded it.
    QCOMPARE(selection.firstTable, 4);
    QCOMPARE(selection.lastTable, 40);
    QCOMPARE(selection.kind, ReportKind::TableList);
    d.click("pCancel");
}

// The typed text is trimmed and then compared with the current heading, "Corvelantine". Blanks
// around the same words are no change, while a different case is one.
void TestReportDialogs::heading_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<bool>("changed");
    QTest::newRow("new heading") << "Wedding Dinner"
                                 << "Wedding Dinner" << true;
    QTest::newRow("same with blanks") << "  Corvelantine  "
                                      << "Corvelantine" << false;
    QTest::newRow("trimmed when taken") << " Gala "
                                        << "Gala" << true;
    QTest::newRow("other case is a change") << "corvelantine"
                                            << "corvelantine" << true;
}

void TestReportDialogs::heading()
{
    QFETCH(QString, typed);
    QFETCH(QString, heading);
    QFETCH(bool, changed);
    GuestList list;
    fillList(list);
    ReportSelection selection;
    Dialog d(list, selection, services_);
    d.choose(0);
    d.type("phdr", typed);
    d.click("pOk");
    QVERIFY(!d.dialog.isVisible());
    QCOMPARE(QString::fromStdString(list.listHeading()), heading);
    QCOMPARE(list.dataChanged(), changed);
    QCOMPARE(selection.kind, ReportKind::GuestList);
}

// The heading is stored whether or not the range passes. Here 0 to 99 is refused and the dialog
// stays open, yet the list already holds "Gala" and counts as changed.
void TestReportDialogs::headingTakenEvenWhenRangeRefused()
{
    ScriptedMessages messages(services_);
    GuestList list;
    fillList(list);
    ReportSelection selection;
    Dialog d(list, selection, services_);
    d.choose(4);
    d.type("phdr", "Gala");
    d.type("ftable", "0");
    d.click("pOk");
    QCOMPARE(messages.asked().size(), 1);
    QVERIFY(d.dialog.isVisible());
    QCOMPARE(QString::fromStdString(list.listHeading()), QStringLiteral("Gala"));
    QVERIFY(list.dataChanged());
    d.click("pCancel");
}

// Control characters are dropped, not turned into blanks, so words parted by a tab or line feed
// run together: "Smith\tWedding" becomes "SmithWedding".
void TestReportDialogs::pastedHeadingKeepsNoControlCharacter_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("heading");
    QTest::newRow("tab") << "Smith\tWedding"
                         << "SmithWedding";
    QTest::newRow("line feed") << "Gala\nDinner"
                               << "GalaDinner";
    QTest::newRow("line ends") << "Gala Dinner\r\n"
                               << "Gala Dinner";
    // The literal is in two pieces because a hex escape takes every hex digit that follows:
    // written as one, \x01 would swallow the "Ba" of "Ball".
    QTest::newRow("other controls") << "\x01"
                                       "Ball\x1b\x7f"
                                    << "Ball";
    QTest::newRow("plain text") << "Ball 2026"
                                << "Ball 2026";
}

// A paste takes only what could be typed: the box and the heading never hold a
// tab, a line end or another control character.
void TestReportDialogs::pastedHeadingKeepsNoControlCharacter()
{
    QFETCH(QString, pasted);
    QFETCH(QString, heading);
    GuestList list;
    fillList(list);
    ReportSelection selection;
    Dialog d(list, selection, services_);
    auto *phdr = d.get<QLineEdit>("phdr");
    phdr->setFocus();
    phdr->selectAll();
    // The paste goes through the real clipboard and Ctrl+V, since setting the box's text directly
    // would not exercise the paste path. Whatever the clipboard held before is lost.
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(phdr, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(phdr->text(), heading);
    d.choose(0);
    d.click("pOk");
    QCOMPARE(QString::fromStdString(list.listHeading()), heading);
}

void TestReportDialogs::longHeadingFromFileKept()
{
    // The model allows 40 characters; the box shows them all and OK changes nothing.
    GuestList list;
    fillList(list);
    const std::string forty = "Annual Dinner of the Corvelantine Societ";
    list.setListHeading(forty);
    // Cleared again after the heading is set, so that the last check speaks of OK alone.
    list.setDataChanged(false);
    ReportSelection selection;
    Dialog d(list, selection, services_);
    // QLineEdit cuts text longer than its maximum length, so the limit of 30 seen in layout() must
    // not be in force when a heading of 40 characters is shown. A cut text would be written back
    // on OK and shorten the heading.
    QCOMPARE(d.get<QLineEdit>("phdr")->text(), QString::fromStdString(forty));
    d.click("pOk");
    QCOMPARE(list.listHeading(), forty);
    QVERIFY(!list.dataChanged());
}

// Return in a dialog's line edit would normally press the default button. Here it must only move
// the focus to the first option, and that focus must not count as choosing a report.
void TestReportDialogs::enterInHeadingMovesOn()
{
    GuestList list;
    fillList(list);
    ReportSelection selection;
    Dialog d(list, selection, services_);
    auto *phdr = d.get<QLineEdit>("phdr");
    phdr->setFocus();
    QTest::keyClick(phdr, Qt::Key_Return);
    QVERIFY(d.dialog.isVisible());
    QCOMPARE(d.dialog.focusWidget(), d.option(0));
    QCOMPARE(selection.kind, ReportKind::NotChosen);
    d.click("pCancel");
}

// Cancel drops the typed range and heading, but the kind is not put back to what it was: it
// becomes Cancelled, replacing both the earlier MealList and the TableList recorded by the click.
// That value is how a caller learns of the cancel.
void TestReportDialogs::cancelLeavesEverything()
{
    GuestList list;
    fillList(list);
    ReportSelection selection;
    selection.kind = ReportKind::MealList;
    selection.mealChoice = 1;
    Dialog d(list, selection, services_);
    d.choose(4);
    d.type("ftable", "2");
    d.type("ttable", "5");
    d.type("phdr", "Other");
    d.click("pCancel");
    QVERIFY(!d.dialog.isVisible());
    QCOMPARE(selection.kind, ReportKind::Cancelled);
    QCOMPARE(selection.firstTable, 1);
    QCOMPARE(selection.lastTable, 99);
    QCOMPARE(selection.mealChoice, 1);
    QCOMPARE(QString::fromStdString(list.listHeading()), QStringLiteral("Corvelantine"));
    QVERIFY(!list.dataChanged());
}

void TestReportDialogs::reopeningPreselects()
{
    GuestList list;
    fillList(list);
    ReportSelection selection;
    // Set by hand, without a click, to stand for a selection kept from an earlier opening.
    selection.kind = ReportKind::TableList;
    selection.firstTable = 3;
    selection.lastTable = 7;
    {
        Dialog d(list, selection, services_);
        QVERIFY(d.option(4)->isChecked());
        QCOMPARE(d.get<QLineEdit>("ftable")->text(), QStringLiteral("3"));
        QCOMPARE(d.get<QLineEdit>("ttable")->text(), QStringLiteral("7"));
        QVERIFY(d.get("ftable")->isEnabled());
        d.click("pCancel");
    }
    // The kind must be set afresh, as the cancel just above turned it into Cancelled.
    selection.kind = ReportKind::MealList;
    selection.mealChoice = 2;
    Dialog d(list, selection, services_);
    QVERIFY(d.option(5)->isChecked());
    QCOMPARE(d.get<QComboBox>("selmeal")->currentIndex(), 2);
    QVERIFY(!d.get("ftable")->isEnabled());
    d.click("pCancel");
}

// Unlike the kind, the meal choice is not recorded while the user picks: it is still 0 after the
// drop-down moves to 2 and becomes 2 at OK.
void TestReportDialogs::mealChoiceTakenAtOk()
{
    GuestList list;
    fillList(list);
    ReportSelection selection;
    Dialog d(list, selection, services_);
    d.choose(5);
    auto *selmeal = d.get<QComboBox>("selmeal");
    QCOMPARE(selmeal->currentIndex(), 0);
    selmeal->setCurrentIndex(2);
    QCOMPARE(selection.mealChoice, 0);
    d.click("pOk");
    QCOMPARE(selection.mealChoice, 2);
    QCOMPARE(selection.kind, ReportKind::MealList);
}

void TestReportDialogs::seatingReportsBesideTheSeven()
{
    GuestList list;
    fillList(list);
    ReportSelection selection;
    {
        Dialog d(list, selection, services_);
        const QStringList captions{"Place Cards", "Table Cards", "Kitchen Sheet", "Seating Wishes"};
        // Seating Wishes waits to be told the plan holds a wish.
        QVERIFY(!d.option(10)->isEnabled());
        // Wishes are not part of the guest list given to the dialog, so the caller has to report
        // them; the option becomes enabled without reopening.
        d.dialog.setWishesToReport(true);
        for (int i = 7; i <= 10; ++i) {
            QRadioButton *o = d.option(i);
            QCOMPARE(o->text(), captions[i - 7]);
            QVERIFY(o->isEnabled());
            QVERIFY(o->sizeHint().width() <= o->width());
            QVERIFY(d.dialog.rect().contains(o->geometry()));
            // In free space: the dialog's own controls keep their places.
            // (They overlap each other by a pixel, as the seven do.)
            const QSet<QWidget *> seating{d.option(7), d.option(8), d.option(9), d.option(10)};
            // Direct children only, because a widget's geometry is relative to its parent: the
            // inner parts of a combo box, say, would be measured from another origin than the
            // options.
            for (QWidget *other : d.dialog.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (!seating.contains(other) && other->isVisible())
                    QVERIFY2(!other->geometry().intersects(o->geometry()),
                             qPrintable(o->text() + " over " + other->objectName()));
        }
        d.click("pCancel");
    }
    // Nobody seated: no cards and no kitchen sheet.
    GuestList unseated;
    unseated.addGuest("Ann", -1, 0);
    Dialog d(unseated, selection, services_);
    // Seating Wishes at 10 is left out, as it depends on setWishesToReport and not on seated
    // guests.
    for (int i = 7; i < 10; ++i)
        QVERIFY(!d.option(i)->isEnabled());
    d.click("pCancel");
}

// Seating Wishes has no row here; these three are the seating reports checked for using the table
// range.
void TestReportDialogs::seatingReportsTakeTheTableRange_data()
{
    QTest::addColumn<int>("option");
    QTest::newRow("Place Cards") << 7;
    QTest::newRow("Table Cards") << 8;
    QTest::newRow("Kitchen Sheet") << 9;
}

void TestReportDialogs::seatingReportsTakeTheTableRange()
{
    QFETCH(int, option);
    ScriptedMessages messages(services_);
    GuestList list;
    fillList(list);
    ReportSelection selection;
    Dialog d(list, selection, services_);
    QVERIFY(!d.get("ftable")->isEnabled());
    d.choose(option);
    // The kind's number equals the option's number, so the order of ReportKind and the numbering
    // of the options have to be changed together.
    QCOMPARE(int(selection.kind), option);
    QVERIFY(d.get("ftable")->isEnabled());
    QVERIFY(d.get("ttable")->isEnabled());
    QVERIFY(!d.get("selmeal")->isEnabled());
    QCOMPARE(d.get<QLineEdit>("ftable")->text(), QStringLiteral("1"));
    QCOMPARE(d.get<QLineEdit>("ttable")->text(), QStringLiteral("99"));

    // Both refusals happen in the same open dialog, to show that it can still be used after each
    // one and that a later good range goes through.
    const QStringList refused[] = {{"7", "3", "Invalid Table Range"}, {"10", "12", "No Tables Assigned in Range"}};
    for (const QStringList &r : refused) {
        d.type("ftable", r[0]);
        d.type("ttable", r[1]);
        d.click("pOk");
        QVERIFY(d.dialog.isVisible());
        QCOMPARE(messages.asked().last().text, r[2]);
        QCOMPARE(messages.asked().last().title, QStringLiteral("Table Range"));
    }
    d.type("ftable", "2");
    d.type("ttable", "4");
    d.click("pOk");
    QVERIFY(!d.dialog.isVisible());
    // Still the two messages from the refusals: the range 2 to 4 contains Ann's table 2 and is
    // accepted without a further one.
    QCOMPARE(messages.asked().size(), 2);
    QCOMPARE(selection.firstTable, 2);
    QCOMPARE(selection.lastTable, 4);
    QCOMPARE(int(selection.kind), option);
}

// Widgets, focus and the clipboard need a QApplication, which this macro creates before running
// the tests.
QTEST_MAIN(TestReportDialogs)
#include "test_reportdialogs.moc"
