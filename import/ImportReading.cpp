/*
 * Reads a CSV file part by part and plans its rows as they arrive, keeping copies of the first
 * few. The first row settles the columns through the caller's choice, and the planner is made only
 * if they include a name. Without one, rows are still read and kept, but the plan stays empty.
 */
#include "import/ImportReading.h"

#include <algorithm>
#include <memory>

namespace corv {

ImportReading readAndPlan(CsvReader &reader, std::string_view bytes, const GuestList &list,
                          const ColumnChoice &columnsFor, size_t keepRows, const ImportProgress &progress,
                          size_t partRows)
{
    ImportReading out;
    std::unique_ptr<ImportPlanner> planner;
    bool chosen = false;
    bool cancelled = false;
    int done = 0;
    // Each part is planned as soon as it is read, while its rows are still in the cache.
    const auto planPart = [&](CsvTable &part) {
        for (size_t r = 0; r < part.rowCount(); ++r) {
            const CsvRow row = part.row(r);
            // Must come before the columns are chosen, since columnsFor sees only what firstRows
            // holds; keepRows of 0 would show it no row.
            if (out.firstRows.rowCount() < keepRows)
                out.firstRows.addRow(row);
            // About how many rows, for the progress and the plan's room: the text's line feeds.
            const int expected = int(reader.expectedRows());
            if (!chosen) {
                chosen = true;
                out.firstRows.columns = part.columns;
                out.columns = columnsFor(out.firstRows);
                if (out.columns.hasName())
                    planner =
                        std::make_unique<ImportPlanner>(list, out.columns, reader.usedSeparator(), size_t(expected));
            }
            if (!planner)
                continue;
            // With a header the first row gives -1 and reports nothing; the second gives 0 and
            // makes the first call.
            const int planned = done - (out.columns.headerRow ? 1 : 0);
            if (progress && planned >= 0 && planned % 1024 == 0 &&
                !progress(planned, expected - (out.columns.headerRow ? 1 : 0))) {
                cancelled = true;
                return false;
            }
            ++done;
            planner->add(row);
        }
        return true;
    };
    // A failed read drops the rows and plan gathered so far.
    if (!reader.read(bytes, planPart, partRows))
        return ImportReading{};
    out.read = true;
    out.firstRows.columns = std::max(out.firstRows.columns, 0);
    if (planner)
        out.plan = planner->take();
    out.plan.cancelled = cancelled;
    return out;
}

} // namespace corv
