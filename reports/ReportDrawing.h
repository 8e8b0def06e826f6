// Turning report lines into text on a drawing surface: fonts and column stops for
// the current device, and the drawing rule of every line kind.
#pragma once

#include "platform/DrawingSurface.h"
#include "reports/ReportTypes.h"

namespace corv {

// Sets the fonts and all 15 column stops for state.device from widths measured on
// the surface. Preview: "Courier New" 11/16, K = 800; printer: "Courier" 12/20, K = 600.
// Leaves the surface at normalSize, bold and underline off.
void computeLayout(DrawingSurface &surface, DrawingState &state, const ReportTexts &texts);

// Draws one line at the surface's current position by the rule of its kind.
// On the printer, "B" prints an empty line before the title and date, and "@"
// draws nothing: the print loop starts the new page itself. "*" draws nothing.
void drawLine(DrawingSurface &surface, const DrawingState &state, const ReportLine &line, const ReportTexts &texts);

} // namespace corv
