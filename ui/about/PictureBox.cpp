/*
 * Fetches a picture by resource name, keeps it, and paints it over the whole widget.
 */
#include "ui/about/PictureBox.h"

#include "ui/about/XpmPicture.h"

#include <QPainter>

namespace corv {

PictureBox::PictureBox(const QString &resource, QWidget *parent) : QWidget(parent), resource_(resource) {}

const QPixmap &PictureBox::picture() const
{
    // A null picture doesn't count as loaded, so it is requested again next time.
    if (picture_.isNull())
        picture_ = xpmPicture(resource_);
    return picture_;
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawPixmap(rect(), picture());
}

} // namespace corv
