/*
 * Draws one table with its seat markers and count, and keeps the rows of guest names as child
 * items below it. New looks and guest counts refresh the row positions and the cached bounds,
 * which painting and the scene then rely on. Positions are scene units, the plan's centimetres
 * times kScenePerCm, with the item's origin at the table's centre. A drag is snapped to the grid
 * while it runs and reported to the scene on release, whereas a place set by the plan is taken as
 * it is. The item has to stand in a PlanScene, because painting and mouse handling cast the scene
 * to that type.
 */
#include "ui/plan/TableItem.h"

#include "platform/Cp1252.h"
#include "ui/plan/GuestItem.h"
#include "ui/plan/PlanScene.h"

#include <QApplication>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionGraphicsItem>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace corv {

namespace {
constexpr qreal kRadius = 60;     // a round table's top
constexpr qreal kRectWidth = 170; // a rectangular table's top
constexpr qreal kRectHeight = 90;
constexpr qreal kSeatRing = 14; // seat markers stand this far outside the top
constexpr qreal kNamesGap = 46; // between the top and the first name row: seats, then the count
constexpr int kRowsAlone = 12;  // up to this many names stand in one column
constexpr int kMostColumns = 3;

const QColor kTableColour(236, 222, 196);
const QColor kOverfullColour(255, 190, 180);
const QColor kWarnText(180, 0, 0);

// Never returns 0, so callers may divide by it. 12 guests give 12 rows in one column; 13 give (13
// + 2) / 3 = 5 rows, so three columns of 5, 5 and 3.
int rowsPerColumn(int guests)
{
    return guests <= kRowsAlone ? std::max(guests, 1) : (guests + kMostColumns - 1) / kMostColumns;
}
} // namespace

TableItem::TableItem(int number)
{
    look_.number = number;
    // Without ItemSendsGeometryChanges Qt would not tell itemChange about new positions, and a
    // drag would not snap.
    setFlags(ItemIsSelectable | ItemIsMovable | ItemSendsGeometryChanges);
    updateBounds();
}

void TableItem::setLook(const PlanTable &look)
{
    // Compared before look_ is overwritten. A new name or place alone leaves the size of the item
    // as it was.
    const bool shapeChanged = look.shape != look_.shape || look.seats != look_.seats;
    look_ = look;
    // The plan's own place stands as it is; only a drag snaps to the grid.
    placing_ = true;
    // setPos calls itemChange before it returns, so the flag need only be up around this call.
    // Without it a table at 35 cm would be moved to 40.
    setPos(look.x * kScenePerCm, look.y * kScenePerCm);
    placing_ = false;
    if (shapeChanged) {
        // Must come before bounds_ changes, since the scene still has the item filed under its old
        // rectangle.
        prepareGeometryChange();
        layOutGuests();
        updateBounds();
    }
    update();
}

int TableItem::planX() const
{
    // Rounds to the nearest grid line, also for a table the plan put off the grid: 35 cm stands at
    // 45.5, 45.5 / 1.3 / 20 = 1.75, which rounds to 2 and gives 40.
    return int(std::lround(pos().x() / kScenePerCm / kGrid) * kGrid);
}

int TableItem::planY() const
{
    return int(std::lround(pos().y() / kScenePerCm / kGrid) * kGrid);
}

QRectF TableItem::topRect() const
{
    if (look_.shape == TableShape::Round)
        return {-kRadius, -kRadius, 2 * kRadius, 2 * kRadius};
    return {-kRectWidth / 2, -kRectHeight / 2, kRectWidth, kRectHeight};
}

// Makes the missing rows up to the index, so the pointer returned is valid for any index from 0.
// Rows are children of the table: they move with it and are deleted with it. A new row starts
// hidden, and neither this method nor setGuestCount shows it; that is left to the caller.
GuestItem *TableItem::guestRow(int index)
{
    while (int(guests_.size()) <= index) {
        auto *row = new GuestItem(this);
        row->setVisible(false);
        guests_.push_back(row);
    }
    return guests_[size_t(index)];
}

