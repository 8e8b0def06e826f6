// The preview's drawing surface: a white picture the report lines are drawn on
// with QPainter, positions in twips. The picture is kept, so covering and
// uncovering the window shows it again without drawing the lines anew.
#pragma once

#include "platform/DrawingSurface.h"
#include "reports/SurfaceFaces.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QSize>

namespace corv {

class PreviewSurface : public DrawingSurface {
public:
    // size: the picture in device-independent pixels.
    explicit PreviewSurface(QSize size, qreal devicePixelRatio = 1.0);

    // Draws from now on this many device pixels to a pixel (a picture shown
    // enlarged stays sharp); the picture is blank again.
    void setDevicePixelRatio(qreal devicePixelRatio);
    qreal devicePixelRatio() const { return picture_.devicePixelRatio(); }

    // Everything drawn since clear(); drawing ends here until the next line.
    const QPixmap &picture() const;
    // A blank white picture, the position back at the top-left corner.
    void clear();
    // Ends drawing the page: one painter draws every text of it.
    void finish() const;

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
    SurfaceFaces::Face &face() const;
    QPainter &painter();

    QSize size_;
    QPixmap picture_;
    mutable SurfaceFaces faces_;
    std::string fontName_ = "Courier New";
    double points_ = 11;
    bool bold_ = false;
    bool underline_ = false;
    mutable SurfaceFaces::Face *face_ = nullptr; // of the font state above, once asked for
    const SurfaceFaces::Face *painterFace_ = nullptr;
    mutable QPainter painter_;
    double x_ = 0;
    double y_ = 0;
};

} // namespace corv
