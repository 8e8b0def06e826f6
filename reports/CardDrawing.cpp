/*
 * Draws one report line at a time onto a surface, picked by the line's one-letter code. Position
 * and font live in the surface: a line starts at the current height and leaves the height where
 * the next one begins, so lines must come in report order. Sizes come from measuring text in the
 * font in force, which is why bold is set before anything is measured. The kinds that turn on bold
 * or underline, or change the size, put them back before they return.
 */
#include "reports/CardDrawing.h"

#include "model/Lines.h"
#include "reports/SeatingReports.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace corv {

namespace {

// In twips. With the gap of 360, a mark ends 170 from its card, so marks facing each other across
// a gap stay 20 apart.
constexpr double kMarkOffset = 60;  // marks stop short of the card's edge
constexpr double kMarkLength = 110; // and of the neighbour's marks

// Measures in the font in force, so size and bold must be set first. Only X is set; the caller
// chooses the height.
void centred(DrawingSurface &s, double left, double width, std::string_view text)
{
    s.setCurrentX(left + (width - s.textWidth(text)) / 2);
    s.print(text);
}

void cutMarks(DrawingSurface &s, double x, double y, double w, double h)
{
    const double o = kMarkOffset;
    const double m = kMarkLength;
    // Each corner gets two marks pointing away from the card. For a left edge at 360 the
    // horizontal one runs from 300 out to 190.
    for (double cx : {x, x + w}) {
        const double out = cx == x ? -1 : 1;
        for (double cy : {y, y + h}) {
            const double up = cy == y ? -1 : 1;
            s.drawSegment(cx + out * o, cy, cx + out * (o + m), cy);
            s.drawSegment(cx, cy + up * o, cx, cy + up * (o + m));
        }
        // Fold marks at the middle of both sides.
        s.drawSegment(cx + out * o, y + h / 2, cx + out * (o + 2 * m), y + h / 2);
    }
}

void placeCard(DrawingSurface &s, const DrawingState &state, const ReportLine &line)
{
    // The same surface gives the same geometry each time, so cards drawn by separate calls line
    // up.
    const CardGeometry g = cardGeometry(s.innerWidth(), s.pageHeight());
    const int column = line.mark == 'r' ? 1 : 0;
    const double x = g.left(column);
    // Half the gap lies above the card and half below. The upright marks reach 170 beyond the
    // card, within that half of 180.
    const double top = s.currentY() + g.gap / 2;
    cutMarks(s, x, top, g.width, g.height);

    // The front is the lower half: the name large, table and meal small below it.
    const std::string name = trimmed(line.name);
    // The size follows the length in count2 when that is longer than this name, so cards carrying
    // the same count2 get names of one size.
    const int longest = std::clamp(int(leadingNumber(line.count2)), int(name.size()), kNameWidth);
    const double half = g.height / 2;
    s.setBold(true);
    // The limit is 40% of the half card's height, divided by 20 to turn twips into points.
    const double size = fitFontSize(s, std::max(longest, 1), g.width - 2 * g.padding, half * 0.4 / 20);
    const double nameTop = top + half + half * 0.22;
    s.setCurrentY(nameTop);
    centred(s, x, g.width, name);

    s.setBold(false);
    // 60% of the name's size, rounded down to a half point: 17 gives 10.2, then 10. It never
    // exceeds the normal size.
    s.setFontSize(std::min(state.normalSize, std::floor(size * 0.6 * 2) / 2));
    std::string detail = "Table " + trimmed(line.table);
    if (!isBlank(line.meal))
        detail += "   " + trimmed(line.meal);
    s.setCurrentY(nameTop + size * 20 * 1.35);
    centred(s, x, g.width, detail);

    s.setFontSize(state.normalSize);
    s.setCurrentX(0);
    // After a left card the height goes back to where the row began, so that the right card lands
    // beside it. Any other mark moves on by the card's height and one gap.
    s.setCurrentY(line.mark == 'l' ? top - g.gap / 2 : top + g.height + g.gap / 2);
}

void tableNumber(DrawingSurface &s, const DrawingState &state, const ReportLine &line)
{
    const double w = s.innerWidth();
    s.setBold(true);
    s.setFontSize(state.headingSize);
    s.setCurrentY(s.currentY() + 240);
    centred(s, 0, w, "Table");
    s.endLine();
    const std::string number = trimmed(line.table);
    // Sized for two characters whatever the number, so tables 5 and 12 are printed equally large.
    const double size = fitFontSize(s, 2, w / 2, 120);
    centred(s, 0, w, number);
    s.setCurrentX(0);
    // The step is worked out from the size instead of ending the line: 100 points move down 2200
    // twips, and 240 more.
    s.setCurrentY(s.currentY() + size * 20 * 1.1 + 240);
    // The table's name from the plan, under its number.
    const std::string name = trimmed(line.name);
    if (!name.empty()) {
        s.setFontSize(std::min(state.headingSize, fitFontSize(s, int(name.size()), w * 0.9, state.headingSize)));
        centred(s, 0, w, name);
        s.endLine();
        s.setCurrentY(s.currentY() + 240);
    }
    s.setBold(false);
    s.setFontSize(state.normalSize);
}

void tableGuest(DrawingSurface &s, const DrawingState &state, const ReportLine &line)
{
    // Up to 50 names fit under the number on one page.
    const long guests = std::max(1L, leadingNumber(line.count2));
    // The size shrinks as names are added: up to 31 guests get 16 points, 40 get 12 and 50 get 10.
    // The count is at least 1, so the division holds for a blank count too.
    const double size = std::clamp(std::floor(500.0 / double(guests)), 10.0, 16.0);
    s.setFontSize(size);
    // Centres a column of the full name width, not each name, so the names share one left edge.
    const double column = s.textWidth(std::string(kNameWidth, 'M'));
    s.setCurrentX((s.innerWidth() - column) / 2);
    s.print(trimmed(line.name));
    s.endLine();
    s.setFontSize(state.normalSize);
}

// The kitchen sheet's columns: the table ends at 7 cells of 80, each count 6 further.
double unit(const DrawingState &state)
{
    return state.columnStops[1] / 2;
}

void rightAt(DrawingSurface &s, double x, std::string_view text)
{
    // Text wider than the room runs out to the left; its right end stays at x.
    s.setCurrentX(x - s.textWidth(text));
    s.print(text);
}

void kitchenCells(DrawingSurface &s, const DrawingState &state, const std::string &cells)
{
    const double u = unit(state);
    // Cuts the text into cells of fixed width, the first ending at 13 units and the second at 19.
    // A short last piece is still printed, and empty text prints nothing.
    for (size_t i = 0; i * kKitchenCellWidth < cells.size(); ++i)
        rightAt(s, 7 * u + 6 * u * double(i + 1),
                std::string_view(cells).substr(i * kKitchenCellWidth, kKitchenCellWidth));
}

} // namespace

