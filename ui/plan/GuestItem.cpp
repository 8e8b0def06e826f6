/*
 * Draws one guest as a row of fixed size on the seating plan and turns mouse input on it into
 * selection and drags. The setters store what to show and ask for a repaint; those that change the
 * name or the room it has also empty shown_, which tells paint() to lay the name out again.
 * Selecting is split over press and release, so that a press on one of several selected guests can
 * still drag them all. Painting and the mouse handlers cast the scene to PlanScene, so the row
 * must sit in one.
 */
#include "ui/plan/GuestItem.h"

#include "model/Lines.h"
#include "platform/Cp1252.h"
#include "ui/plan/PlanScene.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>

namespace corv {

GuestItem::GuestItem(QGraphicsItem *parent) : QGraphicsItem(parent)
{
    setFlag(ItemIsSelectable);
}

void GuestItem::setGuest(const std::string &nameField, const std::string &mealField, const QColor &mealColour)
{
    // Done before the early return below, since a hidden row may be given the guest it already
    // holds.
    setVisible(true);
    const QString meal = fromCp1252(trimmed(mealField));
    if (nameField == nameField_ && meal == meal_ && mealColour == mealColour_)
        return;
    if (nameField != nameField_) {
        nameField_ = nameField;
        name_ = fromCp1252(trimmed(nameField));
        shown_ = QStaticText();
    }
    meal_ = meal;
    // Only a swatch that appears or goes changes the name's room; swapping one valid colour for
    // another keeps the layout.
    if (mealColour.isValid() != mealColour_.isValid())
        shown_ = QStaticText();
    mealColour_ = mealColour;
    update();
}

void GuestItem::setMealColour(const QColor &colour)
{
    if (colour == mealColour_)
        return;
    if (colour.isValid() != mealColour_.isValid())
        shown_ = QStaticText(); // the swatch takes room from the name
    mealColour_ = colour;
    update();
}

QString GuestItem::spokenName() const
{
    return meal_.isEmpty() ? name_ : name_ + QStringLiteral(", ") + meal_;
}

void GuestItem::setCurrent(bool current)
{
    if (current_ == current)
        return;
    current_ = current;
    update();
}

// The size is the same for every guest, so no setter has to announce a geometry change; what
// paint() draws must stay inside it.
QRectF GuestItem::boundingRect() const
{
    return {0, 0, kWidth, kHeight};
}

void GuestItem::setPartyMark(int party)
{
    if (party == party_)
        return;
    party_ = party;
    shown_ = QStaticText(); // the name's room changes
    update();
}

void GuestItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    const QPalette palette = widget ? widget->palette() : QApplication::palette();
    const QRectF r = boundingRect();
    // The highlight replaces the meal's pale tint, but the swatch below is drawn either way.
    if (isSelected())
        painter->fillRect(r, palette.highlight());
    else if (mealColour_.isValid())
        painter->fillRect(r, QColor(mealColour_.red(), mealColour_.green(), mealColour_.blue(), 70));
    qreal textLeft = 3;
    if (mealColour_.isValid()) {
        painter->setPen(QPen(Qt::black, 0));
        painter->setBrush(mealColour_);
        painter->drawRect(QRectF(2, 3, 10, 10));
        textLeft = 15;
    }
    const QColor ink = isSelected() ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text);
    const QFont &font = static_cast<PlanScene *>(scene())->nameFont();
    // A party's mark: a disc in the party's colour with its number, at the row's end.
    qreal textRight = -2;
    if (party_ > 0) {
        static const QColor partyColours[] = {{220, 60, 60},  {40, 120, 220}, {40, 160, 70},  {200, 120, 0},
                                              {150, 70, 190}, {0, 150, 150},  {190, 60, 140}, {110, 110, 40}};
        const QRectF disc(r.right() - 15, 1.5, 13, 13);
        painter->setPen(Qt::NoPen);
        // The colours repeat after eight: party 9 looks like party 1 and only the number tells
        // them apart.
        painter->setBrush(partyColours[(party_ - 1) % 8]);
        painter->drawEllipse(disc);
        QFont small = static_cast<PlanScene *>(scene())->nameFont();
        small.setPixelSize(8);
        painter->setFont(small);
        painter->setPen(Qt::white);
        painter->drawText(disc, Qt::AlignCenter, QString::number(party_));
        textRight = -17;
    }
    const QRectF textRect = r.adjusted(textLeft, 0, textRight, 0);
    // Too small to read: a bar as long as the name stands for it.
    const qreal pixels = option->levelOfDetailFromTransform(painter->worldTransform()) * font.pixelSize();
    // The font must have its size set in pixels: pixelSize() is -1 for one set in points, and
    // every name would become a bar. With 12 pixels, a zoom of 0.4 gives 4.8 and draws the bar,
    // while 0.5 gives 6 and draws the text.
    if (pixels < 5) {
        const qreal length = std::min(textRect.width(), 6.5 * name_.size());
        painter->fillRect(QRectF(textRect.left(), 5, length, 6), QColor(ink.red(), ink.green(), ink.blue(), 110));
    } else {
        // The name is cut and laid out once, then reused by later paints until a setter empties
        // it.
        if (shown_.text().isEmpty() && !name_.isEmpty()) {
            const QString elided = QFontMetrics(font).elidedText(name_, Qt::ElideRight, int(textRect.width()));
            shown_ = QStaticText(elided);
            shown_.setTextFormat(Qt::PlainText);
            shown_.setPerformanceHint(QStaticText::AggressiveCaching);
            shown_.prepare(QTransform(), font);
        }
        painter->setPen(ink);
        painter->setFont(font);
        painter->drawStaticText(QPointF(textRect.left(), (r.height() - QFontMetricsF(font).height()) / 2), shown_);
    }
    if (current_) {
        QPen focus(palette.color(QPalette::Text), 0, Qt::DotLine);
        painter->setPen(focus);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

void GuestItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // An ignored press goes on to whatever lies beneath, and this row does not grab the mouse.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    dragging_ = false;
    auto *plan = static_cast<PlanScene *>(scene());
    const Qt::KeyboardModifiers mods = event->modifiers();
    // Control toggles this row and Shift only adds it. A plain press on a row already selected
    // changes nothing yet, as it may begin a drag of the whole selection; the release narrows it.
    if (mods & Qt::ControlModifier) {
        setSelected(!isSelected());
    } else if (mods & Qt::ShiftModifier) {
        setSelected(true);
    } else if (!isSelected()) {
        plan->clearSelection();
        setSelected(true);
    }
    plan->setCurrentGuest(this);
    event->accept();
}

void GuestItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (dragging_ || !(event->buttons() & Qt::LeftButton))
        return;
    // Measured in screen pixels, so the zoom of the plan does not matter. With a start distance of
    // 10, a move of 6 across and 4 down is enough.
    const QPoint moved = event->screenPos() - event->buttonDownScreenPos(Qt::LeftButton);
    if (moved.manhattanLength() < QApplication::startDragDistance())
        return;
    // A Control press may just have deselected this row; dragging it takes it along all the same.
    if (!isSelected())
        setSelected(true);
    // Set while startGuestDrag() runs, so that a move arriving meanwhile cannot start a second
    // drag.
    dragging_ = true;
    QGraphicsScene *plan = scene();
    static_cast<PlanScene *>(plan)->startGuestDrag(event->widget());
    // The drag took the button's release: let go of the mouse, or the next press
    // on another table would still come here (this row may show another guest now).
    dragging_ = false;
    // The grab may already be gone by now, and only the item that holds it may give it up.
    if (plan->mouseGrabberItem() == this)
        ungrabMouse();
}

void GuestItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // A plain click on one of several selected guests keeps only that one.
    if (!dragging_ && !(event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) && scene()) {
        auto *plan = static_cast<PlanScene *>(scene());
        if (plan->selectedItems().size() > 1) {
            plan->clearSelection();
            setSelected(true);
        }
    }
    dragging_ = false;
}

} // namespace corv
