/*
 * Drives the find dialog with key and mouse events against a small guest list and checks what it
 * lists and where it leads. Each test gets a new list, edit state, message recorder and dialog
 * from init(). A search fills flist and the dialog's matches(), which must agree row by row; going
 * to a match calls the callback given to the dialog, and the tests record that call. The callback
 * leaves the edit state alone, so a changed selection there is the dialog's own doing.
 */
#include "model/EditState.h"
#include "model/GuestList.h"
#include "model/Lines.h"
#include "platform/Twips.h"
#include "support/ScriptedMessages.h"
#include "ui/main/FixedRowView.h"
#include "ui/main/WFIND.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTest>

#include <memory>

using namespace corv;
using corv::test::ScriptedMessages;

namespace {

// One call of the dialog's callback. Calls are kept in a list so that a missing or doubled one
// shows up in the count.
struct GoToCall {
    ListKind list;
    int position;
};

// Meals Chicken (0), Fish (1), Fish Pie (2); guests in list order Baker, Jones,
// Smalley, Smith, Table12 Crew; reserve names Adams, Smith, Smythe.
void fillList(GuestList &list)
{
    // Guests refer to meals by index: Smith has 1, Fish, and Jones 2, Fish Pie. A meal of -1 means
    // none. Names go in unsorted, and the positions in the tests are those after sorting: Smith is
    // added first but ends at guest position 3.
    list.addMeal("Chicken", 0);
    list.addMeal("Fish", 0);
    list.addMeal("Fish Pie", 0);
    list.addGuest("Smith", 1, 12);
    list.addGuest("Baker", 0, 3);
    list.addGuest("Smalley", -1, 12);
    list.addGuest("Jones", 2, 2);
    list.addGuest("Table12 Crew", -1, 0);
    list.addReserve("Smythe");
    list.addReserve("Adams");
    list.addReserve("Smith");
}

// Builds the same form that listed() returns. The mark in front keeps the reserve Smith apart from
// the guest Smith.
QString entry(char list, const char *name)
{
    return QChar::fromLatin1(list) + QStringLiteral(":") + QString::fromLatin1(name);
}

} // namespace

class TestFind : public QObject {
    Q_OBJECT
    corv::Services services_;
private slots:
    void init();
    void cleanup();
    void layout();
    void search_data();
    void search();
    void goToMatch_data();
    void goToMatch();
    void nameNotFound();
    void failedSearchEmptiesEarlierResults();
    void doubleClickOnEmptyListDoesNothing();
    void enterInFindnameMovesToFind();
    void cancelChangesNothing();
    void windows1252Names();
    void everyMatchOfALongListIsListed();

private:
    void showDialog();
    // Widgets are looked up by object name on each call, because init() makes a new dialog for
    // every test and a stored pointer would go stale. Renaming a widget in the dialog breaks these
    // lookups.
    FixedRowView *flist() const { return dialog_->findChild<FixedRowView *>(QStringLiteral("flist")); }
    int rows() const { return flist()->model()->rowCount(); }
    QModelIndex row(int r) const { return flist()->model()->index(r, 0); }
    // The text keeps the blanks that pad the name column, so callers trim it before comparing it
    // with a bare name.
    QString shown(int r) const { return row(r).data().toString(); }
    QLineEdit *findname() const { return dialog_->findChild<QLineEdit *>(QStringLiteral("findname")); }
    QPushButton *fiFind() const { return dialog_->findChild<QPushButton *>(QStringLiteral("fiFind")); }
    // "r:Smith" / "g:Smith" for every flist line, checked against the list it points into.
    QStringList listed() const;

    std::unique_ptr<GuestList> list_;
    EditState state_;
    std::unique_ptr<ScriptedMessages> messages_;
    QList<GoToCall> calls_;
    // Declared last and so destroyed first, before the list, state and messages it works with.
    std::unique_ptr<WFIND> dialog_;
};

void TestFind::init()
{
    list_ = std::make_unique<GuestList>();
    fillList(*list_);
    state_ = EditState{};
    // 7 and 8 lie outside the test list, which has guest positions 0-4 and reserve positions 0-2.
    // No match can produce them, so finding them intact proves that the dialog left the selection
    // alone.
    state_.selGuest = 7;
    state_.selReserve = 8;
    // Made before the dialog and released after it, so the recorder is there for the dialog's
    // whole life.
    messages_ = std::make_unique<ScriptedMessages>(services_);
    calls_.clear();
    dialog_ = std::make_unique<WFIND>(
        *list_, state_,
        [this](ListKind k, int p) {
            calls_.append({k, p});
        },
        services_);
}

