// Geometry comes in twips; 15 twips make one device-independent pixel.
#pragma once

#include <QRect>
#include <cmath>

namespace corv {

constexpr int twipsToPixels(double twips)
{
    return int(twips >= 0 ? twips / 15.0 + 0.5 : twips / 15.0 - 0.5);
}

constexpr double pixelsToTwips(double pixels)
{
    return pixels * 15.0;
}

inline QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

} // namespace corv
