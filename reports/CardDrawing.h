// Drawing the lines of the seating reports: place cards with cut and fold
// marks, table cards, and the kitchen sheet's rows of meal counts.
#pragma once

#include "platform/DrawingSurface.h"
#include "reports/ReportTypes.h"

namespace corv {

// Card geometry in twips for a surface of this width and page height (0: none).
struct CardGeometry {
    double gap = 360;  // around and between cards, where the cut marks go
    double width = 0;  // one card
    double height = 0; // unfolded; it folds across its middle
    double padding = 240;
    double left(int column) const { return gap + column * (width + gap); }
};
CardGeometry cardGeometry(double surfaceWidth, double pageHeight);

// The largest point size, at most `most`, at which `characters` characters of
// the current font fit in `width` twips. Leaves that size set.
double fitFontSize(DrawingSurface &surface, int characters, double width, double most);

// Draws one line of kind c, t, g, h, k, l, m or n; other kinds draw nothing.
void drawSeatingLine(DrawingSurface &surface, const DrawingState &state, const ReportLine &line);

} // namespace corv
