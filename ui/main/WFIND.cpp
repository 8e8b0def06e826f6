#include "ui/main/WFIND.h"

#include "model/Lines.h"
#include "platform/Cp1252.h"
#include "platform/Look.h"
#include "platform/MessageService.h"
#include "platform/Services.h"
#include "platform/Twips.h"
#include "ui/about/ProgramIcon.h"
#include "ui/main/WildcardMatch.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace corv {

namespace {

bool isEnter(QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

QString withoutLeadingBlanks(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    return text.mid(i);
}

} // namespace

WFIND::WFIND(GuestList &list, EditState &state, GoTo goTo, QWidget *parent)
    : QDialog(parent), list_(list), state_(state), goTo_(std::move(goTo))
{
    setObjectName(QStringLiteral("WFIND"));
    makeFixedDialog(this);
    setWindowTitle(QStringLiteral("Find"));
    setWindowIcon(programIcon());
    setFont(dialogFont());
    setBackground(this, kDarkGrey);
    setFixedSize(twipsRect(0, 0, 5280, 6000).size());
    move(twipsRect(1530, 660, 0, 0).topLeft());

    flist_ = new QListWidget(this);
    flist_->setObjectName(QStringLiteral("flist"));
    flist_->setGeometry(twipsRect(240, 120, 4815, 4545));
    flist_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Every row is one line of the same height: lets a long result list lay out at once.
    flist_->setUniformItemSizes(true);
    setBackground(flist_, kLightGrey);

    label1_ = new QLabel(QStringLiteral("Find"), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setGeometry(twipsRect(240, 4780, 1335, 255));

    findname_ = new QLineEdit(this);
    findname_->setObjectName(QStringLiteral("findname"));
    findname_->setGeometry(twipsRect(240, 5040, 4815, 285));
    findname_->setMaxLength(30);
    setBackground(findname_, kCyan);

    fiFind_ = new QPushButton(QStringLiteral("&Find"), this);
    fiFind_->setObjectName(QStringLiteral("fiFind"));
    fiFind_->setGeometry(twipsRect(240, 5520, 2415, 375));

    fiCancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    fiCancel_->setObjectName(QStringLiteral("fiCancel"));
    fiCancel_->setGeometry(twipsRect(2640, 5520, 2415, 375));

    setTabOrder(findname_, fiFind_);
    setTabOrder(fiFind_, fiCancel_);
    setTabOrder(fiCancel_, flist_);
    findname_->setFocus();

    findname_->installEventFilter(this);
    flist_->installEventFilter(this);
    connect(fiFind_, &QPushButton::clicked, this, &WFIND::search);
    connect(fiCancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(flist_, &QListWidget::itemDoubleClicked, this, &WFIND::goToMatch);
}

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
    flist_->clear();
    matches_.clear();

    std::string pattern = trimmed(toCp1252(findname_->text()));
    if (pattern.empty() || pattern.back() != '*')
        pattern += '*';
    const WildcardMatch match(pattern);

    // Reserve names first, then guests, each in the order of its list.
    QStringList names;
    for (ListKind kind : {ListKind::Reserves, ListKind::Guests}) {
        const auto &lines = list_.lines(kind);
        for (size_t i = 0; i < lines.size(); ++i) {
            if (!match.matches(lines[i]))
                continue;
            names.append(fromCp1252(column(lines[i], 0, kNameWidth)));
            matches_.push_back({kind, int(i)});
        }
    }

    if (names.isEmpty()) {
        services().messages->show(this, QStringLiteral("Name Not Found"), QStringLiteral("FIND"), MsgButtons::Ok,
                                  MsgIcon::None);
        findname_->setText(withoutLeadingBlanks(findname_->text()));
        findname_->selectAll();
        findname_->setFocus();
        return;
    }
    flist_->addItems(names);
    flist_->setCurrentRow(0);
    flist_->setFocus();
}

void WFIND::goToMatch()
{
    const int row = flist_->currentRow();
    if (row < 0 || size_t(row) >= matches_.size() || !flist_->item(row)->isSelected())
        return;
    const Match m = matches_[size_t(row)];
    if (m.list == ListKind::Reserves) {
        state_.selReserve = m.position;
        state_.selGuest = -1;
    } else {
        state_.selGuest = m.position;
        state_.selReserve = -1;
    }
    accept();
    if (goTo_)
        goTo_(m.list, m.position);
}

} // namespace corv
