// Which columns of a CSV file hold what, and the guess made from a header row.
#pragma once

#include "import/CsvTable.h"

namespace corv {

struct ImportColumns {
    static constexpr int kNone = -1;
    int name = kNone;      // the whole name; or, when kNone, first and last name
    int firstName = kNone; // joined with one space in the order below
    int lastName = kNone;
    bool lastNameFirst = false;
    int meal = kNone;
    int table = kNone;
    int list = kNone;  // guest, reserve or meal
    int party = kNone; // rows sharing a value sit at one table; only ever found by its header
    bool headerRow = false;

    bool hasName() const { return name != kNone || firstName != kNone || lastName != kNone; }
};

// The first row is taken for a header when one of its fields names a column
// ("Name", "First Name", "Meal", "Table", "List", "Party"...); the columns are then
// matched by their headers. Otherwise the columns are taken as name, meal, table,
// list, and there is no party column.
ImportColumns guessColumns(const CsvTable &table);

} // namespace corv
