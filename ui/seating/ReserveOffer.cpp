/*
 * Offers a free seat at a table to the names on the reserve list. Two events lead here: the editor
 * reports that a guest has left, or the user picks the command in the guest list's context menu.
 * Both end in ask(), which checks that an offer makes sense, shows the question and passes the
 * answer to seat_.
 */
#include "ui/seating/ReserveOffer.h"

#include "model/Lines.h"
#include "platform/Cp1252.h"
#include "seating/SeatingMoves.h"
#include "ui/main/EntryListView.h"
#include "ui/main/ListEditor.h"
#include "ui/main/WFORM.h"
#include "ui/seating/WFILL.h"

#include <QAction>
#include <QMenu>

#include <vector>

namespace corv {

ReserveOffer::ReserveOffer(WFORM &window, QObject *parent) : QObject(parent), window_(window), list_(window.guestList())
{
    seat_ = [this](int reservePosition, int table, const std::string &mealField) {
        seatReserveName(list_, reservePosition, table, mealField);
    };
    // The handler captures this object, which must therefore live as long as the editor can call
    // it.
    window_.editor()->setGuestLeftHandler([this](const std::string &line) { guestLeft(line); });
    EntryListView *guests = window_.guestView();
    guests->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(guests, &QWidget::customContextMenuRequested, this, &ReserveOffer::contextMenu);
}

void ReserveOffer::guestLeft(const std::string &guestLine)
{
    const int table = guestTable(guestLine);
    // Table 0 means the guest had no table, so no seat was freed.
    if (table == 0)
        return;
    ask(table, guestMeal(guestLine), guestName(guestLine));
}

void ReserveOffer::offerSeat(int table)
{
    ask(table, std::string(), std::string());
}

void ReserveOffer::ask(int table, const std::string &mealField, const std::string &leaverName)
{
    if (!tableHasFreeSeat(list_, table))
        return;
    // The guest who just went to the reserve list is not offered their own seat back.
    const std::string leaverLine = leaverName.empty() ? std::string() : makeReserveLine(leaverName);
    // Maps a row of the dialog to a position in the reserve list; the two differ once the leaver
    // is skipped. With reserves A, B, C and B the leaver, the dialog shows A and C, and row 1
    // stands for position 2.
    std::vector<int> positions;
    QStringList names;
    for (int r = 0; r < list_.reserveCount(); ++r) {
        const std::string_view line = list_.reserves()[size_t(r)];
        if (!leaverLine.empty() && line == leaverLine)
            continue;
        positions.push_back(r);
        names << fromCp1252(line).trimmed();
    }
    // Seating a reserve name adds a guest, so a full guest list ends the offer too.
    if (positions.empty() || list_.guestCount() >= kMaxGuests)
        return;

    QString question = QStringLiteral("Table %1 has a free seat").arg(table);
    if (!leaverName.empty())
        question += QStringLiteral(": %1 has left").arg(fromCp1252(trimmed(leaverName)));
    question += QStringLiteral(".\nSeat a name from the reserve list there");
    if (!isBlank(mealField))
        question += QStringLiteral(", with the meal %1").arg(fromCp1252(trimmed(mealField)));
    question += QStringLiteral("?");

    WFILL dialog(question, names, &window_);
    dialog.exec();
    const int row = dialog.chosenRow();
    // The row is -1 when the question was answered with No.
    if (row < 0 || row >= int(positions.size()))
        return;
    // The name is copied before seating, because afterwards that position may hold another line or
    // none.
    const std::string name = column(list_.reserves()[size_t(positions[size_t(row)])], 0, kNameWidth);
    seat_(positions[size_t(row)], table, mealField);
    const int seated = list_.findGuest(name);
    if (seated >= 0)
        window_.guestView()->selectRow(seated);
}

void ReserveOffer::contextMenu(QPoint position)
{
    EntryListView *guests = window_.guestView();
    const QModelIndex index = guests->indexAt(position);
    int table = 0;
    // A click beside the rows gives row -1 and table 0: the command is disabled and the extender
    // is told there is no guest.
    const int row = index.isValid() ? index.row() : -1;
    if (index.isValid()) {
        guests->selectRow(index.row());
        table = guestTable(list_.guests()[size_t(index.row())]);
    }
    QMenu menu(guests);
    menu.setObjectName(QStringLiteral("glistMenu"));
    QAction *fill = menu.addAction(table > 0 ? QStringLiteral("Seat a &Reserve Name at Table %1\u2026").arg(table)
                                             : QStringLiteral("Seat a &Reserve Name at This Table\u2026"));
    fill->setObjectName(QStringLiteral("mnuFillSeat"));
    // These are the conditions ask() checks, so the command is not enabled when no question would
    // follow.
    fill->setEnabled(table > 0 && tableHasFreeSeat(list_, table) && list_.reserveCount() > 0 &&
                     list_.guestCount() < kMaxGuests);
    if (extend_)
        extend_(menu, row);
    // exec() returns the chosen action, or null when the menu is dismissed; items added by the
    // extender have to act through their own signals.
    if (menu.exec(guests->viewport()->mapToGlobal(position)) == fill)
        offerSeat(table);
}

} // namespace corv
