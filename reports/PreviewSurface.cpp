/*
 * Paints text and segments on a pixmap, turning twips into pixels at 15 to one. A painter is
 * opened by the first drawing call and kept for the next ones; it is ended before the picture is
 * handed out, blanked or replaced. Changing the font only drops the cached face, which is looked
 * up again when text is next measured or drawn.
 */
#include "reports/PreviewSurface.h"

#include "platform/Twips.h"

#include <cmath>

namespace corv {

PreviewSurface::PreviewSurface(QSize size, qreal devicePixelRatio) : size_(size), picture_(size * devicePixelRatio)
{
    picture_.setDevicePixelRatio(devicePixelRatio);
    clear();
}

void PreviewSurface::setDevicePixelRatio(qreal devicePixelRatio)
{
    // The painter must let go of the old pixmap before it is replaced.
    finish();
    picture_ = QPixmap(size_ * devicePixelRatio);
    picture_.setDevicePixelRatio(devicePixelRatio);
    clear();
}

const QPixmap &PreviewSurface::picture() const
{
    finish();
    return picture_;
}

void PreviewSurface::finish() const
{
    if (painter_.isActive())
        painter_.end();
}

void PreviewSurface::clear()
{
    finish();
    // A new pixmap's content is undefined until it is filled.
    picture_.fill(Qt::white);
    x_ = 0;
    y_ = 0;
}

QPainter &PreviewSurface::painter()
{
    if (!painter_.isActive()) {
        painter_.begin(&picture_);
        painter_.setPen(QPen(Qt::black, 1));
        // A painter just begun has lost its earlier font, so the next string must set it again.
        painterFace_ = nullptr;
    }
    return painter_;
}

SurfaceFaces::Face &PreviewSurface::face() const
{
    if (!face_)
        face_ = &faces_.face(fontName_, points_, bold_, underline_);
    return *face_;
}

QFont PreviewSurface::currentFont() const
{
    return face().font;
}

double PreviewSurface::innerWidth() const
{
    // Taken from the logical size, so the layout stays the same at any device pixel ratio.
    return pixelsToTwips(size_.width());
}

void PreviewSurface::setFontName(const std::string &name)
{
    fontName_ = name;
    face_ = nullptr;
}

void PreviewSurface::setFontSize(double points)
{
    points_ = points;
    face_ = nullptr;
}

void PreviewSurface::setBold(bool on)
{
    bold_ = on;
    face_ = nullptr;
}

void PreviewSurface::setUnderline(bool on)
{
    underline_ = on;
    face_ = nullptr;
}

void PreviewSurface::print(std::string_view text)
{
    SurfaceFaces::Face &f = face();
    const SurfaceFaces::Text &t = faces_.text(f, text);
    QPainter &p = painter();
    const double x = x_ / 15.0;
    // Y is the top of the line while Qt draws from the baseline, hence the ascent.
    const double baseline = y_ / 15.0 + f.ascent;
    if (t.asString) {
        if (painterFace_ != &f) {
            p.setFont(f.font);
            painterFace_ = &f;
        }
        p.drawText(QPointF(x, baseline), t.shown);
    } else {
        // drawText starts a text on Qt's 1/64-pixel grid, cut towards zero.
        const QPointF at(std::trunc(x * 64) / 64, baseline);
        for (const QGlyphRun &run : t.runs)
            p.drawGlyphRun(at, run);
    }
    // The next print continues right after this text.
    x_ += pixelsToTwips(t.advance);
}

void PreviewSurface::endLine()
{
    x_ = 0;
    // The step is that of the font in force now, so a size changed before this call changes it.
    y_ += pixelsToTwips(face().lineSpacing);
}

double PreviewSurface::textWidth(std::string_view text)
{
    return pixelsToTwips(faces_.width(face(), text));
}

void PreviewSurface::drawSegment(double x1, double y1, double x2, double y2)
{
    painter().drawLine(QPointF(x1 / 15.0, y1 / 15.0), QPointF(x2 / 15.0, y2 / 15.0));
}

} // namespace corv
