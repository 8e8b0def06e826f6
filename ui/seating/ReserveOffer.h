// Filling a freed seat from the reserve list: the offer after a seated guest is
// deleted or moved to the reserve list, and the guest list's context menu command
// for a table with a free seat.
#pragma once

#include <QObject>
#include <QPoint>

#include <functional>
#include <string>

class QMenu;

namespace corv {

class GuestList;
class WFORM;

class ReserveOffer : public QObject {
    Q_OBJECT
public:
    explicit ReserveOffer(WFORM &window, QObject *parent = nullptr);

    // Seats the reserve name at the table with the meal; by default seatReserveName.
    using Seater = std::function<void(int reservePosition, int table, const std::string &mealField)>;
    void setSeater(Seater seater) { seat_ = std::move(seater); }

    // The guest whose line this was has just left the guest list. Offers the seat
    // when the guest had a table that now has room and a reserve name other than
    // the guest is waiting.
    void guestLeft(const std::string &guestLine);
    // Offers a free seat at the table to the reserve list, for no meal.
    void offerSeat(int table);

    // Adds more items to the guest list's context menu for the guest at the row (-1: none).
    using MenuExtender = std::function<void(QMenu &menu, int guestPosition)>;
    void setMenuExtender(MenuExtender extender) { extend_ = std::move(extender); }

private:
    void ask(int table, const std::string &mealField, const std::string &leaverName);
    void contextMenu(QPoint position);

    WFORM &window_;
    GuestList &list_;
    Seater seat_;
    MenuExtender extend_;
};

} // namespace corv
