// The rows of a CSV file as read: UTF-8 fields, each row with its number in the file.
#pragma once

#include <string>
#include <vector>

namespace corv {

struct CsvRow {
    int number = 0; // 1-based, as a spreadsheet numbers its rows; blank rows count
    std::vector<std::string> fields;
};

struct CsvTable {
    std::vector<CsvRow> rows; // blank rows left out
    int columns = 0;          // every row has this many fields
    int blankRows = 0;
};

} // namespace corv
