// The report's shared records: the chosen report, the built lines and the
// drawing state of the current device.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace corv {

enum class ReportKind : int16_t {
    GuestList = 0,
    GuestsWithoutTable = 1,
    GuestsWithoutMeal = 2,
    ReserveList = 3,
    TableList = 4,
    MealList = 5,
    Summary = 6,
    PlaceCards = 7,     // one folded card per guest of the chosen tables
    TableCards = 8,     // one page per table: its number and its guests
    KitchenSheet = 9,   // meals per table and the totals per meal
    SeatingWishes = 10, // every party and apart pair with their tables, broken ones marked
    Cancelled = 98,
    NotChosen = 99,
};

// What the report dialog chose; lives for the whole run.
struct ReportSelection {
    ReportKind kind = ReportKind::NotChosen;
    int firstTable = 1;
    int lastTable = 99;
    int mealChoice = 0; // position in the report dialog's meal drop-down; 0 = "All"
};

// The names tables 1-99 have on the table plan (index = number), empty for none;
// the table cards print them under the numbers.
using TableNames = std::array<std::string, 100>;

// One line of a built report: a line kind and fixed-width fields.
struct ReportLine {
    char code = '[';
    char mark = ' ';
    std::string name = std::string(30, ' ');
    std::string meal = std::string(20, ' ');
    std::string count1 = std::string(4, ' ');
    std::string count2 = std::string(4, ' ');
    std::string table = std::string(2, ' ');
    // Kitchen sheet rows only: counts in cells of 5 characters, one a meal, then
    // no meal and the row's total.
    std::string cells{};
};

// The built report. Line numbers run from 1: line i is lines[i - 1]. The end mark
// "*" sits at line lineCount + 1, or at line lineCount (Summary).
struct ReportState {
    std::vector<ReportLine> lines;
    int lineCount = 0;
    int pageCount = 0;
    std::string title; // the report title; kept when the kind is NotChosen
    std::string date;  // "mm/dd/yy"

    const ReportLine &line(int number) const { return lines[size_t(number - 1)]; }
};

enum class DrawingDevice : char { Preview = 'f', Printer = 'p' };

// Fonts and column stops (twips) for the current device.
struct DrawingState {
    DrawingDevice device = DrawingDevice::Preview;
    std::array<double, 15> columnStops{};
    double normalSize = 11;
    double headingSize = 16;
};

// The texts a report draws that are not stored in its lines.
struct ReportTexts {
    std::string heading; // listHeading
    std::string title;
    std::string date;
};

} // namespace corv