void TestFind::cleanup()
{
    // The dialog goes first, since the next init() replaces the list it was given.
    dialog_.reset();
    messages_.reset();
    // A window still open could take the focus from the next test. The check is retried while
    // events are processed, which gives pending deletions time to run.
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestFind::showDialog()
{
    dialog_->show();
    // The focus checks and key presses need an active window; a shown one is not necessarily
    // active yet.
    QVERIFY(QTest::qWaitForWindowActive(dialog_.get()));
}

// Returns one entry per row, or a single message describing the first mismatch, which then appears
// in the output of the failed comparison. Line bytes are read as UTF-8 here, so this suits ASCII
// names; windows1252Names() checks shown() directly.
QStringList TestFind::listed() const
{
    QStringList out;
    const auto &matches = dialog_->matches();
    // Equal lengths are settled first because the loop uses row numbers to index matches.
    if (size_t(rows()) != matches.size())
        return {QStringLiteral("flist and its positions differ in length")};
    for (int row = 0; row < rows(); ++row) {
        const auto &m = matches[size_t(row)];
        // A match is a list and a position in that list, not a row number: for "Sm", row 2 is
        // guest position 2, Smalley, but row 3 is guest position 3 and row 0 is reserve position
        // 1.
        const std::string_view line = list_->lines(m.list)[size_t(m.position)];
        const QString shown = this->shown(row);
        // A line of flist is columns 1-30 of the line it points to.
        if (shown != QString::fromStdString(column(line, 0, kNameWidth)))
            return {QStringLiteral("row %1 shows '%2', points to '%3'")
                        .arg(row)
                        .arg(shown, QString::fromStdString(std::string(line)))};
        out.append((m.list == ListKind::Reserves ? QStringLiteral("r:") : QStringLiteral("g:")) + shown.trimmed());
    }
    return out;
}

void TestFind::layout()
{
    showDialog();
    QCOMPARE(dialog_->windowTitle(), QStringLiteral("Find"));
    // The expected sizes are in twips and twipsRect() converts them, so the comparison is made in
    // pixels.
    QCOMPARE(dialog_->size(), twipsRect(0, 0, 5280, 6000).size());
    QCOMPARE(flist()->geometry(), twipsRect(240, 120, 4815, 4545));
    // Unsorted: the rows stand in the order they were found, not sorted by a proxy.
    QVERIFY(!qobject_cast<QSortFilterProxyModel *>(flist()->model()));
    QCOMPARE(dialog_->findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("Find"));
    // As long as the name column, so a full name can be typed.
    QCOMPARE(findname()->maxLength(), 30);
    QCOMPARE(fiFind()->text(), QStringLiteral("&Find"));
    auto *fiCancel = dialog_->findChild<QPushButton *>(QStringLiteral("fiCancel"));
    QCOMPARE(fiCancel->text(), QStringLiteral("&Cancel"));

    // The text box has the focus at the start; Tab runs findname, fiFind, fiCancel, flist.
    QCOMPARE(QApplication::focusWidget(), findname());
    // Each Tab goes to the widget just confirmed to have the focus, so a wrong step fails at the
    // comparison right after it.
    QTest::keyClick(findname(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), fiFind());
    QTest::keyClick(fiFind(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), fiCancel);
    QTest::keyClick(fiCancel, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), flist());
}

