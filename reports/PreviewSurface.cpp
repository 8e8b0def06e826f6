#include "reports/PreviewSurface.h"

#include "platform/Cp1252.h"
#include "platform/Twips.h"

#include <QFontMetricsF>
#include <QPainter>

namespace corv {

PreviewSurface::PreviewSurface(QSize size, qreal devicePixelRatio) : size_(size), picture_(size * devicePixelRatio)
{
    picture_.setDevicePixelRatio(devicePixelRatio);
    clear();
}

void PreviewSurface::clear()
{
    picture_.fill(Qt::white);
    x_ = 0;
    y_ = 0;
}

QFont PreviewSurface::currentFont() const
{
    return font_.font();
}

double PreviewSurface::innerWidth() const
{
    return pixelsToTwips(size_.width());
}

void PreviewSurface::setFontName(const std::string &name)
{
    font_.setName(name);
}

void PreviewSurface::setFontSize(double points)
{
    font_.setSize(points);
}

void PreviewSurface::setBold(bool on)
{
    font_.setBold(on);
}

void PreviewSurface::setUnderline(bool on)
{
    font_.setUnderline(on);
}

void PreviewSurface::print(std::string_view text)
{
    const QString s = fromCp1252(text);
    const QFont f = currentFont();
    const QFontMetricsF metrics(f);
    QPainter painter(&picture_);
    painter.setFont(f);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(x_ / 15.0, y_ / 15.0 + metrics.ascent()), s);
    x_ += pixelsToTwips(metrics.horizontalAdvance(s));
}

void PreviewSurface::endLine()
{
    x_ = 0;
    y_ += pixelsToTwips(QFontMetricsF(currentFont()).lineSpacing());
}

double PreviewSurface::textWidth(std::string_view text)
{
    return pixelsToTwips(QFontMetricsF(currentFont()).horizontalAdvance(fromCp1252(text)));
}

void PreviewSurface::drawSegment(double x1, double y1, double x2, double y2)
{
    QPainter painter(&picture_);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(QPointF(x1 / 15.0, y1 / 15.0), QPointF(x2 / 15.0, y2 / 15.0));
}

} // namespace corv
