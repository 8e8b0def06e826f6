// File > Import Guests and File > Export Lists: the import dialog as the user
// works it, the messages for files that cannot be imported, saving the refused
// rows and the export, and where the two commands sit in the File menu.
#include "import/CsvCommands.h"
#include "import/CsvReader.h"
#include "import/ListExport.h"
#include "import/WIMPORT.h"
#include "model/EditHistory.h"
#include "model/EditState.h"
#include "model/GuestList.h"
#include "model/Lines.h"
#include "plan/TablePlan.h"
#include "support/ModalAnswer.h"
#include "support/ScriptedFileDialog.h"
#include "support/ScriptedMessages.h"
#include "ui/main/WFORM.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>

using namespace corv;
using corv::test::ScriptedFileDialog;
using corv::test::ScriptedMessages;
using corv::test::whenModal;

namespace {

// The length comes from the view, which need not end in a zero byte.
QString q(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// A file that cannot be opened reads as empty, the same as an empty one, so a missing export shows
// up as a failed comparison with the expected bytes.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opening with WriteOnly cuts an existing file to nothing first, so a name can be used again in
// the shared folder. A short write counts as a failure.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// CORV_TEST_DATA has to be a string literal: it is joined to "/csv/" when the program is compiled.
QString dataFile(const char *name)
{
    return QStringLiteral(CORV_TEST_DATA "/csv/") + QLatin1String(name);
}

// Copies the texts out, so they can be compared after the dialog has closed. Each row needs an
// item in the column; an empty cell without one would be a null pointer here.
QStringList noteColumn(QTableWidget *notes, int column)
{
    QStringList out;
    for (int r = 0; r < notes->rowCount(); ++r)
        out << notes->item(r, column)->text();
    return out;
}

// A tooltip as the user reads it: a rich-text one without its markup.
QString tipText(const QTableWidgetItem *item)
{
    return QTextDocumentFragment::fromHtml(item->toolTip()).toPlainText();
}

// Searches the whole tree below the parent by object name and type, and gives null when either
// differs. Callers use the result unchecked, so renaming a widget in the dialog crashes these
// tests rather than failing them.
template <typename W> W *child(QWidget *parent, const char *name)
{
    return parent->findChild<W *>(QString::fromLatin1(name));
}

} // namespace

class TestCsvCommands : public QObject {
    Q_OBJECT
    corv::Services services_;
private slots:
    void init();
    void cleanup();
    void importThroughTheDialog();
    void cancelChangesNothing();
    void partiesThroughTheDialog();
    void filesThatCannotBeImported_data();
    void filesThatCannotBeImported();
    void separatorAndHeaderCanBeChanged();
    void refusedRowsSaved();
    void refusedRowsSaveFails();
    void longFieldsShownCut_data();
    void longFieldsShownCut();
    void exportWritesTheLists();
    void exportFails();
    void fileMenuMnemonics();

private:
    // Made once and kept for the whole run: files of earlier cases are still there, and names such
    // as refused.csv are written more than once.
    QTemporaryDir dir_;
    QWidget parent_;
};

void TestCsvCommands::init()
{
    QVERIFY(dir_.isValid());
}

// Waits a while for the last modal window to go. One left open would be on screen when the next
// case calls whenModal, which leaves a window of another type that is already open alone and would
// then run into its time limit.
void TestCsvCommands::cleanup()
{
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
}

void TestCsvCommands::importThroughTheDialog()
{
    GuestList list;
    // Cleared so that the check at the end proves the import itself marked the list as changed.
    list.setDataChanged(false);
    CsvCommands commands(list, services_, &parent_);
    ScriptedFileDialog files(services_);
    files.script({dataFile("guests_semicolon_cp1252.csv")});
    ScriptedMessages messages(services_);

    QString planText;
    QStringList rows, outcomes, reasons;
    QString separator, encoding;
    // Has to be set up before importGuests(), which does not return until the dialog is closed.
    // The lambda only copies texts and clicks; the comparisons wait until after the call, because
    // a failed QCOMPARE would return from the lambda before the click and leave the dialog open.
    whenModal<WIMPORT>([&](WIMPORT *d) {
        planText = child<QLabel>(d, "iPlan")->text();
        auto *notes = child<QTableWidget>(d, "iNotes");
        rows = noteColumn(notes, 0);
        outcomes = noteColumn(notes, 1);
        reasons = noteColumn(notes, 3);
        separator = child<QComboBox>(d, "iSeparator")->currentText();
        encoding = child<QComboBox>(d, "iEncoding")->currentText();
        QTest::mouseClick(child<QPushButton>(d, "iImport"), Qt::LeftButton);
    });
    commands.importGuests();

    QCOMPARE(files.kinds(), QStringList{"ImportCsv"});
    QVERIFY(messages.asked().isEmpty());
    QCOMPARE(separator, QStringLiteral("Semicolon ( ; )"));
    QCOMPARE(encoding, QStringLiteral("Windows-1252"));
    // The numbers fit together: 8 rows less 3 refused leaves 5, the 4 guests and 1 reserve name.
    QCOMPARE(planText, QStringLiteral("Import will add 4 guests, 1 reserve name and 4 new meals. New meals: "
                                      "Chicken, Fish, Creme Brulee, Beef. 3 rows of 8 refused, 4 changed."));
    // One entry for each note, not for each row: row 4 has two notes and row 5 has none. The
    // header counts as row 1, so 8 rows of data end at row 9.
    QCOMPARE(rows, (QStringList{"2", "3", "4", "4", "6", "7", "8", "9"}));
    QCOMPARE(outcomes.count(QStringLiteral("Refused")), 3);
    // The index is that of the note, the same in all the columns: reasons[4] belongs to row 6 and
    // reasons[6] to row 8.
    QCOMPARE(reasons[4], QStringLiteral("Name Must Be 3 To 30 Characters"));
    QCOMPARE(reasons[6], QStringLiteral("Name Is Allready In The guest List"));

    QCOMPARE(list.guestCount(), 4);
    QCOMPARE(list.reserveCount(), 1);
    QCOMPARE(list.mealsOnOffer(), 4);
    QVERIFY(list.findGuest("Zoe Adams") >= 0);
    QVERIFY(list.dataChanged());
}

void TestCsvCommands::cancelChangesNothing()
{
    GuestList list;
    list.addMeal("Fish", 0);
    // Cleared after the meal is added, so that only the import could set the mark again.
    list.setDataChanged(false);
    CsvCommands commands(list, services_, &parent_);
    ScriptedFileDialog files(services_);
    files.script({dataFile("guests_comma_utf8.csv")});
    whenModal<WIMPORT>([](WIMPORT *d) { QTest::mouseClick(child<QPushButton>(d, "iCancel"), Qt::LeftButton); });
    commands.importGuests();
    QCOMPARE(list.guestCount(), 0);
    QCOMPARE(list.mealsOnOffer(), 1);
    QVERIFY(!list.dataChanged());
}

// The Party column picked from its header, the parties named in the plan, made
// with the import as one step, and written back by the export.
void TestCsvCommands::partiesThroughTheDialog()
{
    GuestList list;
    EditHistory history(list);
    TablePlan plan(list);
    const QString in = dir_.filePath(QStringLiteral("parties.csv"));
    // Seven rows of data. "Al" has two letters, under the minimum of three, and is refused, which
    // leaves Ann Lee and Al Lee in the first party. "wu" joins "Wu" whatever its case, giving
    // three names, and Ed Orr is alone in his household, so he makes no party. That is 6 guests
    // and 2 parties of 5 names.
    QVERIFY(writeFile(in, "Name,Meal,Household\nAnn Lee,Fish,Lee\nBo Wu,,Wu\nAl Lee,,Lee\nBea Wu,,wu\nAl,,Lee\n"
                          "Cy Wu,,Wu\nEd Orr,,Orr\n"));
    CsvCommands commands(list, services_, &parent_);
    commands.setPlan(&plan);
    ScriptedFileDialog files(services_);
    const QString out = dir_.filePath(QStringLiteral("out.csv"));
    // The import takes the first path and the export the second.
    files.script({in, out});
    ScriptedMessages messages(services_);

    QString planText, partyColumn;
    whenModal<WIMPORT>([&](WIMPORT *d) {
        planText = child<QLabel>(d, "iPlan")->text();
        partyColumn = child<QComboBox>(d, "iParty")->currentText();
        QTest::mouseClick(child<QPushButton>(d, "iImport"), Qt::LeftButton);
    });
    commands.importGuests();
    QCOMPARE(partyColumn, QStringLiteral("Column 3: Household"));
    QCOMPARE(planText, QStringLiteral("Import will add 6 guests, 0 reserve names and 1 new meal. New meals: Fish. "
                                      "2 parties of 5 names will sit together. 1 row of 7 refused, 0 changed."));
    // Names stand in the order of the file, Ann before Al, while the export below lists the guests
    // by name.
    QCOMPARE(plan.wishes().parties,
             (std::vector<std::vector<std::string>>{{"Ann Lee", "Al Lee"}, {"Bo Wu", "Bea Wu", "Cy Wu"}}));

    commands.exportLists();
    // Parties are written as numbers, not under their household names, and a guest in no party
    // gets an empty field. The file starts with the UTF-8 byte order mark and its lines end in CR
    // LF.
    QCOMPARE(readFile(out), QByteArray("\xEF\xBB\xBF\"Name\",\"Meal\",\"Table\",\"List\",\"Party\"\r\n"
                                       "\"Al Lee\",\"\",\"\",\"Guest\",\"1\"\r\n"
                                       "\"Ann Lee\",\"Fish\",\"\",\"Guest\",\"1\"\r\n"
                                       "\"Bea Wu\",\"\",\"\",\"Guest\",\"2\"\r\n"
                                       "\"Bo Wu\",\"\",\"\",\"Guest\",\"2\"\r\n"
                                       "\"Cy Wu\",\"\",\"\",\"Guest\",\"2\"\r\n"
                                       "\"Ed Orr\",\"\",\"\",\"Guest\",\"\"\r\n"));
    QVERIFY(messages.asked().isEmpty());

    QCOMPARE(QString::fromStdString(history.undoName()), QStringLiteral("Import 6 Guests"));
    // A single undo has to take back both guests and parties; were they two steps, one of the two
    // checks below would fail.
    history.undo();
    QCOMPARE(list.guestCount(), 0);
    QVERIFY(plan.wishes().empty());
}

void TestCsvCommands::filesThatCannotBeImported_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty") << QByteArray() << "The file is empty.";
    // The length is given because the bytes hold zeros: without it the array would stop at the
    // first one, after 8 bytes instead of 16.
    QTest::newRow("not text") << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16) << "The file is not a text file.";
    QTest::newRow("unclosed quote") << QByteArray("Name,Meal\nAnn Lee,Fish\n\"Bo Wu,Beef\n")
                                    << "Row 3 opens a quote that is never closed.";
    QTest::newRow("ragged") << QByteArray("Name,Meal\nAnn Lee\n") << "Row 2 has 1 fields where row 1 has 2.";
    // 5,242,881 fields in about 10 MB. The reason names the limit and not the count.
    QTest::newRow("a first row of millions of fields")
        << "Name" + QByteArray(",x").repeated(5'242'880)
        << "Row 1 has more than 1000 fields; a file to import may have at most 1000.";
    // Row 3 has 3,500,001 fields where row 1 has 2, so it is ragged too; the expected reason shows
    // that the limit on fields is reported first.
    QTest::newRow("3.5 MB of commas after a row")
        << "Name,Meal\nAnn Lee,Fish\n" + QByteArray(3'500'000, ',')
        << "Row 3 has more than 1000 fields; a file to import may have at most 1000.";
}

