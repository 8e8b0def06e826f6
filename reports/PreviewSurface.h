// The preview's drawing surface: a white picture the report lines are drawn on
// with QPainter, positions in twips. The picture is kept, so covering and
// uncovering the window shows it again without drawing the lines anew.
#pragma once

#include "platform/DrawingSurface.h"
#include "platform/SurfaceFont.h"

#include <QFont>
#include <QPixmap>
#include <QSize>

namespace corv {

class PreviewSurface : public DrawingSurface {
public:
    // size: the picture in device-independent pixels.
    explicit PreviewSurface(QSize size, qreal devicePixelRatio = 1.0);

    const QPixmap &picture() const { return picture_; }
    // A blank white picture, the position back at the top-left corner.
    void clear();

    // The font in force, fixed-pitch whatever the substitute for the name.
    QFont currentFont() const;

    double innerWidth() const override;
    void setFontName(const std::string &name) override;
    void setFontSize(double points) override;
    void setBold(bool on) override;
    void setUnderline(bool on) override;
    double currentX() const override { return x_; }
    void setCurrentX(double twips) override { x_ = twips; }
    double currentY() const override { return y_; }
    void setCurrentY(double twips) override { y_ = twips; }
    void print(std::string_view text) override;
    void endLine() override;
    double textWidth(std::string_view text) override;
    void drawSegment(double x1, double y1, double x2, double y2) override;

private:
    QSize size_;
    QPixmap picture_;
    SurfaceFont font_{"Courier New", 11};
    double x_ = 0;
    double y_ = 0;
};

} // namespace corv
