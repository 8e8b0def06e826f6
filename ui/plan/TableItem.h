// One table of the plan: its shape with a marker per seat (filled where a guest
// sits), number, name and count, and the seated guests' names under it. Dragged,
// it moves on a grid.
#pragma once

#include "plan/PlanTable.h"

#include <QGraphicsItem>

#include <vector>

namespace corv {

class GuestItem;

class TableItem : public QGraphicsItem {
public:
    static constexpr qreal kGrid = 20;        // tables snap to 20 cm
    static constexpr qreal kScenePerCm = 1.3; // the names under a table take more room than its chairs

    explicit TableItem(int number);

    int number() const { return look_.number; }
    const PlanTable &look() const { return look_; }
    // Shape, seats, name, and the place: the plan's centimetres times kScenePerCm.
    void setLook(const PlanTable &look);
    // Where the item stands, as the plan's centimetres (on the plan's grid of kGrid).
    int planX() const;
    int planY() const;

    // The guest rows, in list order; rows beyond `count` are taken off.
    GuestItem *guestRow(int index);
    void setGuestCount(int count);
    int guestCount() const { return shown_; }
    GuestItem *guest(int index) const { return guests_[size_t(index)]; }
    int indexOfGuest(const GuestItem *guest) const;

    // "Table 4, Top Table, 8 of 10 seats".
    QString spokenName() const;
    bool overfull() const { return guestCount() > look_.seats; }

    enum class DropHint { None, Taken, Refused };
    void setDropHint(DropHint hint);
    void setCurrent(bool current);
    bool isCurrent() const { return current_; }
    // A seating wish is not met here: a party split over this table and another,
    // or two guests to be kept apart sitting at it. The text says which.
    void setWishWarning(const QString &text);
    bool wishWarning() const { return !wishWarning_.isEmpty(); }

    // The table top itself (not the names under it), in item coordinates.
    QRectF topRect() const;
    QRectF countRect() const;
    QRectF boundingRect() const override;
    // The top with its chairs and count: a press there takes the table; the floor
    // between the names under it is the room's.
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    void layOutGuests();
    void updateBounds();

    PlanTable look_;
    std::vector<GuestItem *> guests_; // rows past shown_ are hidden
    int shown_ = 0;
    QRectF bounds_;
    DropHint hint_ = DropHint::None;
    bool current_ = false;
    QString wishWarning_;
    QPointF pressPos_;
    bool placing_ = false;
};

} // namespace corv
