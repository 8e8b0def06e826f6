// What report drawing needs of a surface: a font, a current position in twips,
// text output and measuring. The preview picture and the printer page implement it.
#pragma once

#include <cmath>
#include <string>
#include <string_view>

namespace corv {

class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;

    // Inner (printable) width in twips.
    virtual double innerWidth() const = 0;

    virtual void setFontName(const std::string &name) = 0;
    virtual void setFontSize(double points) = 0;
    virtual void setBold(bool on) = 0;
    virtual void setUnderline(bool on) = 0;

    virtual double currentX() const = 0;
    virtual void setCurrentX(double twips) = 0;
    virtual double currentY() const = 0;
    virtual void setCurrentY(double twips) = 0;

    // Draws text (Windows-1252 bytes) with its top-left corner at the current
    // position and moves X to the end of it.
    virtual void print(std::string_view text) = 0;
    // X back to 0, Y down by one line of the current font.
    virtual void endLine() = 0;
    // Width in twips of text in the current font.
    virtual double textWidth(std::string_view text) = 0;

    // Height in twips of one page, 0 where the surface is one endless column
    // (the preview).
    virtual double pageHeight() const { return 0; }
    // A thin straight line between two points in twips (cut and fold marks).
    virtual void drawSegment(double /*x1*/, double /*y1*/, double /*x2*/, double /*y2*/) {}
    // The outline of a rectangle or of the ellipse in it (the box in twips), or the
    // shape filled. A surface that draws no shapes of its own gets their outlines
    // as segments.
    virtual void drawRectangle(double x, double y, double w, double h, bool /*filled*/)
    {
        drawSegment(x, y, x + w, y);
        drawSegment(x + w, y, x + w, y + h);
        drawSegment(x + w, y + h, x, y + h);
        drawSegment(x, y + h, x, y);
    }
    virtual void drawEllipse(double x, double y, double w, double h, bool /*filled*/)
    {
        constexpr int kSides = 36;
        const double cx = x + w / 2, cy = y + h / 2;
        for (int i = 0; i < kSides; ++i) {
            const double a = 2 * M_PI * i / kSides, b = 2 * M_PI * (i + 1) / kSides;
            drawSegment(cx + w / 2 * std::cos(a), cy + h / 2 * std::sin(a), cx + w / 2 * std::cos(b),
                        cy + h / 2 * std::sin(b));
        }
    }
};

} // namespace corv
