/*
 * Reads a CSV file's bytes, works out what importing them would do and shows that plan; the guest
 * list itself is held const and never changed here. The constructor builds the controls, then
 * reads, and later changes to the controls lead back to readAndPlan, which replaces the first
 * rows, the columns and the plan together. A new separator or encoding makes the columns be
 * guessed again, whereas a header or column choice is kept and only planned again. While filling_
 * is set, signals from the pickers come from the code's own filling and are ignored. Import merely
 * accepts the dialog; the plan stays in it for the caller to fetch.
 */
#include "import/WIMPORT.h"

#include "import/CsvWriter.h"
#include "import/ImportReading.h"
#include "listfile/ListFileSaver.h"
#include "platform/FileDialogService.h"
#include "platform/MessageService.h"
#include "platform/Services.h"
#include "platform/ShownText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace corv {

namespace {

// The length is passed along because a string_view need not end in a zero byte.
QString q(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// The name becomes the object name. The box follows the width of its contents, since the column
// pickers are refilled with labels of other lengths for each reading.
QComboBox *picker(QWidget *parent, const char *name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return box;
}

// Items carry the column (or kNone) as their data.
void selectColumn(QComboBox *box, int column)
{
    // findData gives -1 for a column the box does not offer, such as column 5 of a three-column
    // file. Item 0 is taken then, which in the column pickers is the entry for no column.
    const int at = box->findData(column);
    box->setCurrentIndex(at < 0 ? 0 : at);
}

// An empty box has no data, and toInt() turns that into 0, which would pass for the first column.
// So this must not run while a picker is cleared and being refilled; filling_ sees to that.
int chosenColumn(const QComboBox *box)
{
    return box->currentData().toInt();
}

// A column as wide as a long text would push the others out of sight: the
// text is elided in the cell and whole (as far as it is shown) in its tooltip.
void keepColumnsNarrow(QTableWidget *table, int columns)
{
    // The limit is about 40 average characters in the table's own font. Columns are only ever
    // narrowed to it, never widened, so they must have been sized to their contents beforehand.
    const int widest = table->fontMetrics().averageCharWidth() * 40;
    for (int c = 0; c < columns; ++c)
        table->setColumnWidth(c, std::min(table->columnWidth(c), widest));
}

// Only exactly 1 takes the singular: 1 gives "1 guest", 0 gives "0 guests".
QString plural(int n, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromLatin1(n == 1 ? one : many));
}

} // namespace

// The list and the services are kept as references and must outlive the dialog. The bytes are
// taken over and kept, because each change of encoding, separator or columns reads them again from
// the start.
WIMPORT::WIMPORT(const GuestList &list, std::string bytes, const QString &fileName, Services &services, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMaximizeButtonHint),
      list_(list), bytes_(std::move(bytes)), services_(services)
{
    setObjectName(QStringLiteral("WIMPORT"));
    setWindowTitle(QStringLiteral("Import Guests"));
    // The controls must exist before the first reading, which sets the pickers, the preview and
    // the notes through their pointers.
    buildControls(fileName);
    read();
}