void TestFind::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    // Shared by four rows: case, outer blanks and a star typed at the end must not change the
    // result. Reserve names come first, each group in its own list order.
    const QStringList sm{entry('r', "Smith"), entry('r', "Smythe"), entry('g', "Smalley"), entry('g', "Smith")};
    QTest::newRow("Sm: reserve names first") << "Sm" << sm;
    QTest::newRow("lower case") << "sm" << sm;
    QTest::newRow("blanks around") << "  Sm  " << sm;
    QTest::newRow("own star") << "Sm*" << sm;
    QTest::newRow("empty: everyone") << "" << QStringList{entry('r', "Adams"),  entry('r', "Smith"),
                                                          entry('r', "Smythe"), entry('g', "Baker"),
                                                          entry('g', "Jones"),  entry('g', "Smalley"),
                                                          entry('g', "Smith"),  entry('g', "Table12 Crew")};
    QTest::newRow("blanks only: everyone")
        << "   "
        << QStringList{entry('r', "Adams"), entry('r', "Smith"),   entry('r', "Smythe"), entry('g', "Baker"),
                       entry('g', "Jones"), entry('g', "Smalley"), entry('g', "Smith"),  entry('g', "Table12 Crew")};
    // A search matches from the start of the line, so a leading star is needed to reach later
    // columns. Jones is found through Fish Pie.
    QTest::newRow("*Fish: the meal column") << "*Fish" << QStringList{entry('g', "Jones"), entry('g', "Smith")};
    // Smalley and Smith sit at table 12; Table12 Crew was added with table 0 and matches by name.
    QTest::newRow("*12: table 12 and a name")
        << "*12" << QStringList{entry('g', "Smalley"), entry('g', "Smith"), entry('g', "Table12 Crew")};
    QTest::newRow("whole name") << "Smith" << QStringList{entry('r', "Smith"), entry('g', "Smith")};
    QTest::newRow("range") << "[a-b]" << QStringList{entry('r', "Adams"), entry('g', "Baker")};
    // Case is ignored here too: the names with a capital S are left out.
    QTest::newRow("not in list") << "[!s]"
                                 << QStringList{entry('r', "Adams"), entry('g', "Baker"), entry('g', "Jones"),
                                                entry('g', "Table12 Crew")};
    // # stands for one digit. Baker and Jones match by tables 3 and 2, while the reserve names
    // contain no digit.
    QTest::newRow("digit: guests at a table or with one in the name")
        << "*#"
        << QStringList{entry('g', "Baker"), entry('g', "Jones"), entry('g', "Smalley"), entry('g', "Smith"),
                       entry('g', "Table12 Crew")};
    QTest::newRow("reserve only") << "Ad" << QStringList{entry('r', "Adams")};
}

void TestFind::search()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    showDialog();
    QTest::keyClicks(findname(), text);
    QTest::mouseClick(fiFind(), Qt::LeftButton);

    QCOMPARE(listed(), expected);
    QVERIFY(messages_->asked().isEmpty());
    // The first match is selected and the list has the focus, so Enter can go straight to it.
    QCOMPARE(flist()->currentIndex().row(), 0);
    QVERIFY(flist()->selectionModel()->isSelected(row(0)));
    QCOMPARE(QApplication::focusWidget(), flist());
    QVERIFY(dialog_->isVisible()); // stays open for another search
    QVERIFY(calls_.isEmpty());
}

void TestFind::goToMatch_data()
{
    // row counts lines in flist, while position counts within the list the entry comes from.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<bool>("reserve");
    QTest::addColumn<int>("position");

    // "Smith" lists the reserve name (position 1) before the guest (position 3).
    QTest::newRow("reserve Smith, double click") << "Smith" << 0 << false << true << 1;
    QTest::newRow("guest Smith, double click") << "Smith" << 1 << false << false << 3;
    QTest::newRow("reserve Smith, Enter") << "Smith" << 0 << true << true << 1;
    QTest::newRow("guest Smith, Enter") << "Smith" << 1 << true << false << 3;
    // Empty text lists all eight entries: reserves fill rows 0-2 and guests rows 3-7, so row 7 is
    // guest position 4.
    QTest::newRow("last guest of many") << "" << 7 << false << false << 4;
    // Jones, guest position 1, is the first line, as no reserve name matches.
    QTest::newRow("first of several guests, Enter") << "*Fish" << 0 << true << false << 1;
}

