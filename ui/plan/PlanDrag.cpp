/*
 * Packs guest names into a drag, unpacks them at the drop, and runs the drag with a cursor per
 * drop action. The names go as raw bytes, each followed by a newline, under the plan's own MIME
 * type; planGuestsOf returns nothing for data of another type.
 */
#include "ui/plan/PlanDrag.h"

#include "ui/main/DragCursors.h"

#include <QDrag>
#include <QMimeData>
#include <QPainter>
#include <QWidget>

namespace corv {

QMimeData *makePlanGuestsMime(const std::vector<std::string> &names)
{
    QByteArray data;
    for (const std::string &name : names) {
        data.append(name.data(), qsizetype(name.size()));
        data.append('\n');
    }
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(kPlanGuestsMimeType), data);
    return mime;
}

std::vector<std::string> planGuestsOf(const QMimeData *mime)
{
    std::vector<std::string> names;
    if (!mime || !mime->hasFormat(QString::fromLatin1(kPlanGuestsMimeType)))
        return names;
    const QByteArray data = mime->data(QString::fromLatin1(kPlanGuestsMimeType));
    // The newline after the last name leaves an empty piece when split: "Ann\nBob\n" gives Ann,
    // Bob and an empty one, which is skipped.
    for (const QByteArray &name : data.split('\n'))
        if (!name.isEmpty())
            names.emplace_back(name.constData(), size_t(name.size()));
    return names;
}

QPixmap refusedDropCursorPixmap()
{
    QPixmap pm = dragCursorPixmap();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 0, 0), 3));
    p.drawEllipse(QRectF(4, 3, 24, 24));
    p.drawLine(QPointF(8, 23), QPointF(24, 7));
    return pm;
}

void execPlanGuestsDrag(QWidget *source, const std::vector<std::string> &names)
{
    if (names.empty())
        return;
    auto *drag = new QDrag(source);
    // The drag takes over the MIME data, and Qt deletes the drag itself once it has ended.
    drag->setMimeData(makePlanGuestsMime(names));
    // A drop the rules refuse is proposed as a copy, so it still arrives and is
    // answered with the rules' message; the cursor already shows it.
    drag->setPixmap(QPixmap());
    drag->setDragCursor(dragCursorPixmap(), Qt::IgnoreAction);
    drag->setDragCursor(refusedDropCursorPixmap(), Qt::CopyAction);
    drag->setDragCursor(dropCursorPixmap(), Qt::MoveAction);
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
}

} // namespace corv
