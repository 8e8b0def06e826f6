/*
 * Fits the shown tables onto one page and draws them there. drawPlan prints the title, takes the
 * bounds of the tables in centimetres and derives one Room from them, the mapping to page twips
 * that drawTable and drawSeats then share. drawTable looks for the largest text size at which a
 * table's lines fit inside its shape, then prints them downwards. The surface's font is shared
 * state: text is measured in whatever size and weight is set, so the order of the setFontSize,
 * setBold and textWidth calls matters.
 */
#include "plan/PlanDrawing.h"

#include "model/Lines.h"
#include "plan/PlanGrid.h"
#include "plan/TablePlan.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace corv {

namespace {

constexpr double kSeatMark = 30;   // cm across, a seat's mark
constexpr double kSeatOffset = 25; // cm from the table's edge to the mark's centre
// From the table's edge to the outer rim of a mark is 25 + 15 = 40 cm; 10 more keep it off the
// page's edge and make 50.
constexpr double kAround = kSeatOffset + kSeatMark / 2 + 10;
constexpr double kLineSpacing = 1.2;
constexpr double kMostPoints = 14;

double twipsOf(double points)
{
    return points * 20;
}

// Font sizes in quarter points: a page of many tables asks for few faces.
double quarter(double points)
{
    // Rounded down, so that a size found to fit still fits: 7.9 becomes 7.75. The floor of 0.25
    // keeps a tiny scale from asking for size 0.
    return std::max(0.25, std::floor(points * 4) / 4);
}

struct Room {
    double left = 0, top = 0, scale = 1; // page twips = (cm - left) * scale + origin
    double originX = 0, originY = 0;
    double x(double cm) const { return originX + (cm - left) * scale; }
    double y(double cm) const { return originY + (cm - top) * scale; }
};

void centred(DrawingSurface &s, double centreX, double y, const std::string &text)
{
    // The width is that of the font set now, so the caller sets size and weight first.
    s.setCurrentX(centreX - s.textWidth(text) / 2);
    s.setCurrentY(y);
    s.print(text);
}

// The point size at which `text` is `width` twips wide.
double sizeForWidth(DrawingSurface &s, const std::string &text, double width)
{
    if (text.empty())
        return kMostPoints;
    // Measures at 10 points and takes the width to grow in proportion: 120 twips at 10 points and
    // 240 wanted give 20. The surface is left at 10 points, so callers set their own size before
    // printing.
    s.setFontSize(10);
    const double at10 = s.textWidth(text);
    return at10 > 0 ? 10 * width / at10 : kMostPoints;
}

void drawSeats(DrawingSurface &s, const Room &room, const PlanTable &t, PlanExtent e, int guests)
{
    const int seats = t.seats;
    const double mark = kSeatMark * room.scale;
    auto at = [&](double cx, double cy, int i) {
        // The first `guests` marks are filled; with more guests than seats all of them are.
        s.drawEllipse(room.x(cx) - mark / 2, room.y(cy) - mark / 2, mark, mark, i < guests);
    };
    if (t.shape == TableShape::Round) {
        const double r = e.width / 2.0 + kSeatOffset;
        for (int i = 0; i < seats; ++i) {
            // Starts at the top and, as y grows downwards, goes round clockwise: four seats lie at
            // the top, right, bottom and left.
            const double a = -M_PI / 2 + 2 * M_PI * i / seats;
            at(t.x + r * std::cos(a), t.y + r * std::sin(a), i);
        }
        return;
    }
    // Along both long sides, the upper one first.
    const int upper = (seats + 1) / 2;
    // An odd seat goes to the upper side: 7 seats make 4 above and 3 below. With one seat the
    // lower side has none, and its loop never divides by 0.
    const int lower = seats - upper;
    const double left = t.x - e.width / 2.0;
    for (int i = 0; i < upper; ++i)
        at(left + (i + 0.5) * e.width / upper, t.y - e.height / 2.0 - kSeatOffset, i);
    for (int i = 0; i < lower; ++i)
        at(left + (i + 0.5) * e.width / lower, t.y + e.height / 2.0 + kSeatOffset, upper + i);
}

void drawTable(DrawingSurface &s, const Room &room, const TablePlan &plan, int number)
{
    const PlanTable t = plan.table(number);
    const PlanExtent e = tableExtent(t.shape, t.seats);
    const GuestList &list = plan.list();
    const int guests = list.guestsAtTable(number);

    const double w = e.width * room.scale, h = e.height * room.scale;
    const double left = room.x(t.x) - w / 2, top = room.y(t.y) - h / 2;
    if (t.shape == TableShape::Round)
        s.drawEllipse(left, top, w, h, false);
    else
        s.drawRectangle(left, top, w, h, false);
    drawSeats(s, room, t, e, guests);

    // The text inside: a round table's inner square, a rectangle's top less a margin.
    const double boxW = t.shape == TableShape::Round ? w * 0.7 : w * 0.92;
    const double boxH = t.shape == TableShape::Round ? h * 0.7 : h * 0.86;
    const double boxLeft = room.x(t.x) - boxW / 2;
    const double boxTop = room.y(t.y) - boxH / 2;

    std::vector<std::string> names;
    const TableRecord &record = list.table(number);
    for (int i = 1; i <= guests; ++i)
        names.push_back(trimmed(guestName(list.guests()[size_t(record[size_t(i)])])));
    const std::string numberText = std::to_string(number);
    const std::string name = trimmed(t.name);
    const std::string count = std::to_string(guests) + " / " + std::to_string(t.seats);
    std::string longest;
    for (const auto &n : names) {
        if (n.size() > longest.size())
            longest = n;
    }

    // Lines in units of the names' size: the number twice as big, the name a
    // little bigger. The names go in as many columns as give them the largest size.
    const double header = 2.0 + (name.empty() ? 0 : 1.2) + 1.0;
    double best = 0;
    int columns = 1;
    // Each count of columns is tried. With 10 names, a table name and a box 2400 twips high, one
    // column allows 2400 / 14.2 / 1.2 / 20 = 7.0 points by height, two allow 2400 / 9.2 / 1.2 / 20
    // = 10.9. Names are measured in normal weight, which holds because the title and each table
    // before this one end with bold off.
    for (int c = 1; c <= 4; ++c) {
        const int rows = (int(names.size()) + c - 1) / c;
        const double byHeight = boxH / (header + rows) / kLineSpacing / 20;
        // A blank's room between columns keeps neighbours' names apart when read back.
        const double byWidth = longest.empty() ? kMostPoints : sizeForWidth(s, longest + "  ", boxW / c);
        const double size = std::min({byHeight, byWidth, kMostPoints});
        // Only a real gain adds a column, so a tie keeps the fewer.
        if (size > best + 1e-9) {
            best = size;
            columns = c;
        }
    }
    double size = best;
    s.setBold(true);
    // Number and name print in bold, so the measuring is bold too; the count may turn bold when
    // the table is overfull. The name prints 1.2 times as big, hence the division.
    size = std::min(size, sizeForWidth(s, name, boxW) / 1.2);
    size = std::min(size, sizeForWidth(s, count, boxW));
    size = quarter(size);

    const double cx = room.x(t.x);
    double y = boxTop;
    s.setFontSize(quarter(size * 2));
    centred(s, cx, y, numberText);
    // Each line moves y on by its own height: at size 8 the number takes 16 * 20 * 1.2 = 384
    // twips.
    y += twipsOf(size * 2) * kLineSpacing;
    if (!name.empty()) {
        s.setFontSize(quarter(size * 1.2));
        centred(s, cx, y, name);
        y += twipsOf(size * 1.2) * kLineSpacing;
    }
    s.setBold(guests > t.seats); // more guests than seats shows plainly
    s.setFontSize(size);
    centred(s, cx, y, count);
    y += twipsOf(size) * kLineSpacing;
    s.setBold(false);
    const int rows = (int(names.size()) + columns - 1) / columns;
    const double columnWidth = boxW / columns;
    for (size_t i = 0; i < names.size(); ++i) {
        // Names run down a column before the next begins: 10 names in 3 columns make 4 rows, and
        // the fifth name heads the second column.
        const int column = int(i) / std::max(rows, 1);
        const int row = int(i) % std::max(rows, 1);
        s.setCurrentX(columns == 1 ? cx - s.textWidth(names[i]) / 2 : boxLeft + column * columnWidth);
        s.setCurrentY(y + row * twipsOf(size) * kLineSpacing);
        s.print(names[i]);
    }
}

} // namespace

