#include "ui/about/PictureBox.h"

#include <QPainter>

namespace corv {

PictureBox::PictureBox(const QPixmap &picture, QWidget *parent) : QWidget(parent), picture_(picture) {}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawPixmap(rect(), picture_);
}

} // namespace corv