// No whenModal is set up, because the refusal has to come before the import dialog opens. The
// guest already in the list shows that a refused file leaves the list as it was.
void TestCsvCommands::filesThatCannotBeImported()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const QString path = dir_.filePath(QStringLiteral("bad.csv"));
    QVERIFY(writeFile(path, bytes));

    GuestList list;
    list.addGuest("Brown", -1, 0);
    list.setDataChanged(false);
    CsvCommands commands(list, services_, &parent_);
    ScriptedFileDialog files(services_);
    files.script({path});
    ScriptedMessages messages(services_);
    commands.importGuests();

    // A failed QCOMPARE returns from the case, so the count also guards the [0] in the lines after
    // it.
    QCOMPARE(messages.asked().size(), 1);
    QCOMPARE(messages.asked()[0].text, QStringLiteral("Cannot Import 'bad.csv'\n") + reason);
    QCOMPARE(messages.asked()[0].title, QStringLiteral("ERROR"));
    QCOMPARE(list.guestCount(), 1);
    QVERIFY(!list.dataChanged());
}

void TestCsvCommands::separatorAndHeaderCanBeChanged()
{
    GuestList list;
    const QByteArray csv("Name;Meal\nAnn Lee;Fish\nBo Wu;Beef\n");
    // Never shown: the case works the widgets directly and reads the plan straight after each
    // change, so the dialog has to make its plan anew within the change signal.
    WIMPORT dialog(list, csv.toStdString(), QStringLiteral("x.csv"), services_);
    QVERIFY(dialog.readOk());
    QVERIFY(dialog.planText().startsWith(QStringLiteral("Import will add 2 guests, 0 reserve names and 2 new meals.")));

    // Read with commas, each row is one field: the meal column is gone.
    auto *separator = child<QComboBox>(&dialog, "iSeparator");
    // Picked by the character stored with the entry, not by its label, so the wording of the list
    // can change without breaking this.
    separator->setCurrentIndex(separator->findData(int(',')));
    QCOMPARE(dialog.plan().newMeals.size(), size_t(0));
    QCOMPARE(dialog.plan().refusedCount, 0);
    // The whole row "Ann Lee;Fish" is now the name, and the semicolon is dropped from it. The 11
    // characters left are within 3 to 30, which is why no row is refused.
    QCOMPARE(q(trimmed(guestName(dialog.plan().guests[0]))), QStringLiteral("Ann LeeFish"));

    separator->setCurrentIndex(separator->findData(int(';')));
    auto *header = child<QCheckBox>(&dialog, "iHeader");
    QVERIFY(header->isChecked());
    header->setChecked(false);
    // The header row is now a guest named Name with the meal Meal.
    QCOMPARE(dialog.plan().dataRows, 3);
    QCOMPARE(dialog.plan().guests.size(), size_t(3));
    QCOMPARE(q(trimmed(guestName(dialog.plan().guests[0]))), QStringLiteral("Name"));

    auto *import = child<QPushButton>(&dialog, "iImport");
    QVERIFY(import->isEnabled());
    auto *name = child<QComboBox>(&dialog, "iName");
    // With neither a name column nor first-name and last-name columns there is nothing to import,
    // so the plan text turns into a request and the button goes grey.
    name->setCurrentIndex(name->findData(ImportColumns::kNone));
    QCOMPARE(dialog.planText(),
             QStringLiteral("Choose the column that holds the name, or the first-name and last-name columns."));
    QVERIFY(!import->isEnabled());
}