// Rows for all of the count must have been made through guestRow before, because the layout goes
// through guests_ up to shown_ without a check.
void TableItem::setGuestCount(int count)
{
    const int before = guestCount();
    // Rows past the count are hidden, not deleted: a row may be the one whose
    // drag is running while the list changes under it.
    for (int i = count; i < int(guests_.size()); ++i) {
        guests_[size_t(i)]->setVisible(false);
        // A hidden row keeps neither selection nor current mark, so it carries no stale state when
        // it is used again.
        guests_[size_t(i)]->setSelected(false);
        guests_[size_t(i)]->setCurrent(false);
    }
    shown_ = count;
    if (before != count) {
        prepareGeometryChange();
        layOutGuests();
        updateBounds();
        update();
    }
}

// Looks only at the rows in use: a row that is hidden past the count gives -1 although it is still
// in guests_.
int TableItem::indexOfGuest(const GuestItem *guest) const
{
    for (int i = 0; i < shown_; ++i)
        if (guests_[size_t(i)] == guest)
            return i;
    return -1;
}

// Fills column by column, with the block centred under the table. With 13 guests there are 5 rows,
// so index 7 goes to column 1, row 2.
void TableItem::layOutGuests()
{
    const int rows = rowsPerColumn(shown_);
    const int columns = std::max(1, (shown_ + rows - 1) / rows);
    const qreal width = columns * GuestItem::kWidth;
    const qreal top = topRect().bottom() + kNamesGap;
    for (int i = 0; i < shown_; ++i) {
        const int column = i / rows;
        const int row = i % rows;
        guests_[size_t(i)]->setPos(-width / 2 + column * GuestItem::kWidth, top + row * GuestItem::kHeight);
    }
}

void TableItem::updateBounds()
{
    // Everything paint draws has to fit in here. Marker centres lie 14 outside the top and their
    // radius is at most 8, so they reach 22; the margin of 24 leaves 2 for the pen.
    const QRectF top = topRect().adjusted(-kSeatRing - 10, -kSeatRing - 10, kSeatRing + 10, kSeatRing + 10);
    QRectF all = top;
    if (shown_ > 0) {
        const int rows = rowsPerColumn(shown_);
        const int columns = (shown_ + rows - 1) / rows;
        const qreal width = columns * GuestItem::kWidth;
        all = all.united(QRectF(-width / 2, topRect().bottom() + kNamesGap, width, rows * GuestItem::kHeight));
    }
    // The count under the top.
    bounds_ = all.united(countRect());
}

// Fits between markers and names: it starts 23 below the top, where the markers reach 22 at most,
// and is 21 high, so it ends at 44, just short of the names at 46.
QRectF TableItem::countRect() const
{
    // Below the seat markers of the bottom edge.
    return {-80, topRect().bottom() + kSeatRing + 9, 160, kNamesGap - kSeatRing - 11};
}

QRectF TableItem::boundingRect() const
{
    return bounds_;
}

QPainterPath TableItem::shape() const
{
    QPainterPath path;
    const QRectF chairs = topRect().adjusted(-kSeatRing - 8, -kSeatRing - 8, kSeatRing + 8, kSeatRing + 8);
    if (look_.shape == TableShape::Round)
        path.addEllipse(chairs);
    else
        path.addRect(chairs);
    // The path fills by the odd-even rule, so an overlap with the chairs would become a hole.
    // There is none: the chairs' outline ends 22 below the top and the count starts at 23.
    path.addRect(countRect());
    return path;
}

QString TableItem::spokenName() const
{
    QString text = QStringLiteral("Table %1").arg(look_.number);
    if (!look_.name.empty())
        text += QStringLiteral(", ") + fromCp1252(look_.name);
    text += QStringLiteral(", %1 of %2 seats").arg(shown_).arg(look_.seats);
    return text;
}