void drawPlan(DrawingSurface &surface, const TablePlan &plan, std::string_view heading)
{
    DrawingSurface &s = surface;
    const double pageW = s.innerWidth();
    const double pageH = s.pageHeight() > 0 ? s.pageHeight() : pageW * 0.7;

    s.setFontName("Arial");
    s.setBold(true);
    s.setUnderline(false);
    s.setFontSize(14);
    s.setCurrentX(0);
    s.setCurrentY(0);
    const std::string title = trimmed(heading);
    s.print(title.empty() ? std::string("Table Plan") : title + " - Table Plan");
    s.setBold(false);
    const double areaTop = twipsOf(14) * kLineSpacing + 240;

    const std::vector<int> tables = plan.shownTables();
    if (tables.empty()) {
        s.setFontSize(12);
        s.setCurrentX(0);
        s.setCurrentY(areaTop);
        s.print("No tables to show.");
        return;
    }
    // Starting values beyond any table, so the first one replaces all four.
    double left = 1e18, top = 1e18, right = -1e18, bottom = -1e18;
    for (int number : tables) {
        const PlanTable t = plan.table(number);
        const PlanExtent e = tableExtent(t.shape, t.seats);
        left = std::min(left, t.x - e.width / 2.0 - kAround);
        right = std::max(right, t.x + e.width / 2.0 + kAround);
        top = std::min(top, t.y - e.height / 2.0 - kAround);
        bottom = std::max(bottom, t.y + e.height / 2.0 + kAround);
    }
    Room room;
    room.left = left;
    room.top = top;
    const double areaH = std::max(pageH - areaTop, 1.0);
    // The tighter direction decides, so nothing is stretched. Each table brings at least its own
    // size and two margins to the bounds, so neither divisor is 0.
    room.scale = std::min(pageW / (right - left), areaH / (bottom - top));
    // The direction with room to spare is centred: 10500 twips of page and 8400 of plan leave 1050
    // on either side.
    room.originX = (pageW - (right - left) * room.scale) / 2;
    room.originY = areaTop + (areaH - (bottom - top) * room.scale) / 2;
    for (int number : tables)
        drawTable(s, room, plan, number);
    s.setFontSize(12);
}

} // namespace corv