void TestCsvCommands::refusedRowsSaved()
{
    GuestList list;
    WIMPORT dialog(list, readFile(dataFile("guests_comma_utf8.csv")).toStdString(), QStringLiteral("g.csv"), services_);
    const QString out = dir_.filePath(QStringLiteral("refused.csv"));
    ScriptedFileDialog files(services_);
    files.script({out});
    ScriptedMessages messages(services_);
    QTest::mouseClick(child<QPushButton>(&dialog, "iSaveRefused"), Qt::LeftButton);
    QCOMPARE(files.kinds(), QStringList{"ExportCsv"});
    QVERIFY(messages.asked().isEmpty());

    CsvReader reader;
    // Read back with the program's own reader, so the check covers the fields and not the exact
    // quoting. The header of the imported file comes first, then the three refused rows.
    QVERIFY(reader.read(readFile(out).toStdString()));
    QCOMPARE(reader.usedSeparator(), ',');
    QStringList firstFields;
    for (size_t r = 0; r < reader.table().rowCount(); ++r)
        firstFields << q(reader.table().row(r)[0]) + u' ' + q(reader.table().row(r)[1]);
    // "Al " ends in a blank because the last name in that row is empty and the two fields are
    // joined with a space.
    QCOMPARE(firstFields, (QStringList{"First Name Last Name", "Al ", "Tom Jones", "maryann smith"}));
    QCOMPARE(q(reader.table().row(1)[5]), QStringLiteral("name too short"));
}

