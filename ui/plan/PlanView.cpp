/*
 * Turns wheel, mouse, keyboard and drag events on the canvas into calls on the scene and on
 * PlanMoves, or into signals. The scene holds the current table and guest; the view itself
 * remembers only the number of the table showing a drop hint. The arrow keys go through stepTable
 * and stepGuest, which set the current place and the selection and then scroll there. A guest drag
 * is judged by moves_.fits while it hovers and carried out by moves_.move on the drop. Wheel and
 * zoom commands meet in scaleBy, which keeps the limits.
 */
#include "ui/plan/PlanView.h"

#include "ui/plan/GuestItem.h"
#include "ui/plan/PlanAccessible.h"
#include "ui/plan/PlanDrag.h"
#include "ui/plan/PlanMoves.h"
#include "ui/plan/PlanScene.h"
#include "ui/plan/TableItem.h"

#include <QAccessible>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace corv {

namespace {
// A step out multiplies by 1 / 1.25 = 0.8, so one step in and one out cancel unless a limit cut
// one of them short.
constexpr qreal kZoomStep = 1.25;
constexpr qreal kLeastZoom = 0.05;
constexpr qreal kMostZoom = 8.0;
} // namespace

PlanView::PlanView(PlanScene *scene, PlanMoves &moves, QWidget *parent)
    : QGraphicsView(scene, parent), scene_(scene), moves_(moves)
{
    setAcceptDrops(true);
    setDragMode(QGraphicsView::RubberBandDrag);
    setRubberBandSelectionMode(Qt::IntersectsItemShape);
    setRenderHint(QPainter::Antialiasing);
    setRenderHint(QPainter::TextAntialiasing);
    setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    setOptimizationFlag(QGraphicsView::DontSavePainterState);
    setTransformationAnchor(QGraphicsView::AnchorViewCenter);
    setBackgroundBrush(QColor(250, 250, 246));
    setFocusPolicy(Qt::StrongFocus);
    PlanAccessible::install();
    connect(scene_, &PlanScene::currentChanged, this, [this] { PlanAccessible::announceCurrent(this); });
    // The event is built only while an accessibility client is active, as selections can change
    // often.
    connect(scene_, &QGraphicsScene::selectionChanged, this, [this] {
        if (QAccessible::isActive()) {
            QAccessibleEvent event(this, QAccessible::SelectionWithin);
            QAccessible::updateAccessibility(&event);
        }
    });
}

qreal PlanView::zoom() const
{
    // One matrix entry is enough because both axes share one scale: scaleBy passes the same factor
    // twice and fit keeps the aspect ratio.
    return transform().m11();
}

void PlanView::scaleBy(qreal factor)
{
    const qreal target = std::clamp(zoom() * factor, kLeastZoom, kMostZoom);
    if (qFuzzyCompare(target, zoom()))
        return;
    // scale() multiplies the present transform, so it needs the ratio, not the target. At zoom 7 a
    // step in asks for 8.75, is held to 8 and scales by 8 / 7. At 8 the target equals the zoom,
    // and the return above also leaves out the signal.
    const qreal by = target / zoom();
    scale(by, by);
    emit zoomChanged();
}

void PlanView::zoomIn()
{
    scaleBy(kZoomStep);
}

void PlanView::zoomOut()
{
    scaleBy(1 / kZoomStep);
}

void PlanView::fit()
{
    QRectF all = scene_->itemsBoundingRect();
    // A scene with nothing in it gives an empty rectangle, which cannot set a scale, so a room of
    // 800 by 600 stands in.
    if (all.isEmpty())
        all = QRectF(0, 0, 800, 600);
    fitInView(all.adjusted(-20, -20, 20, 20), Qt::KeepAspectRatio);
    // fitInView knows nothing of the zoom limits: a single small table could be blown up beyond 8.
    // setTransform replaces the matrix, so z is the absolute zoom here, unlike the factor in
    // scaleBy.
    const qreal z = std::clamp(zoom(), kLeastZoom, kMostZoom);
    if (!qFuzzyCompare(z, zoom()))
        setTransform(QTransform::fromScale(z, z));
    emit zoomChanged();
}

void PlanView::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    const int delta = event->angleDelta().y();
    // A purely sideways wheel has no vertical delta; without this return it would count as a step
    // out below.
    if (delta == 0)
        return;
    // The point under the pointer stays under it.
    const ViewportAnchor anchor = transformationAnchor();
    // The anchor is changed for this one step and put back, so zoomIn and zoomOut go on holding
    // the view's centre. The size of the delta does not matter: one event is one step.
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    scaleBy(delta > 0 ? kZoomStep : 1 / kZoomStep);
    setTransformationAnchor(anchor);
    event->accept();
}

void PlanView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // On a table's top: its properties.
    TableItem *table = scene_->tableAt(mapToScene(event->position().toPoint()));
    // topRect is in the table's own coordinates, hence the second mapping. A double click
    // elsewhere on a table goes to the base class.
    if (event->button() == Qt::LeftButton && table &&
        table->topRect().contains(table->mapFromScene(mapToScene(event->position().toPoint())))) {
        // Selection and current table are set before the signal, so a directly connected slot
        // already finds this table in both.
        scene_->clearSelection();
        table->setSelected(true);
        scene_->setCurrentTable(table);
        emit propertiesRequested();
        return;
    }
    QGraphicsView::mouseDoubleClickEvent(event);
}

void PlanView::focusInEvent(QFocusEvent *event)
{
    QGraphicsView::focusInEvent(event);
    // The keyboard needs a place to start from; one left from an earlier focus is kept.
    if (!scene_->currentTable()) {
        const auto tables = scene_->tables();
        if (!tables.empty())
            scene_->setCurrentTable(tables.front());
    }
}

