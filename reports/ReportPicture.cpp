/*
 * Paints a borrowed picture on white and turns wheel movement into scroll steps.
 */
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

void ReportPicture::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    if (picture_)
        painter.drawPixmap(0, 0, *picture_);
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