void WIMPORT::buildControls(const QString &fileName)
{
    auto *layout = new QVBoxLayout(this);
    auto *file = new QLabel(QStringLiteral("File: %1").arg(fileName), this);
    file->setObjectName(QStringLiteral("iFile"));
    layout->addWidget(file);

    auto *options = new QHBoxLayout;
    separator_ = picker(this, "iSeparator");
    // The data is the separator's character code as an int. read() looks up the separator in use
    // by that number, and the reread slot casts it back to char, so a new entry needs nothing but
    // its code here.
    separator_->addItem(QStringLiteral("Comma ( , )"), int(','));
    separator_->addItem(QStringLiteral("Semicolon ( ; )"), int(';'));
    separator_->addItem(QStringLiteral("Tab"), int('\t'));
    encoding_ = picker(this, "iEncoding");
    // As with the separators, the data is the enum value as an int, so the order of the entries is
    // free.
    encoding_->addItem(QStringLiteral("UTF-8"), int(TextEncoding::Utf8));
    encoding_->addItem(QStringLiteral("Windows-1252"), int(TextEncoding::Windows1252));
    encoding_->addItem(QStringLiteral("UTF-16 LE"), int(TextEncoding::Utf16Le));
    encoding_->addItem(QStringLiteral("UTF-16 BE"), int(TextEncoding::Utf16Be));
    header_ = new QCheckBox(QStringLiteral("First row is a &header"), this);
    header_->setObjectName(QStringLiteral("iHeader"));
    auto *sepLabel = new QLabel(QStringLiteral("&Separator:"), this);
    sepLabel->setBuddy(separator_);
    auto *encLabel = new QLabel(QStringLiteral("&Encoding:"), this);
    encLabel->setBuddy(encoding_);
    options->addWidget(sepLabel);
    options->addWidget(separator_);
    options->addSpacing(12);
    options->addWidget(encLabel);
    options->addWidget(encoding_);
    options->addSpacing(12);
    options->addWidget(header_);
    options->addStretch();
    layout->addLayout(options);

    auto *columns = new QGridLayout;
    name_ = picker(this, "iName");
    first_ = picker(this, "iFirst");
    last_ = picker(this, "iLast");
    order_ = picker(this, "iOrder");
    order_->addItem(QStringLiteral("First Last"), 0);
    order_->addItem(QStringLiteral("Last First"), 1);
    meal_ = picker(this, "iMeal");
    table_ = picker(this, "iTable");
    listColumn_ = picker(this, "iList");
    party_ = picker(this, "iParty");
    // One label and its picker. The label goes to the given cell and the box to the cell right of
    // it, so labels stand in the even grid columns and boxes in the odd ones.
    struct Pick {
        const char *label;
        QComboBox *box;
        int row, col;
    };
    const Pick picks[] = {
        {"&Name:", name_, 0, 0},
        {"F&irst name:", first_, 0, 2},
        {"&Last name:", last_, 0, 4},
        {"&Order:", order_, 0, 6},
        {"&Meal:", meal_, 1, 0},
        {"&Table:", table_, 1, 2},
        {"&Which list:", listColumn_, 1, 4},
        {"Part&y:", party_, 1, 6},
    };
    for (const Pick &p : picks) {
        auto *label = new QLabel(QString::fromLatin1(p.label), this);
        label->setBuddy(p.box);
        columns->addWidget(label, p.row, p.col);
        columns->addWidget(p.box, p.row, p.col + 1);
    }
    // The last box stands in grid column 7 (6 + 1). The empty column 8 takes the spare width, so
    // the pickers do not spread when the dialog is widened.
    columns->setColumnStretch(8, 1);
    layout->addLayout(columns);

    preview_ = new QTableWidget(this);
    preview_->setObjectName(QStringLiteral("iPreview"));
    preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    preview_->setSelectionMode(QAbstractItemView::NoSelection);
    preview_->setMinimumHeight(160);
    // Spare height is shared 2 to 3 between the preview and the notes, which are added with a
    // stretch of 3.
    layout->addWidget(preview_, 2);

    planLabel_ = new QLabel(this);
    planLabel_->setObjectName(QStringLiteral("iPlan"));
    planLabel_->setWordWrap(true);
    planLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(planLabel_);

    notes_ = new QTableWidget(0, 4, this);
    notes_->setObjectName(QStringLiteral("iNotes"));
    notes_->setHorizontalHeaderLabels(
        {QStringLiteral("Row"), QStringLiteral("Outcome"), QStringLiteral("Text"), QStringLiteral("Reason")});
    notes_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    notes_->setSelectionBehavior(QAbstractItemView::SelectRows);
    notes_->verticalHeader()->hide();
    // The Reason column takes whatever width is left; showPlan relies on this and leaves that
    // column out when it sizes the others.
    notes_->horizontalHeader()->setStretchLastSection(true);
    notes_->setWordWrap(false);
    notes_->setMinimumHeight(140);
    layout->addWidget(notes_, 3);

    auto *buttons = new QHBoxLayout;
    saveRefused_ = new QPushButton(QStringLiteral("Save &Refused Rows\u2026"), this);
    saveRefused_->setObjectName(QStringLiteral("iSaveRefused"));
    import_ = new QPushButton(QStringLiteral("Im&port"), this);
    import_->setObjectName(QStringLiteral("iImport"));
    import_->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("iCancel"));
    buttons->addWidget(saveRefused_);
    buttons->addStretch();
    buttons->addWidget(import_);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // The slots are connected after the fixed entries were added, as a box filled from empty emits
    // currentIndexChanged and would start a reading before the dialog is complete.
    connect(import_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(saveRefused_, &QPushButton::clicked, this, &WIMPORT::saveRefused);
    // Both settings are fixed at once, even if the user changed one: the other keeps the value
    // shown, which is what the reader found. From then on read() no longer counts as the first
    // reading.
    const auto reread = [this] {
        if (filling_)
            return;
        reader_.separator = char(separator_->currentData().toInt());
        reader_.encoding = TextEncoding(encoding_->currentData().toInt());
        read();
    };
    connect(separator_, &QComboBox::currentIndexChanged, this, reread);
    connect(encoding_, &QComboBox::currentIndexChanged, this, reread);
    // The header choice does not go through read(), which would guess the columns again and lose
    // the user's picks. The pickers are refilled because their labels quote the header row, and
    // the preview because it shows that row in bold.
    connect(header_, &QCheckBox::toggled, this, [this] {
        if (filling_)
            return;
        columns_.headerRow = header_->isChecked();
        fillColumnPickers();
        fillPreview();
        makePlan();
    });
    // Any of these changes the meaning of the columns but not how the file is split, so the
    // preview stays and only the plan is made again.
    for (QComboBox *box : {name_, first_, last_, order_, meal_, table_, listColumn_, party_}) {
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            if (filling_)
                return;
            takeColumns();
            makePlan();
        });
    }
    resize(860, 600);
}

