// What an import will do, worked out before anything changes: every row of the
// file goes through the entry dialog's rules as if typed, against the list as it
// stands and the rows before it.
#pragma once

#include "import/CsvTable.h"
#include "import/ImportColumns.h"
#include "model/LineList.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace corv {

class GuestList;

struct ImportNote {
    int row = 0;        // the row's number in the file
    std::string text;   // the row as the file has it, fields joined by the separator (UTF-8)
    std::string reason; // the refusal message, or how the row was changed
    bool refused = false;
    std::vector<std::string> fields; // a refused row's fields as read, to be saved for mending
};

struct ImportPlan {
    LineList guests; // the guests' lines as the list will hold them, in file order
    std::vector<std::string> reserves;
    std::vector<std::string> newMeals; // meals not on offer yet, in the order first named
    std::vector<ImportNote> notes;     // refused and changed rows, in file order
    // The accepted rows that share a party value (guests and reserve names, as the
    // list will hold them), each party in the order its first row came; a value
    // only one accepted row has makes no party.
    std::vector<std::vector<std::string>> parties;
    int refusedCount = 0;
    int changedCount = 0;
    int mealRows = 0; // rows that put a meal on offer, accepted
    int dataRows = 0; // rows read as entries (header and blank rows not counted): every
                      // one a guest, a reserve name, a meal row or refused
    bool cancelled = false;

    bool empty() const { return guests.empty() && reserves.empty() && newMeals.empty(); }
    size_t guestsInParties() const;
};

// Plans the import of the table's rows with the given columns. Neither the list
// nor the table changes. `separator` only joins a row's fields for the notes.
// `progress` (rows done, rows in all) is called now and then; when it answers
// false the planning stops and the plan is marked cancelled.
using ImportProgress = std::function<bool(int done, int total)>;
ImportPlan planImport(const GuestList &list, const CsvTable &table, const ImportColumns &columns, char separator,
                      const ImportProgress &progress = {});

// The same planning, a row at a time as the rows are read. The list must not
// change while rows are added.
class ImportPlanner {
public:
    ImportPlanner(const GuestList &list, const ImportColumns &columns, char separator, size_t expectedRows);
    ~ImportPlanner();
    ImportPlanner(const ImportPlanner &) = delete;
    ImportPlanner &operator=(const ImportPlanner &) = delete;

    // The next row of the file, the header row included when the columns say there is one.
    void add(const CsvRow &row);
    ImportPlan take();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace corv