void TableItem::setDropHint(DropHint hint)
{
    // Setting the same hint again costs no repaint.
    if (hint_ == hint)
        return;
    hint_ = hint;
    update();
}

void TableItem::setCurrent(bool current)
{
    if (current_ == current)
        return;
    current_ = current;
    update();
}

void TableItem::setWishWarning(const QString &text)
{
    if (text == wishWarning_)
        return;
    wishWarning_ = text;
    setToolTip(text);
    update();
}

void TableItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    const QPalette palette = widget ? widget->palette() : QApplication::palette();
    auto *plan = static_cast<PlanScene *>(scene());
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF top = topRect();
    const bool warn = overfull();

    QPen outline(Qt::black, 1.5);
    if (isSelected())
        outline = QPen(palette.color(QPalette::Highlight), 4);
    // Set after the selection's outline, so during a drag the hint wins over it.
    if (hint_ == DropHint::Taken)
        outline = QPen(QColor(0, 150, 0), 5);
    else if (hint_ == DropHint::Refused)
        outline = QPen(QColor(200, 0, 0), 5);
    painter->setPen(outline);
    painter->setBrush(warn ? kOverfullColour : kTableColour);
    if (look_.shape == TableShape::Round)
        painter->drawEllipse(top);
    else
        painter->drawRoundedRect(top, 6, 6);
    if (current_) {
        // Width 0 is a cosmetic pen: one pixel wide at any zoom.
        painter->setPen(QPen(palette.color(QPalette::Text), 0, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(top.adjusted(-kSeatRing - 8, -kSeatRing - 8, kSeatRing + 8, kSeatRing + 8));
    }

    // A marker per seat, filled where a guest sits.
    const int seats = std::max(1, look_.seats);
    // The radius shrinks as seats grow: 10 seats would give 30 and are held to 8, 50 give 6, and
    // from 100 on it stays at 3.
    const qreal marker = std::clamp(300.0 / seats, 3.0, 8.0);
    std::vector<QPointF> places;
    places.reserve(size_t(seats));
    for (int s = 0; s < seats; ++s) {
        if (look_.shape == TableShape::Round) {
            // Starts at the top and, as y grows downwards, runs clockwise.
            const qreal angle = -M_PI / 2 + 2 * M_PI * s / seats;
            places.push_back(QPointF(std::cos(angle), std::sin(angle)) * (kRadius + kSeatRing));
            continue;
        }
        // Round the top's outline, evenly.
        const qreal w = top.width() + 2 * kSeatRing, h = top.height() + 2 * kSeatRing;
        // d is the way along the outline from its upper left corner, clockwise; each test below
        // takes off the side already passed. The outline is 198 by 118, 632 round. With 8 seats,
        // seat 3 has d = 237, less 198 leaves 39: on the right side, 39 below the corner.
        qreal d = (2 * (w + h)) * s / seats;
        const qreal left = top.left() - kSeatRing, upper = top.top() - kSeatRing;
        if (d < w)
            places.push_back({left + d, upper});
        else if ((d -= w) < h)
            places.push_back({left + w, upper + d});
        else if ((d -= h) < w)
            places.push_back({left + w - d, upper + h});
        else
            places.push_back({left, upper + h - (d - w)});
    }
    const qreal lod = option->levelOfDetailFromTransform(painter->worldTransform());
    painter->setPen(QPen(Qt::black, 0));
    // The marker's radius in screen pixels: at a radius of 8 and a zoom of 0.3 it is 2.4, so
    // squares are drawn.
    if (lod * marker < 2.5) {
        // A few pixels on screen: squares, drawn in two calls, look the same.
        painter->setRenderHint(QPainter::Antialiasing, false);
        QList<QRectF> filled, empty;
        for (size_t s = 0; s < places.size(); ++s)
            (int(s) < shown_ ? filled : empty)
                .append(QRectF(places[s] - QPointF(marker, marker), QSizeF(2 * marker, 2 * marker)));
        painter->setBrush(QColor(70, 70, 70));
        painter->drawRects(filled);
        painter->setBrush(Qt::white);
        painter->drawRects(empty);
        painter->setRenderHint(QPainter::Antialiasing, true);
    } else {
        for (size_t s = 0; s < places.size(); ++s) {
            painter->setBrush(int(s) < shown_ ? QBrush(QColor(70, 70, 70)) : QBrush(Qt::white));
            painter->drawEllipse(places[s], marker, marker);
        }
    }

    // Number, name, and the count under the top.
    painter->setPen(palette.color(QPalette::Text));
    painter->setFont(plan->numberFont());
    const QString number = QStringLiteral("Table %1").arg(look_.number);
    if (look_.name.empty()) {
        painter->drawText(top, Qt::AlignCenter, number);
    } else {
        painter->drawText(top.adjusted(4, 0, -4, -top.height() / 2), Qt::AlignHCenter | Qt::AlignBottom, number);
        // Set before the name is shortened, because elidedText measures with the painter's current
        // font.
        painter->setFont(plan->nameFont());
        const QRectF nameRect = top.adjusted(8, top.height() / 2 + 2, -8, 0);
        const QString name =
            painter->fontMetrics().elidedText(fromCp1252(look_.name), Qt::ElideRight, int(nameRect.width()));
        painter->drawText(nameRect, Qt::AlignHCenter | Qt::AlignTop, name);
    }
    painter->setFont(plan->nameFont());
    painter->setPen(warn ? kWarnText : palette.color(QPalette::Text));
    const QString count = QStringLiteral("%1 / %2").arg(shown_).arg(look_.seats);
    QFont countFont = plan->nameFont();
    countFont.setBold(warn);
    painter->setFont(countFont);
    painter->drawText(countRect(), Qt::AlignCenter, count);

    if (!wishWarning_.isEmpty()) {
        // A warning sign at the top's corner: a wish is not met here.
        const QPointF corner = top.topRight() + QPointF(-4, 2);
        const QPolygonF sign{corner + QPointF(-10, 0), corner + QPointF(0, 18), corner + QPointF(-20, 18)};
        painter->setPen(QPen(Qt::black, 1));
        painter->setBrush(QColor(255, 170, 0));
        painter->drawPolygon(sign);
        QFont bang = plan->numberFont();
        bang.setBold(true);
        bang.setPixelSize(13);
        painter->setFont(bang);
        painter->drawText(QRectF(corner + QPointF(-20, 3), QSizeF(20, 15)), Qt::AlignCenter, QStringLiteral("!"));
    }
}

QVariant TableItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // What is returned here replaces the position Qt was about to set. One grid step is 26 scene
    // units, so a drag to (40, -9) ends at (52, 0).
    if (change == ItemPositionChange && scene() && !placing_) {
        // On the grid, and never off the room's top or left.
        const qreal step = kGrid * kScenePerCm;
        QPointF p = value.toPointF();
        p.setX(std::max(0.0, std::round(p.x() / step) * step));
        p.setY(std::max(0.0, std::round(p.y() / step) * step));
        return p;
    }
    return QGraphicsItem::itemChange(change, value);
}

void TableItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Kept before the base class handles the press, so the release can tell a drag from a plain
    // click.
    pressPos_ = pos();
    if (auto *plan = static_cast<PlanScene *>(scene()))
        plan->setCurrentTable(this);
    QGraphicsItem::mousePressEvent(event);
}

void TableItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // The base class goes first; after it the position is compared with the one at the press, and
    // a click that moved nothing is not reported.
    QGraphicsItem::mouseReleaseEvent(event);
    if (pos() != pressPos_)
        static_cast<PlanScene *>(scene())->tableDragged(this);
}

} // namespace corv
