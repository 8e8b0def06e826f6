#include "ui/plan/GuestItem.h"

#include "model/Lines.h"
#include "platform/Cp1252.h"
#include "ui/plan/PlanScene.h"

#include <QApplication>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

namespace corv {

GuestItem::GuestItem(QGraphicsItem *parent) : QGraphicsItem(parent)
{
    setFlag(ItemIsSelectable);
}

void GuestItem::setGuest(const std::string &nameField, const std::string &mealField, const QColor &mealColour)
{
    setVisible(true);
    const QString meal = fromCp1252(trimmed(mealField));
    if (nameField == nameField_ && meal == meal_ && mealColour == mealColour_)
        return;
    if (nameField != nameField_) {
        nameField_ = nameField;
        name_ = fromCp1252(trimmed(nameField));
    }
    meal_ = meal;
    mealColour_ = mealColour;
    update();
}

void GuestItem::setMealColour(const QColor &colour)
{
    if (colour == mealColour_)
        return;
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

QRectF GuestItem::boundingRect() const
{
    return {0, 0, kWidth, kHeight};
}

void GuestItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *widget)
{
    const QPalette palette = widget ? widget->palette() : QApplication::palette();
    const QRectF r = boundingRect();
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
    painter->setPen(isSelected() ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text));
    painter->setFont(static_cast<PlanScene *>(scene())->nameFont());
    const QRectF textRect = r.adjusted(textLeft, 0, -2, 0);
    const QString shown = painter->fontMetrics().elidedText(name_, Qt::ElideRight, int(textRect.width()));
    painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, shown);
    if (current_) {
        QPen focus(palette.color(QPalette::Text), 0, Qt::DotLine);
        painter->setPen(focus);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

void GuestItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    dragging_ = false;
    auto *plan = static_cast<PlanScene *>(scene());
    const Qt::KeyboardModifiers mods = event->modifiers();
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
    const QPoint moved = event->screenPos() - event->buttonDownScreenPos(Qt::LeftButton);
    if (moved.manhattanLength() < QApplication::startDragDistance())
        return;
    if (!isSelected())
        setSelected(true);
    dragging_ = true;
    static_cast<PlanScene *>(scene())->startGuestDrag(event->widget());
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
