// Reading a CSV file and planning its import in one pass, as the import dialog
// does: the rows are read in parts, and each part is planned as soon as it is
// read, while it is still in the cache. Only the first rows are kept, to be shown.
#pragma once

#include "import/CsvReader.h"
#include "import/CsvTable.h"
#include "import/ImportColumns.h"
#include "import/ImportPlan.h"

#include <functional>
#include <string_view>

namespace corv {

class GuestList;

struct ImportReading {
    bool read = false;  // false: the reader's errorString() says why, and there is no plan
    CsvTable firstRows; // the first rows of the file, as many as asked for
    ImportColumns columns;
    ImportPlan plan; // empty when the columns name no name
};

// `columnsFor` chooses the columns once the first row is read. `progress` as for
// planImport. The reader's settings (separator, encoding) are used and its
// findings kept. Parts of `partRows` rows.
using ColumnChoice = std::function<ImportColumns(const CsvTable &firstRows)>;
ImportReading readAndPlan(CsvReader &reader, std::string_view bytes, const GuestList &list,
                          const ColumnChoice &columnsFor, size_t keepRows, const ImportProgress &progress = {},
                          size_t partRows = 2048);

} // namespace corv