// The reading for a separator and encoding: it replaces the column choice with a guess, then
// brings every control in line with what the reader used.
void WIMPORT::read()
{
    // A fresh guess for a new reading; the user's header choice stands.
    const bool chosenHeader = columns_.headerRow;
    // Found out before the reading, like the header choice above, because readAndPlan overwrites
    // columns_. With neither setting fixed yet there is no user's choice to keep, and the guessed
    // header stands.
    const bool first = !reader_.separator && !reader_.encoding;
    readAndPlan([&](const CsvTable &firstRows) {
        ImportColumns columns = guessColumns(firstRows);
        if (!first)
            columns.headerRow = chosenHeader;
        return columns;
    });
    // Showing the separator and encoding found would otherwise fire reread and start another
    // reading from inside this one.
    filling_ = true;
    selectColumn(separator_, int(reader_.usedSeparator()));
    selectColumn(encoding_, int(reader_.usedEncoding()));
    header_->setChecked(columns_.headerRow);
    filling_ = false;
    // Called with the flag already down, since fillColumnPickers raises and clears it itself; the
    // flag does not nest.
    fillColumnPickers();
    fillPreview();
    // The rows were planned during the reading, so the plan is shown, not made a second time.
    showPlan();
}

// Runs one reading of all the bytes and takes over its results. columnsFor is given the first rows
// and returns the columns to plan with: a guess from read(), the user's own choice from
// makePlan().
void WIMPORT::readAndPlan(const ColumnChoice &columnsFor)
{
    // The rows are planned as they are read, with a progress dialog for a long file.
    QProgressDialog progress(QStringLiteral("Checking the rows..."), QStringLiteral("Cancel"), 0, 0, this);
    progress.setObjectName(QStringLiteral("iProgress"));
    // For a modal progress dialog setValue also processes events, which is how a click on Cancel
    // is noticed during the loop. Being modal to this dialog, it also keeps the pickers from
    // starting a second reading meanwhile.
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(400);
    // Reaching the maximum does not hide the dialog while the reading is still at work; it goes
    // when this method returns.
    progress.setAutoClose(false);
    // The namespace has to be written out, as the plain name would find this member function
    // instead. The callback returns false to stop the reading once Cancel was pressed.
    ImportReading reading =
        corv::readAndPlan(reader_, bytes_, list_, columnsFor, size_t(kPreviewRows), [&](int done, int total) {
            // The maximum comes first because the range starts as 0 to 0, and a value has to lie
            // within the range. For the same reason done is held to total.
            progress.setMaximum(total);
            progress.setValue(std::min(done, total));
            return !progress.wasCanceled();
        });
    readOk_ = reading.read;
    firstRows_ = std::move(reading.firstRows);
    columns_ = reading.columns;
    plan_ = std::move(reading.plan);
}