void TestCsvCommands::refusedRowsSaveFails()
{
    GuestList list;
    WIMPORT dialog(list, readFile(dataFile("guests_comma_utf8.csv")).toStdString(), QStringLiteral("g.csv"), services_);
    // The folder is never made, so the file cannot be created.
    const QString out = dir_.filePath(QStringLiteral("no such folder/refused.csv"));
    ScriptedFileDialog files(services_);
    files.script({out});
    ScriptedMessages messages(services_);
    QTest::mouseClick(child<QPushButton>(&dialog, "iSaveRefused"), Qt::LeftButton);
    QCOMPARE(messages.asked().size(), 1);
    QVERIFY(messages.asked()[0].text.startsWith(QStringLiteral("Cannot Save '") + out + u'\''));
    QCOMPARE(messages.asked()[0].title, QStringLiteral("ERROR"));
    QVERIFY(!QFile::exists(out));
}

void TestCsvCommands::longFieldsShownCut_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("shown");     // in the preview
    QTest::addColumn<QString>("noteShown"); // the row, with ",Fish", in the refused rows
    const QString emoji = QStringLiteral("\U0001F600");
    const QString more(u'\u2026');
    QTest::newRow("letters") << QString(100'000, u'N') << QString(300, u'N') + more << QString(300, u'N') + more;
    QTest::newRow("letters of two bytes")
        << QString(100'000, u'\u00e9') << QString(300, u'\u00e9') + more << QString(300, u'\u00e9') + more;
    // A character of two UTF-16 units is not split: 299 units shown.
    QTest::newRow("a letter, then emoji")
        << u'a' + emoji.repeated(60'000) << u'a' + emoji.repeated(149) + more << u'a' + emoji.repeated(149) + more;
    // Each run of blanks and line breaks is shown as one space, and the cut is counted after that:
    // 37 times the 8 characters of "Ann Lee " is 296, and "Ann " makes 300.
    QTest::newRow("line breaks and runs of blanks") << QStringLiteral("Ann\r\n\n   Lee\t").repeated(20'000)
                                                    << QStringLiteral("Ann Lee ").repeated(37) + "Ann " + more
                                                    << QStringLiteral("Ann Lee ").repeated(37) + "Ann " + more;
    // Exactly at the limit, so the preview shows it whole; in the refused rows ",Fish" makes the
    // text 305 long, and it is cut.
    QTest::newRow("three hundred, whole") << QString(300, u'x') << QString(300, u'x') << QString(300, u'x') + more;
    // 40 characters are too many for a name, so the row is still refused, but with ",Fish" it is
    // 45 long and nothing is cut.
    QTest::newRow("a short row, whole") << QString(40, u'y') << QString(40, u'y') << QString(40, u'y') + ",Fish";
}

// A long field is cut in the preview and the table of refused rows (with its
// tooltip), so that the dialog does not lay out megabytes; the plan and the
// refused rows saved keep the whole text.
void TestCsvCommands::longFieldsShownCut()
{
    QFETCH(QString, field);
    QFETCH(QString, shown);
    QFETCH(QString, noteShown);
    QString quoted = field;
    // A quote inside a quoted field is written twice. The quotes around the field keep its line
    // breaks from ending the row.
    quoted.replace(u'"', QStringLiteral("\"\""));
    const QByteArray csv = "Name,Meal\n\"" + quoted.toUtf8() + "\",Fish\n";
    GuestList list;
    WIMPORT dialog(list, csv.toStdString(), QStringLiteral("long.csv"), services_);
    QVERIFY(dialog.readOk());
    auto *preview = child<QTableWidget>(&dialog, "iPreview");
    QCOMPARE(preview->rowCount(), 2);
    // The preview's columns are one ahead of the file's: the name, field 0, is in column 1 and the
    // meal in column 2.
    QCOMPARE(preview->item(1, 1)->text(), shown);
    QCOMPARE(tipText(preview->item(1, 1)), shown);
    QCOMPARE(preview->item(1, 2)->text(), QStringLiteral("Fish"));

    // Longer than a name may be, the row is refused.
    auto *notes = child<QTableWidget>(&dialog, "iNotes");
    QCOMPARE(notes->rowCount(), 1);
    QCOMPARE(notes->item(0, 3)->text(), QStringLiteral("Name Must Be 3 To 30 Characters"));
    QCOMPARE(notes->item(0, 2)->text(), noteShown);
    QCOMPARE(tipText(notes->item(0, 2)), noteShown);
    QCOMPARE(q(dialog.plan().notes[0].text), field + QStringLiteral(",Fish"));

    // The columns after a long one stay in sight: the reason, and the meal.
    dialog.show();
    // Column positions mean something only once the window has been laid out, hence the wait.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The column has to start in the left half of the view, which a long field at its full width
    // would push it out of.
    QVERIFY(notes->columnViewportPosition(3) < notes->viewport()->width() / 2);
    QVERIFY(preview->columnViewportPosition(2) < preview->viewport()->width() / 2);

    const QString out = dir_.filePath(QStringLiteral("refused.csv"));
    ScriptedFileDialog files(services_);
    files.script({out});
    ScriptedMessages messages(services_);
    QTest::mouseClick(child<QPushButton>(&dialog, "iSaveRefused"), Qt::LeftButton);
    QVERIFY(messages.asked().isEmpty());
    CsvReader reader;
    QVERIFY(reader.read(readFile(out).toStdString()));
    QCOMPARE(reader.table().rowCount(), size_t(2));
    // The saved field equals the original to the last character, line breaks and tabs included,
    // although the dialog showed it shortened.
    QCOMPARE(q(reader.table().row(1)[0]), field);
}

void TestCsvCommands::exportWritesTheLists()
{
    GuestList list;
    list.addMeal("Fish", 0);
    list.addGuest("Ann Lee", 0, 3);
    list.addReserve("Bo Wu");
    const QString out = dir_.filePath(QStringLiteral("lists.csv"));
    // Contents put there first, so the comparison below proves that the export replaces a file
    // instead of adding to it.
    QVERIFY(writeFile(out, "old contents"));
    CsvCommands commands(list, services_, &parent_);
    ScriptedFileDialog files(services_);
    files.script({out});
    ScriptedMessages messages(services_);
    commands.exportLists();
    QCOMPARE(files.kinds(), QStringList{"ExportCsv"});
    QVERIFY(messages.asked().isEmpty());
    // No plan was given to the commands, so the Party column is there but empty. A reserve name
    // has neither meal nor table.
    QCOMPARE(readFile(out), QByteArray("\xEF\xBB\xBF\"Name\",\"Meal\",\"Table\",\"List\",\"Party\"\r\n"
                                       "\"Ann Lee\",\"Fish\",\"3\",\"Guest\",\"\"\r\n"
                                       "\"Bo Wu\",\"\",\"\",\"Reserve\",\"\"\r\n"));
}

void TestCsvCommands::exportFails()
{
    GuestList list;
    list.addGuest("Ann Lee", -1, 0);
    // A folder where the file should be: nothing is written, the user is told.
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("taken"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("taken")));
    CsvCommands commands(list, services_, &parent_);
    ScriptedFileDialog files(services_);
    files.script({out});
    ScriptedMessages messages(services_);
    commands.exportLists();
    QCOMPARE(messages.asked().size(), 1);
    QVERIFY(messages.asked()[0].text.startsWith(QStringLiteral("Cannot Save '") + out + u'\''));
    // Hidden files are listed too, so a temporary file left behind by the failed save would be
    // found.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});

    // With nothing in the lists there is nothing to export: no dialog at all.
    GuestList empty;
    CsvCommands none(empty, services_, &parent_);
    ScriptedFileDialog noFiles(services_);
    none.exportLists();
    QVERIFY(noFiles.kinds().isEmpty());
}

// No two items of the File menu share a mnemonic (their order is checked with the
// main window's menus).
void TestCsvCommands::fileMenuMnemonics()
{
    GuestList list;
    EditState edit;
    WFORM window(list, edit, services_);
    auto *file = window.findChild<QMenu *>(QStringLiteral("mnuFile"));
    QVERIFY(file);
    QSet<QChar> mnemonics;
    for (QAction *a : file->actions()) {
        if (a->isSeparator())
            continue;
        // Qt marks the key of a menu item with an ampersand before the letter; an item without one
        // fails the check.
        const int amp = a->text().indexOf(u'&');
        QVERIFY2(amp >= 0, qPrintable(a->text()));
        // Compared in lower case, since the key works the same for either case: "&Save" and
        // "&send" would clash.
        const QChar key = a->text().at(amp + 1).toLower();
        QVERIFY2(!mnemonics.contains(key), qPrintable(a->text()));
        mnemonics.insert(key);
    }
}

// Makes the QApplication that the widgets need, then runs the slots. The .moc file is included
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestCsvCommands)
#include "test_csvcommands.moc"
