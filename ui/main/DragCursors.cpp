#include "ui/main/DragCursors.h"

#include <QPainter>

namespace corv {

namespace {
// A name card with a folded corner: the entry being carried.
void drawCard(QPainter &p)
{
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(6, 8, 20, 14);
    p.drawLine(9, 12, 22, 12);
    p.drawLine(9, 15, 20, 15);
    p.drawLine(9, 18, 17, 18);
}
} // namespace

QPixmap dragCursorPixmap()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    drawCard(p);
    return pm;
}

QPixmap dropCursorPixmap()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    drawCard(p);
    // A downward arrow into the card: it can be put here.
    p.setPen(QPen(QColor(0, 128, 0), 2));
    p.drawLine(16, 1, 16, 10);
    p.drawLine(12, 6, 16, 10);
    p.drawLine(20, 6, 16, 10);
    p.setPen(QPen(QColor(0, 128, 0), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(3, 5, 26, 20);
    return pm;
}

} // namespace corv