void TestFind::goToMatch()
{
    QFETCH(QString, text);
    QFETCH(int, row);
    QFETCH(bool, byEnter);
    QFETCH(bool, reserve);
    QFETCH(int, position);
    showDialog();
    QTest::keyClicks(findname(), text);
    QTest::mouseClick(fiFind(), Qt::LeftButton);
    QVERIFY(row < rows());

    if (byEnter) {
        // A search leaves row 0 current, so other rows have to be chosen before Enter is pressed.
        flist()->setCurrentIndex(this->row(row));
        QTest::keyClick(flist(), Qt::Key_Return);
    } else {
        // visualRect() gives viewport coordinates, and an item view takes its mouse events on the
        // viewport, so both clicks are sent there.
        const QPoint at = flist()->visualRect(this->row(row)).center();
        QTest::mouseClick(flist()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(flist()->viewport(), Qt::LeftButton, {}, at);
    }

    // A click followed by a double click must still go to the match once. The comparison also ends
    // the test before calls_[0] is read from an empty list.
    QCOMPARE(calls_.size(), 1);
    QCOMPARE(calls_[0].list, reserve ? ListKind::Reserves : ListKind::Guests);
    QCOMPARE(calls_[0].position, position);
    // Choosing in one list clears the other: for the reserve Smith, selReserve goes from 8 to 1
    // and selGuest from 7 to -1.
    QCOMPARE(state_.selReserve, reserve ? position : -1);
    QCOMPARE(state_.selGuest, reserve ? -1 : position);
    QVERIFY(!dialog_->isVisible());
    QCOMPARE(dialog_->result(), int(QDialog::Accepted));
    // The position is the entry that was listed.
    const auto &lines = list_->lines(reserve ? ListKind::Reserves : ListKind::Guests);
    // The dialog is hidden but not destroyed, so its rows can still be read.
    QCOMPARE(QString::fromStdString(column(lines[size_t(position)], 0, kNameWidth)), shown(row));
}

void TestFind::nameNotFound()
{
    showDialog();
    QTest::keyClicks(findname(), QStringLiteral("  Zz "));
    QTest::mouseClick(fiFind(), Qt::LeftButton);

    QCOMPARE(messages_->asked().size(), 1);
    const auto &asked = messages_->asked().first();
    QCOMPARE(asked.text, QStringLiteral("Name Not Found"));
    QCOMPARE(asked.title, QStringLiteral("FIND"));
    QCOMPARE(asked.buttons, MsgButtons::Ok);
    QCOMPARE(asked.icon, MsgIcon::None);

    // The text is kept without its leading blanks, all selected, ready to type over.
    QCOMPARE(findname()->text(), QStringLiteral("Zz "));
    QCOMPARE(findname()->selectedText(), QStringLiteral("Zz "));
    QCOMPARE(QApplication::focusWidget(), findname());
    QCOMPARE(rows(), 0);
    QVERIFY(dialog_->isVisible());

    // Typing replaces the selected text; without the selection the box would not end up as just
    // "Jo".
    QTest::keyClicks(findname(), QStringLiteral("Jo"));
    QCOMPARE(findname()->text(), QStringLiteral("Jo"));
}

void TestFind::failedSearchEmptiesEarlierResults()
{
    showDialog();
    QTest::keyClicks(findname(), QStringLiteral("Sm"));
    QTest::mouseClick(fiFind(), Qt::LeftButton);
    QCOMPARE(rows(), 4);

    // setText() replaces the whole text, where typed keys would be added at the cursor.
    findname()->setText(QStringLiteral("Nobody"));
    QTest::mouseClick(fiFind(), Qt::LeftButton);
    QCOMPARE(rows(), 0);
    // Both the rows and the positions behind them must go, or Enter could lead to a match of the
    // earlier search.
    QVERIFY(dialog_->matches().empty());
    QCOMPARE(messages_->asked().size(), 1);

    // Enter in the emptied list goes nowhere.
    QTest::keyClick(flist(), Qt::Key_Return);
    QVERIFY(calls_.isEmpty());
    QVERIFY(dialog_->isVisible());
}

void TestFind::doubleClickOnEmptyListDoesNothing()
{
    showDialog();
    // No search has run, so there is no row whose rectangle could be asked for, and a fixed point
    // is used.
    QTest::mouseDClick(flist()->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    QTest::keyClick(flist(), Qt::Key_Return);
    QVERIFY(calls_.isEmpty());
    QCOMPARE(state_.selGuest, 7);
    QCOMPARE(state_.selReserve, 8);
    QVERIFY(dialog_->isVisible());
    QVERIFY(messages_->asked().isEmpty());
}

void TestFind::enterInFindnameMovesToFind()
{
    showDialog();
    QTest::keyClicks(findname(), QStringLiteral("Sm"));
    // In a dialog, Return commonly presses the default button; here it must do no more than move
    // the focus.
    QTest::keyClick(findname(), Qt::Key_Return);
    // The key only moves on: no search yet, the dialog stays.
    QCOMPARE(QApplication::focusWidget(), fiFind());
    QCOMPARE(rows(), 0);
    QVERIFY(messages_->asked().isEmpty());
    QVERIFY(dialog_->isVisible());

    // Enter again presses Find.
    QTest::keyClick(fiFind(), Qt::Key_Return);
    QCOMPARE(rows(), 4);
    QCOMPARE(QApplication::focusWidget(), flist());
}

void TestFind::cancelChangesNothing()
{
    showDialog();
    QTest::keyClicks(findname(), QStringLiteral("Sm"));
    QTest::mouseClick(fiFind(), Qt::LeftButton);
    // Cancel comes after a successful search, when a match is already selected, to show that
    // listing and selecting alone do not touch the state.
    QTest::mouseClick(dialog_->findChild<QPushButton *>(QStringLiteral("fiCancel")), Qt::LeftButton);
    QVERIFY(!dialog_->isVisible());
    QCOMPARE(dialog_->result(), int(QDialog::Rejected));
    QVERIFY(calls_.isEmpty());
    QCOMPARE(state_.selGuest, 7);
    QCOMPARE(state_.selReserve, 8);
}

void TestFind::windows1252Names()
{
    // Lines hold Windows-1252 bytes; the typed text is converted, not taken as Latin-1 by chance.
    list_->addReserve("Ren\xe9\x80 Dupont"); // é and the euro sign
    showDialog();
    // é is E9 in both Windows-1252 and Latin-1, but the euro sign is 80 in Windows-1252 and absent
    // from Latin-1, so it is what tells the two apart. The name was added after the dialog was
    // built, so the search must see the list as it is now.
    findname()->setText(QString::fromUtf8("ren\u00e9\u20ac"));
    QTest::mouseClick(fiFind(), Qt::LeftButton);
    QCOMPARE(rows(), 1);
    QCOMPARE(shown(0).trimmed(), QString::fromUtf8("Ren\u00e9\u20ac Dupont"));
}

void TestFind::everyMatchOfALongListIsListed()
{
    // 30,000 guests, far past the 1101 lines the old result table held.
    ListState big;
    // Zero padding makes name order equal number order, so Guest25000 stands at position 25000.
    // Table numbers run from 1 to 50: i = 98 gives 1 + 98 / 2 = 50, and i = 99 starts again at 1.
    for (int i = 0; i < 30000; ++i)
        big.guests.push_back(makeGuestLine(QStringLiteral("Guest%1").arg(i, 5, 10, QLatin1Char('0')).toStdString(),
                                           fitText("", kMealWidth), 1 + i % 99 / 2));
    // This name also matches "guest", which shifts the guests down by one row and makes 30001
    // matches.
    big.reserves.push_back(makeReserveLine("Guestbook Keeper"));
    // The lines were put in directly, so this call has to come after the last of them and before
    // the state is moved into the list.
    rebuildDerived(big);
    list_->replaceAll(std::move(big));

    showDialog();
    QTest::keyClicks(findname(), QStringLiteral("guest"));
    QTest::mouseClick(fiFind(), Qt::LeftButton);
    QCOMPARE(rows(), 30001);
    QCOMPARE(shown(0).trimmed(), QStringLiteral("Guestbook Keeper"));
    QCOMPARE(shown(1).trimmed(), QStringLiteral("Guest00000"));
    QCOMPARE(shown(30000).trimmed(), QStringLiteral("Guest29999"));

    // Going to a match far down the list reaches the right guest.
    flist()->setCurrentIndex(this->row(25001));
    QTest::keyClick(flist(), Qt::Key_Return);
    QCOMPARE(calls_.size(), 1);
    // Row 25001 less the one reserve row gives guest position 25000.
    QCOMPARE(calls_[0].position, 25000);
    QCOMPARE(QString::fromStdString(guestName(list_->guests()[25000])).trimmed(), QStringLiteral("Guest25000"));
    QCOMPARE(state_.selGuest, 25000);
}

// The dialog needs a QApplication, which this macro creates before running the tests.
QTEST_MAIN(TestFind)
#include "test_find.moc"
