/*
 * Lays out and draws the text lines of a built report, for the preview or the printer.
 * computeLayout measures the fixed titles and the report's own texts in the device's fonts and
 * turns the widths into the horizontal stops kept in DrawingState. drawLine reads those stops
 * through LineDrawer and picks a drawing rule by the line's code letter, so computeLayout has to
 * run first, and again when the device or the texts change. Codes without a rule here go on to
 * drawSeatingLine.
 */
#include "reports/ReportDrawing.h"

#include "model/Lines.h"
#include "reports/CardDrawing.h"

namespace corv {

namespace {

// Padded so that the underline of a column title spans its whole column.
constexpr std::string_view kNameTitle = "             Name            ";
constexpr std::string_view kMealTitle = "        Meal        ";

class LineDrawer {
public:
    LineDrawer(DrawingSurface &surface, const DrawingState &state) : s_(surface), stops_(state.columnStops) {}

    void at(int stop, std::string_view text)
    {
        s_.setCurrentX(stops_[size_t(stop)]);
        s_.print(text);
    }
    // The text, leading blanks included, ends exactly at the stop.
    void rightAt(int stop, std::string_view text)
    {
        // The width is measured in the font set at this moment, so bold must be chosen before the
        // call. With the stop at 5000 and a text 300 wide, printing begins at 4700; a longer
        // number grows to the left and keeps its right edge.
        s_.setCurrentX(stops_[size_t(stop)] - s_.textWidth(text));
        s_.print(text);
    }
    void emphasis(bool on)
    {
        s_.setBold(on);
        s_.setUnderline(on);
    }

private:
    // Both members refer to the caller's objects, so a drawer must not outlive the surface and
    // state it was made from.
    DrawingSurface &s_;
    const std::array<double, 15> &stops_;
};

// The text blank-filled on the right to `width` characters, never cut.
std::string atLeast(std::string_view text, size_t width)
{
    std::string out(text);
    // Without this test resize would shorten a longer text. At width 4, "12" gains two blanks
    // while "12345" keeps all five characters.
    if (out.size() < width)
        out.resize(width, ' ');
    return out;
}

// The codes form two runs, U to W and X to Z, which differ only in their first label. "Reserve" is
// the longest label, which is why computeLayout measures that word for the summary's label column.
const char *summaryLabel(char code)
{
    switch (code) {
    case 'U':
        return "Guests";
    case 'V':
        return "Tables";
    case 'W':
        return "Meals";
    case 'X':
        return "Reserve";
    case 'Y':
        return "Tables";
    case 'Z':
        return "Meals";
    default:
        return "";
    }
}

} // namespace

void computeLayout(DrawingSurface &surface, DrawingState &state, const ReportTexts &texts)
{
    double k;
    if (state.device == DrawingDevice::Printer) {
        surface.setFontName("Courier");
        surface.setFontSize(12);
        state.normalSize = 12;
        state.headingSize = 20;
        k = 600;
    } else {
        surface.setFontName("Courier New");
        state.normalSize = 11;
        state.headingSize = 16;
        k = 800;
    }
    const double w = surface.innerWidth();

    // Each text is measured in the size and weight drawLine later uses for it: column titles bold
    // at normal size, the heading bold at heading size, title and date plain. A change of font in
    // drawLine needs the same change here, or centring and right edges drift.
    surface.setFontSize(state.normalSize);
    surface.setBold(true);
    const double page = surface.textWidth("Page");
    const double w3 = surface.textWidth(kNameTitle);
    const double w4 = surface.textWidth(kMealTitle);
    const double w5 = surface.textWidth("Table");
    const double w6 = surface.textWidth("Reserve");

    surface.setFontSize(state.headingSize);
    const double w1 = surface.textWidth(texts.heading);

    surface.setFontSize(state.normalSize);
    surface.setBold(false);
    const double w7 = surface.textWidth(texts.title);
    const double w2 = surface.textWidth(texts.date);

    const double u = w / 80;
    // Shares the spare width equally between the three columns, leaving a margin of 2u on both
    // sides. With w = 8000, w3 = 3000, w4 = 2000 and w5 = 500, u is 100 and the gap 1050; the
    // columns start at 200, 4250 and 7300, and the last ends at 7800.
    const double gap = (w - (w3 + w4 + w5 + 4 * u)) / 2;

    auto &c = state.columnStops;
    c[0] = w - page - k;
    c[1] = 2 * u;
    c[2] = c[1] + w3;
    c[3] = c[2] + gap;
    c[4] = c[3] + w4;
    c[5] = c[4] + gap;
    // Table numbers end three quarters of the way across the "Table" title. Stop 7 does the same
    // for lists where that title stands in the second column.
    c[6] = c[5] + w5 - w5 / 4;
    c[7] = c[3] + w5 - w5 / 4;
    c[8] = w / 2 - w6 - 2 * u;
    c[9] = c[8] + w6 + u;
    c[10] = w / 2 - w1 / 2;
    c[11] = w / 2 - w7 / 2;
    c[12] = w - 600 + 3 * u;
    // The date starts at stop 0, so this is its right end; the page number is aligned to it.
    c[13] = c[0] + w2;
    c[14] = c[9] + 7 * u;

    surface.setUnderline(false);
}

// Expects bold and underline off and the size at normalSize, as computeLayout leaves them. Every
// kind drawn in this switch restores that state before returning, and a new case must too, because
// the next line doesn't reset it.
void drawLine(DrawingSurface &surface, const DrawingState &state, const ReportLine &line, const ReportTexts &texts)
{
    LineDrawer d(surface, state);
    const bool printer = state.device == DrawingDevice::Printer;
    // Names and meals keep their fixed widths whatever was stored in them; a
    // number the builder made longer than its field is drawn whole.
    const std::string mark(1, line.mark);
    const std::string name = fitText(line.name, 30);
    const std::string meal = fitText(line.meal, 20);
    const std::string count1 = atLeast(line.count1, 4);
    const std::string count2 = atLeast(line.count2, 4);
    const std::string table = atLeast(line.table, 2);

    switch (line.code) {
    case '@':
        // The print loop starts the new page itself.
        if (printer)
            return;
        surface.print(std::string(80, '='));
        surface.endLine();
        return;
    case '[':
        surface.endLine();
        return;
    case 'A':
        surface.setFontSize(state.headingSize);
        surface.setBold(true);
        d.at(10, texts.heading);
        surface.setFontSize(state.normalSize);
        d.at(0, "Page");
        surface.setBold(false);
        // In a page header the table field holds the page number.
        d.rightAt(13, table);
        surface.endLine();
        return;
    case 'B':
        if (printer)
            surface.endLine();
        else
            surface.setCurrentY(surface.currentY() + 40);
        d.at(11, texts.title);
        d.at(0, texts.date);
        surface.endLine();
        return;
    case 'C':
        d.emphasis(true);
        d.at(1, kNameTitle);
        d.at(3, kMealTitle);
        d.at(5, "Table");
        surface.endLine();
        d.emphasis(false);
        return;
    case 'D':
    case 'E':
        d.emphasis(true);
        d.at(1, line.code == 'D' ? "Table Number :" : "Meal :");
        // Emphasis ends before the blank is printed, so the underline stops at the colon. The
        // value relies on print continuing where the previous text ended.
        d.emphasis(false);
        surface.print(" ");
        surface.print(line.code == 'D' ? table : meal);
        surface.endLine();
        return;
    case 'F':
    case 'G':
        d.emphasis(true);
        d.at(1, kNameTitle);
        d.at(3, line.code == 'F' ? kMealTitle : std::string_view("Table"));
        surface.endLine();
        d.emphasis(false);
        return;
    case 'H':
        d.emphasis(true);
        d.at(1, kNameTitle);
        surface.endLine();
        d.emphasis(false);
        return;
    case 'I':
        surface.setBold(true);
        d.at(1, "* = No Meal or Table assigned");
        surface.endLine();
        surface.setBold(false);
        return;
    case 'J':
        surface.setBold(true);
        d.at(8, "Guests not assigned :");
        surface.endLine();
        surface.setBold(false);
        return;
    case 'K':
        surface.setBold(true);
        d.at(1, "No Table : ");
        surface.setBold(false);
        surface.print(count1);
        surface.setBold(true);
        d.at(3, "No Meal : ");
        surface.setBold(false);
        surface.print(count2);
        surface.endLine();
        return;
    case 'L':
    case 'M':
    case 'N':
    case 'O':
    case 'P':
        surface.setBold(true);
        d.at(1, (line.code == 'O' || line.code == 'P') ? "Grand Total" : "Totals");
        d.rightAt(2, count1);
        // L has both counts and the tables, M and O both counts, N and P the first count only.
        if (line.code == 'L' || line.code == 'M' || line.code == 'O')
            d.rightAt(4, count2);
        if (line.code == 'L')
            d.rightAt(6, table);
        surface.endLine();
        surface.setBold(false);
        return;
    case 'Q':
    case 'R':
    case 'S':
        surface.setCurrentX(0);
        surface.print(mark);
        d.at(1, name);
        if (line.code == 'S') {
            // This list has no meal column, so the table number moves to the second column, under
            // the title drawn by G.
            d.rightAt(7, table);
        } else {
            d.at(3, meal);
            if (line.code == 'Q')
                d.rightAt(6, table);
        }
        surface.endLine();
        return;
    case 'T':
        d.at(1, name);
        surface.endLine();
        return;
    case 'U':
    case 'V':
    case 'W':
    case 'X':
    case 'Y':
    case 'Z':
        surface.setBold(true);
        d.at(8, summaryLabel(line.code));
        d.at(9, ":");
        surface.setBold(false);
        d.rightAt(14, count1);
        surface.endLine();
        return;
    case 'w':
        // A Seating Wishes section: its title over the wish and table columns.
        d.emphasis(true);
        // Takes the stored name, not the copy fitted to 30 characters, so the underline covers
        // just the title's own text.
        d.at(1, trimmed(line.name));
        if (line.mark != 'n') {
            d.at(3, "Wish");
            d.at(5, "Table");
        }
        surface.endLine();
        d.emphasis(false);
        return;
    case 'v':
        // A wish: its number, whether the seating keeps it, the party's one table.
        surface.setBold(true);
        surface.setCurrentX(0);
        surface.print(mark);
        d.at(1, trimmed(line.name));
        d.at(3, line.meal);
        if (!isBlank(line.table))
            d.rightAt(6, table);
        surface.endLine();
        surface.setBold(false);
        return;
    case 'x':
        // A guest of the wish, set in under its number.
        surface.setCurrentX(state.columnStops[1] + surface.textWidth("  "));
        surface.print(trimmed(line.name));
        d.at(3, trimmed(line.meal));
        d.rightAt(6, table);
        surface.endLine();
        return;
    case 'u':
        surface.setBold(true);
        d.at(1, "Wishes broken : ");
        surface.setBold(false);
        surface.print(trimmed(line.count1) + " of " + trimmed(line.count2));
        surface.endLine();
        return;
    case 'e':
        surface.setBold(true);
        d.at(1, "! = Wish broken    * = No table");
        surface.endLine();
        surface.setBold(false);
        return;
    default:
        // The seating reports' own kinds; "*" and anything unknown draw nothing.
        drawSeatingLine(surface, state, line);
        return;
    }
}

} // namespace corv