// A current guest goes before its table. For a table only the top is brought into view, with a
// margin of 20 pixels.
void PlanView::showCurrent()
{
    if (GuestItem *g = scene_->currentGuest())
        ensureVisible(g, 20, 20);
    else if (TableItem *t = scene_->currentTable())
        ensureVisible(t->mapRectToScene(t->topRect()), 20, 20);
}

void PlanView::stepTable(int by)
{
    const auto tables = scene_->tables();
    if (tables.empty())
        return;
    TableItem *now = scene_->currentTable();
    auto at = std::find(tables.begin(), tables.end(), now);
    // Without a current table the walk starts at the first, whatever the step. The ends do not
    // wrap: with three tables, index 2 plus 1 is held at 2.
    int i = at == tables.end() ? 0 : int(at - tables.begin()) + by;
    i = std::clamp(i, 0, int(tables.size()) - 1);
    scene_->setCurrentTable(tables[size_t(i)]);
    scene_->clearSelection();
    tables[size_t(i)]->setSelected(true);
    showCurrent();
}

void PlanView::stepGuest(int by, bool extend)
{
    TableItem *table = scene_->currentTable();
    if (!table) {
        // With no current table, a step of 0 lands on the first one.
        stepTable(0);
        return;
    }
    GuestItem *guest = scene_->currentGuest();
    const int now = guest ? table->indexOfGuest(guest) : -1;
    // Index -1 stands for the table itself. With three guests, down from the table gives 0, down
    // from 2 stays at 2, and up from 0 gives -1. At an empty table both bounds are -1, so the
    // place stays on the table.
    const int next = std::clamp(now + by, -1, table->guestCount() - 1);
    // Extending only adds guests: stepping back over them does not deselect them.
    if (!extend)
        scene_->clearSelection();
    if (next < 0) {
        scene_->setCurrentTable(table);
        if (!extend)
            table->setSelected(true);
    } else {
        GuestItem *g = table->guest(next);
        scene_->setCurrentGuest(g);
        g->setSelected(true);
    }
    showCurrent();
}

// Keys handled here return, so the arrows do not also scroll the view. Space without a current
// guest and Enter without a current table fall through to the base class.
void PlanView::keyPressEvent(QKeyEvent *event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Left:
        stepTable(-1);
        return;
    case Qt::Key_Right:
        stepTable(1);
        return;
    case Qt::Key_Up:
        stepGuest(-1, shift);
        return;
    case Qt::Key_Down:
        stepGuest(1, shift);
        return;
    case Qt::Key_Space:
        if (GuestItem *g = scene_->currentGuest()) {
            // Plain Space only adds the guest to the selection; Ctrl toggles it.
            g->setSelected(ctrl ? !g->isSelected() : true);
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (scene_->currentTable()) {
            emit propertiesRequested();
            return;
        }
        break;
    case Qt::Key_Delete:
        emit unseatRequested();
        return;
    default:
        if (!ctrl && event->key() >= Qt::Key_0 && event->key() <= Qt::Key_9) {
            emit seatRequested(event->key() - Qt::Key_0);
            return;
        }
        break;
    }
    QGraphicsView::keyPressEvent(event);
}

// At most one table shows a hint through here: the former one is cleared when the drag reaches
// another or, with null, leaves the tables. It is remembered by number, so no pointer is kept to
// an item the scene may take away.
void PlanView::setHint(TableItem *table, bool taken)
{
    TableItem *before = scene_->table(hinted_);
    if (before && before != table)
        before->setDropHint(TableItem::DropHint::None);
    hinted_ = table ? table->number() : 0;
    if (table)
        table->setDropHint(taken ? TableItem::DropHint::Taken : TableItem::DropHint::Refused);
}

void PlanView::dragEnterEvent(QDragEnterEvent *event)
{
    // This sets the hint at the entry point, but ignores the event when no table is there; the
    // accept below overrides that.
    dragMoveEvent(event);
    // Entering is taken whenever guests come, so the moves over tables follow.
    if (!planGuestsOf(event->mimeData()).empty())
        event->accept();
}

void PlanView::dragMoveEvent(QDragMoveEvent *event)
{
    const std::vector<std::string> names = planGuestsOf(event->mimeData());
    if (names.empty()) {
        event->ignore();
        return;
    }
    TableItem *table = scene_->tableAt(mapToScene(event->position().toPoint()));
    if (!table) {
        setHint(nullptr, false);
        // The refusal covers one pixel only, so further moves are still reported and a table
        // nearby can be noticed.
        event->ignore(QRect(event->position().toPoint(), QSize(1, 1)));
        return;
    }
    const bool taken = moves_.fits(names, table->number());
    setHint(table, taken);
    // A refused drop still arrives (as a copy) to be answered with the rules' message.
    event->setDropAction(taken ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
}

void PlanView::dragLeaveEvent(QDragLeaveEvent *event)
{
    setHint(nullptr, false);
    event->accept();
}

void PlanView::dropEvent(QDropEvent *event)
{
    const std::vector<std::string> names = planGuestsOf(event->mimeData());
    TableItem *table = names.empty() ? nullptr : scene_->tableAt(mapToScene(event->position().toPoint()));
    setHint(nullptr, false);
    if (!table) {
        event->ignore();
        return;
    }
    // The number is read before the move, since changing the plan can take items off the scene.
    // For the same reason the guests are selected again by name, and only if the move succeeded.
    const int number = table->number();
    event->setDropAction(Qt::MoveAction);
    event->accept();
    if (moves_.move(window(), names, number))
        scene_->selectGuests(names);
}

} // namespace corv