CardGeometry cardGeometry(double surfaceWidth, double pageHeight)
{
    CardGeometry g;
    // One gap more than there are cards: between them and at both outer edges.
    g.width = (surfaceWidth - (kCardsPerRow + 1) * g.gap) / kCardsPerRow;
    g.height = g.width * 0.7;
    // On paper, the rows of a page and the empty line above them fill the sheet.
    if (pageHeight > 0)
        g.height = std::min(g.width * 0.9, (pageHeight - 600) / kCardRowsPerPage - g.gap);
    return g;
}

double fitFontSize(DrawingSurface &surface, int characters, double width, double most)
{
    const std::string sample(size_t(std::max(characters, 1)), 'W');
    // Never below 4 points, even when `most` is smaller or the text still does not fit at 4.
    double size = std::max(most, 4.0);
    surface.setFontSize(size);
    const double measured = surface.textWidth(sample);
    if (measured > width) {
        // Scales in one step, rounded down to a half point: 24 points measuring 4800 for a width
        // of 3000 give 15.
        size = std::max(4.0, std::floor(size * width / measured * 2) / 2);
        surface.setFontSize(size);
        // Hinted widths do not scale exactly: step down until it fits.
        while (size > 4 && surface.textWidth(sample) > width) {
            size -= 0.5;
            surface.setFontSize(size);
        }
    }
    return size;
}

void drawSeatingLine(DrawingSurface &surface, const DrawingState &state, const ReportLine &line)
{
    DrawingSurface &s = surface;
    const double u = unit(state);
    switch (line.code) {
    case 'c':
        placeCard(s, state, line);
        return;
    case 't':
        tableNumber(s, state, line);
        return;
    case 'g':
        tableGuest(s, state, line);
        return;
    case 'h':
        s.setBold(true);
        s.setUnderline(true);
        rightAt(s, 5 * u, "No.");
        s.setCurrentX(7 * u);
        s.print(fitText("Meal", kMealWidth));
        // The same sum as for the counts in kind n, so the heading ends where they end.
        rightAt(s, 7 * u + s.textWidth(std::string(kMealWidth, 'M')) + 8 * u, "Guests");
        s.endLine();
        s.setBold(false);
        s.setUnderline(false);
        return;
    case 'n': {
        rightAt(s, 5 * u, line.table);
        s.setCurrentX(7 * u);
        s.print(fitText(line.meal, kMealWidth));
        rightAt(s, 7 * u + s.textWidth(std::string(kMealWidth, 'M')) + 8 * u, trimmed(line.count1));
        s.endLine();
        return;
    }
    case 'k':
        s.setBold(true);
        s.setUnderline(true);
        rightAt(s, 7 * u, "Table");
        kitchenCells(s, state, line.cells);
        s.endLine();
        s.setBold(false);
        s.setUnderline(false);
        return;
    // This is the line's code; the mark 'l' of a place card is a separate field.
    case 'l':
        rightAt(s, 7 * u, trimmed(line.table));
        kitchenCells(s, state, line.cells);
        s.endLine();
        return;
    case 'm':
        s.setBold(true);
        s.setCurrentX(2 * u);
        s.print("Totals");
        kitchenCells(s, state, line.cells);
        s.endLine();
        s.setBold(false);
        return;
    default:
        return;
    }
}

} // namespace corv
