/*
 * Looks up a typed pattern in the reserve and guest lines and takes the user to the line chosen.
 * search() fills two parallel stores, the rows shown through results_ and their origins in
 * matches_, so a row number in one is an index into the other. goToMatch() turns the current row
 * back into a list and position, records it in the shared EditState, closes the dialog and then
 * calls goTo_. The Find button starts the first method; a double click or Enter in the list starts
 * the second.
 */
#include "ui/main/WFIND.h"

#include "model/Lines.h"
#include "platform/Cp1252.h"
#include "platform/Look.h"
#include "platform/MessageService.h"
#include "platform/Services.h"
#include "platform/Twips.h"
#include "ui/about/ProgramIcon.h"
#include "ui/main/FindResults.h"
#include "ui/main/FixedRowView.h"
#include "ui/main/WildcardMatch.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QStringListModel>
#include <QStyledItemDelegate>

namespace corv {

namespace {

// The type test must come first, because the cast is valid only for a key event. Key_Enter is the
// keypad's key.
bool isEnter(QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Strips spaces only, so a leading tab stays; text of nothing but spaces comes back empty.
QString withoutLeadingBlanks(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    return text.mid(i);
}

// The height a list row of this font takes, as the item delegate measures one.
int rowHeightFor(const QWidget *view)
{
    QStringListModel probe({QStringLiteral("Xg")});
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.font = view->font();
    option.fontMetrics = QFontMetrics(view->font());
    return QStyledItemDelegate().sizeHint(option, probe.index(0)).height();
}

} // namespace

WFIND::WFIND(GuestList &list, EditState &state, GoTo goTo, Services &services, QWidget *parent)
    : QDialog(parent), list_(list), state_(state), goTo_(std::move(goTo)), services_(services)
{
    setObjectName(QStringLiteral("WFIND"));
    // It grows, so a long list of matches shows more of them at once.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint);
    setWindowTitle(QStringLiteral("Find"));
    setWindowIcon(programIcon());
    // Must precede the list's creation: rowHeightFor(this) measures the dialog's font, which the
    // list then inherits.
    setFont(dialogFont());
    setBackground(this, kDarkGrey);
    resize(firstSize());
    setMinimumSize(firstSize());
    move(twipsRect(1530, 660, 0, 0).topLeft());

    // Every row is one line of one height: a long result list shows at once.
    flist_ = new FixedRowView(rowHeightFor(this), this);
    flist_->setObjectName(QStringLiteral("flist"));
    flist_->setGeometry(twipsRect(240, 120, 4815, 4545));
    flist_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    flist_->setTextElideMode(Qt::ElideNone);
    // No caption on screen; a screen reader still says what the list holds.
    flist_->setAccessibleName(QStringLiteral("Matches"));
    setBackground(flist_, kLightGrey);
    results_ = new FindResults(this);
    flist_->setModel(results_);

    label1_ = new QLabel(QStringLiteral("Find"), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setGeometry(twipsRect(240, 4780, 1335, 255));

    findname_ = new QLineEdit(this);
    findname_->setObjectName(QStringLiteral("findname"));
    findname_->setGeometry(twipsRect(240, 5040, 4815, 285));
    findname_->setMaxLength(30);
    setBackground(findname_, kCyan);
    label1_->setBuddy(findname_); // read as the field's name

    fiFind_ = new QPushButton(QStringLiteral("&Find"), this);
    fiFind_->setObjectName(QStringLiteral("fiFind"));
    fiFind_->setGeometry(twipsRect(240, 5520, 2415, 375));

    fiCancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    fiCancel_->setObjectName(QStringLiteral("fiCancel"));
    fiCancel_->setGeometry(twipsRect(2640, 5520, 2415, 375));

    // Enter in the field relies on this chain: focusNextChild() reaches fiFind_ because it follows
    // findname_ here.
    setTabOrder(findname_, fiFind_);
    setTabOrder(fiFind_, fiCancel_);
    setTabOrder(fiCancel_, flist_);
    findname_->setFocus();

    findname_->installEventFilter(this);
    flist_->installEventFilter(this);
    connect(fiFind_, &QPushButton::clicked, this, &WFIND::search);
    connect(fiCancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(flist_, &QAbstractItemView::doubleClicked, this, &WFIND::goToMatch);
}

QSize WFIND::firstSize()
{
    return twipsRect(0, 0, 5280, 6000).size();
}

// Each rectangle is worked out afresh from its first place, never from its current one, so
// repeated resizes add up no error.
void WFIND::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The list is the first control the constructor creates, so this stops a resize that comes
    // before there is anything to place.
    if (!flist_)
        return;
    // The matches take the room beyond the first size; the field and the
    // buttons keep their height below them.
    const int dx = std::max(0, width() - firstSize().width());
    const int dy = std::max(0, height() - firstSize().height());
    // An odd pixel goes to Cancel: with dx = 101, Find widens by 50, Cancel moves by 50 and widens
    // by 51, keeping its right edge in step with the list's.
    const int half = dx / 2;
    flist_->setGeometry(twipsRect(240, 120, 4815, 4545).adjusted(0, 0, dx, dy));
    label1_->setGeometry(twipsRect(240, 4780, 1335, 255).translated(0, dy));
    findname_->setGeometry(twipsRect(240, 5040, 4815, 285).translated(0, dy).adjusted(0, 0, dx, 0));
    fiFind_->setGeometry(twipsRect(240, 5520, 2415, 375).translated(0, dy).adjusted(0, 0, half, 0));
    fiCancel_->setGeometry(twipsRect(2640, 5520, 2415, 375).translated(half, dy).adjusted(0, 0, dx - half, 0));
}

// Returning true keeps Enter from QDialog, which would otherwise press its default button.
bool WFIND::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == findname_ && isEnter(event)) {
        focusNextChild();
        return true;
    }
    if (watched == flist_ && isEnter(event)) {
        goToMatch();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void WFIND::search()
{
    // Both are emptied together, so no old row can point at a new match.
    results_->clear();
    matches_.clear();

    std::string pattern = trimmed(toCp1252(findname_->text()));
    // "Ann" becomes "Ann*", "Ann*" stays as it is, and an empty field searches for "*".
    if (pattern.empty() || pattern.back() != '*')
        pattern += '*';
    const WildcardMatch match(pattern);

    // Reserve names first, then guests, each in the order of its list.
    std::vector<std::string_view> names;
    for (ListKind kind : {ListKind::Reserves, ListKind::Guests}) {
        const auto &lines = list_.lines(kind);
        for (size_t i = 0; i < lines.size(); ++i) {
            if (!match.matches(lines[i]))
                continue;
            names.push_back(lines[i]);
            // Pushed in step with names; the position is zero-based within its own list.
            matches_.push_back({kind, int(i)});
        }
    }

    if (names.empty()) {
        services_.messages->show(this, QStringLiteral("Name Not Found"), QStringLiteral("FIND"), MsgButtons::Ok,
                                 MsgIcon::None);
        findname_->setText(withoutLeadingBlanks(findname_->text()));
        findname_->selectAll();
        findname_->setFocus();
        return;
    }
    results_->setLines(names);
    // Needs the rows from setLines(), and gives goToMatch() a current row, so Enter works at once.
    flist_->setCurrentIndex(results_->index(0));
    flist_->setFocus();
}

void WFIND::goToMatch()
{
    const QModelIndex current = flist_->currentIndex();
    const int row = current.isValid() ? current.row() : -1;
    // With no current row, row is -1 and nothing happens. A row that is current but not selected
    // is refused too.
    if (row < 0 || size_t(row) >= matches_.size() || !flist_->selectionModel()->isSelected(current))
        return;
    const Match m = matches_[size_t(row)];
    // Only one of the two selections is set; the other becomes -1.
    if (m.list == ListKind::Reserves) {
        state_.selReserve = m.position;
        state_.selGuest = -1;
    } else {
        state_.selGuest = m.position;
        state_.selReserve = -1;
    }
    // Closing comes first, so goTo_ can hand the focus to the main window's list.
    accept();
    if (goTo_)
        goTo_(m.list, m.position);
}

} // namespace corv
