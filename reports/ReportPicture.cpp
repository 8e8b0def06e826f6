#include "reports/ReportPicture.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QWheelEvent>

namespace corv {

ReportPicture::ReportPicture(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ReportPicture::setPicture(const QPixmap *picture)
{
    // Only the pointer is kept, so the pixmap must outlive its use here; null shows plain white.
    picture_ = picture;
    update();
}

void ReportPicture::setScale(qreal scale)
{
    scale_ = scale;
    update();
}

QRectF ReportPicture::pictureRect() const
{
    if (!picture_)
        return {};
    return {QPointF(0, 0), picture_->deviceIndependentSize() * scale_};
}

void ReportPicture::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    if (!picture_)
        return;
    if (scale_ == 1.0) {
        painter.drawPixmap(0, 0, *picture_);
        return;
    }
    // The picture was drawn with as many pixels as it is shown with; smoothing
    // only evens out what rounding leaves.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(pictureRect(), *picture_, QRectF(picture_->rect()));
}

void ReportPicture::wheelEvent(QWheelEvent *event)
{
    // One notch (120) scrolls three lines, as list views do.
    wheelRemainder_ += event->angleDelta().y();
    // Small turns add up: 50 and then 80 make one notch, emit -3 and leave 10.
    const int notches = wheelRemainder_ / 120;
    wheelRemainder_ -= notches * 120;
    if (notches != 0)
        emit wheelSteps(-notches * 3);
    event->accept();
}

} // namespace corv