// Rebuilds the entries from the rows last read and selects what columns_ says, so columns_ must be
// up to date before the call.
void WIMPORT::fillColumnPickers()
{
    filling_ = true;
    const CsvTable &table = firstRows_;
    QStringList labels;
    for (int c = 0; c < table.columns; ++c) {
        // Columns count from 1 for the user and from 0 in the data: the second column reads
        // "Column 2", and with a header cell Meal "Column 2: Meal". The header text is cut at 24
        // characters to keep the boxes narrow.
        QString label = QStringLiteral("Column %1").arg(c + 1);
        if (columns_.headerRow && !table.empty())
            label += QStringLiteral(": ") + shownText(table.row(0)[size_t(c)]).left(24);
        labels << label;
    }
    const auto fill = [&](QComboBox *box, const QString &none, int column) {
        box->clear();
        // The entry for no column has to be the first one, because selectColumn falls back to item
        // 0.
        box->addItem(none, ImportColumns::kNone);
        for (int c = 0; c < labels.size(); ++c)
            box->addItem(labels[c], c);
        selectColumn(box, column);
    };
    fill(name_, QStringLiteral("(first and last name)"), columns_.name);
    fill(first_, QStringLiteral("(none)"), columns_.firstName);
    fill(last_, QStringLiteral("(none)"), columns_.lastName);
    fill(meal_, QStringLiteral("(none)"), columns_.meal);
    fill(table_, QStringLiteral("(none)"), columns_.table);
    fill(listColumn_, QStringLiteral("(all guests)"), columns_.list);
    fill(party_, QStringLiteral("(none)"), columns_.party);
    selectColumn(order_, columns_.lastNameFirst ? 1 : 0);
    // The first name, last name and order count only when no column holds the whole name. The
    // boxes are disabled otherwise, but keep their selection.
    const bool parts = columns_.name == ImportColumns::kNone;
    first_->setEnabled(parts);
    last_->setEnabled(parts);
    order_->setEnabled(parts);
    filling_ = false;
}

void WIMPORT::fillPreview()
{
    const CsvTable &table = firstRows_;
    preview_->clear();
    // One column more than the file has: column 0 shows the row's number, so file column c stands
    // in table column c + 1.
    preview_->setColumnCount(table.columns + 1);
    QStringList heads{QStringLiteral("Row")};
    for (int c = 0; c < table.columns; ++c)
        heads << QStringLiteral("Column %1").arg(c + 1);
    preview_->setHorizontalHeaderLabels(heads);
    preview_->verticalHeader()->hide();
    const int rows = std::min<int>(kPreviewRows, int(table.rowCount()));
    preview_->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        const CsvRow row = table.row(size_t(r));
        auto *number = new QTableWidgetItem(QString::number(row.number));
        if (r == 0 && columns_.headerRow) {
            QFont bold = number->font();
            bold.setBold(true);
            number->setFont(bold);
        }
        preview_->setItem(r, 0, number);
        for (int c = 0; c < table.columns; ++c) {
            const QString shown = shownText(row[size_t(c)]);
            auto *item = new QTableWidgetItem(shown);
            item->setToolTip(wrappingTip(shown));
            if (r == 0 && columns_.headerRow) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            preview_->setItem(r, c + 1, item);
        }
    }
    // Sizing to the contents must come before the limit, which works on the widths found here.
    preview_->resizeColumnsToContents();
    keepColumnsNarrow(preview_, preview_->columnCount());
}

// Copies the pickers into columns_, the reverse of fillColumnPickers. The header flag is left
// alone, as its check box has a slot of its own.
void WIMPORT::takeColumns()
{
    columns_.name = chosenColumn(name_);
    columns_.firstName = chosenColumn(first_);
    columns_.lastName = chosenColumn(last_);
    columns_.lastNameFirst = order_->currentData().toInt() == 1;
    columns_.meal = chosenColumn(meal_);
    columns_.table = chosenColumn(table_);
    columns_.list = chosenColumn(listColumn_);
    columns_.party = chosenColumn(party_);
    const bool parts = columns_.name == ImportColumns::kNone;
    first_->setEnabled(parts);
    last_->setEnabled(parts);
    order_->setEnabled(parts);
}

void WIMPORT::makePlan()
{
    // Other columns: the file, known to be sound, is read and planned again.
    if (readOk_) {
        // A copy, because readAndPlan assigns columns_ from the result. It is handed back
        // unchanged for the planning and restored afterwards, so the user's choice holds however
        // the reading ended.
        const ImportColumns chosen = columns_;
        readAndPlan([&](const CsvTable &) { return chosen; });
        columns_ = chosen;
    }
    showPlan();
}

// The first obstacle decides the text: a file that cannot be read, then a missing name column,
// then a cancelled check. The counts are given only when none of these applies.
QString WIMPORT::planText() const
{
    if (!readOk_)
        return readError();
    if (!columns_.hasName())
        return QStringLiteral("Choose the column that holds the name, or the first-name and last-name columns.");
    if (plan_.cancelled)
        return QStringLiteral("Checking the rows was cancelled; nothing will be imported.");
    QString text = QStringLiteral("Import will add %1, %2 and %3.")
                       .arg(plural(int(plan_.guests.size()), "guest", "guests"),
                            plural(int(plan_.reserves.size()), "reserve name", "reserve names"),
                            plural(int(plan_.newMeals.size()), "new meal", "new meals"));
    if (!plan_.newMeals.empty()) {
        QStringList meals;
        for (const std::string &m : plan_.newMeals)
            meals << q(m);
        // The names are put into this sentence alone and the result is appended. A meal with %1 in
        // its name is thus never taken for a placeholder by a later arg call.
        text += QStringLiteral(" New meals: %1.").arg(meals.join(QStringLiteral(", ")));
    }
    if (!plan_.parties.empty())
        text += QStringLiteral(" %1 of %2 will sit together.")
                    .arg(plural(int(plan_.parties.size()), "party", "parties"),
                         plural(int(plan_.guestsInParties()), "name", "names"));
    // With 2 refused among 40 data rows and 3 changed this reads "2 rows of 40 refused, 3
    // changed."
    text += QStringLiteral(" %1 of %2 refused, %3 changed.")
                .arg(plural(plan_.refusedCount, "row", "rows"))
                .arg(plan_.dataRows)
                .arg(plan_.changedCount);
    return text;
}

void WIMPORT::showPlan()
{
    planLabel_->setText(planText());
    // Going down to no rows first deletes the items of the previous plan.
    notes_->setRowCount(0);
    notes_->setRowCount(int(plan_.notes.size()));
    for (int i = 0; i < int(plan_.notes.size()); ++i) {
        const ImportNote &n = plan_.notes[size_t(i)];
        notes_->setItem(i, 0, new QTableWidgetItem(QString::number(n.row)));
        auto *outcome = new QTableWidgetItem(n.refused ? QStringLiteral("Refused") : QStringLiteral("Changed"));
        if (n.refused)
            outcome->setForeground(QColor(176, 0, 0));
        notes_->setItem(i, 1, outcome);
        // Cut: a row may be megabytes long; the refused rows saved keep it whole.
        const QString shown = shownText(n.text);
        auto *text = new QTableWidgetItem(shown);
        text->setToolTip(wrappingTip(shown));
        notes_->setItem(i, 2, text);
        notes_->setItem(i, 3, new QTableWidgetItem(q(n.reason)));
    }
    // The reason, last, keeps the rest of the width: resizing it to its text
    // would leave it narrow once the plan is made again.
    for (int c = 0; c + 1 < notes_->columnCount(); ++c)
        notes_->resizeColumnToContents(c);
    // The last column is left out here too, for it keeps the stretched width.
    keepColumnsNarrow(notes_, notes_->columnCount() - 1);
    // Import needs a file that was read, a check that ran to its end and something to add. Refused
    // rows do not block it; they can be saved separately.
    import_->setEnabled(readOk_ && !plan_.cancelled && !plan_.empty());
    saveRefused_->setEnabled(plan_.refusedCount > 0);
}

// Writes the refused rows with all their fields to a new CSV file, so that they can be corrected
// and imported on their own. The dialog stays open and its plan is unchanged.
void WIMPORT::saveRefused()
{
    const FileChoice choice = services_.files->choose(this, FileDialogKind::ExportCsv);
    if (choice.cancelled)
        return;
    // The separator of the file read is used again, so the saved rows are split the same way as
    // the original ones.
    CsvWriter writer(reader_.usedSeparator());
    // The header goes in front only if the first row was taken as one; otherwise that row is data
    // and appears here only if it was refused.
    if (columns_.headerRow && !firstRows_.empty())
        writer.addRow(firstRows_.row(0).strings());
    for (const ImportNote &n : plan_.notes) {
        if (n.refused)
            writer.addRow(n.fields);
    }
    ListFileSaver saver;
    // The file is UTF-8 whatever encoding was read, and the byte-order mark in front lets it be
    // recognised as such when it is imported.
    if (!saver.saveBytes(choice.path, "\xEF\xBB\xBF" + writer.takeBytes()))
        services_.messages->show(
            this,
            QStringLiteral("Cannot Save '%1'\n%2").arg(QDir::toNativeSeparators(choice.path), saver.errorString()),
            QStringLiteral("ERROR"), MsgButtons::Ok, MsgIcon::Stop);
}

} // namespace corv
