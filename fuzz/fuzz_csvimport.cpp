// Feeds arbitrary bytes to the CSV import, the whole way the import dialog takes
// them: read whole and read in parts must agree, and so must their plans; the
// plan accounts for every row, applying it keeps the list's invariants, the
// exported lists import back into the same list, and undo and redo give back
// the list before and after.
#include "import/CsvReader.h"
#include "import/ImportColumns.h"
#include "import/ImportPlan.h"
#include "import/ImportReading.h"
#include "import/ImportStep.h"
#include "import/ListExport.h"
#include "model/EditHistory.h"
#include "model/GuestList.h"
#include "model/Lines.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

using namespace corv;

namespace {

void require(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_csvimport: %s\n", what);
        std::abort();
    }
}

bool sameRows(const CsvTable &a, const CsvTable &b, size_t rows)
{
    if (a.columns != b.columns || std::min(a.rowCount(), rows) != std::min(b.rowCount(), rows))
        return false;
    for (size_t r = 0; r < std::min(a.rowCount(), rows); ++r) {
        const CsvRow x = a.row(r), y = b.row(r);
        if (x.number != y.number || x.strings() != y.strings())
            return false;
    }
    return true;
}

bool samePlan(const ImportPlan &a, const ImportPlan &b)
{
    if (!(a.guests == b.guests) || a.reserves != b.reserves || a.newMeals != b.newMeals ||
        a.notes.size() != b.notes.size())
        return false;
    for (size_t i = 0; i < a.notes.size(); ++i) {
        const ImportNote &x = a.notes[i], &y = b.notes[i];
        if (x.row != y.row || x.text != y.text || x.reason != y.reason || x.refused != y.refused ||
            x.fields != y.fields)
            return false;
    }
    return a.refusedCount == b.refusedCount && a.changedCount == b.changedCount && a.mealRows == b.mealRows &&
           a.dataRows == b.dataRows && a.cancelled == b.cancelled;
}

bool sameList(const ListState &a, const ListState &b)
{
    if (!(a.guests == b.guests) || !(a.reserves == b.reserves) || !(a.meals == b.meals))
        return false;
    for (int t = 1; t <= kTableRecords; ++t) {
        const TableRecord &x = a.table(t), &y = b.table(t);
        if (x[0] != y[0] || !std::equal(x.begin() + 1, x.begin() + 1 + x[0], y.begin() + 1))
            return false;
    }
    return a.guestCount == b.guestCount && a.tablesInUse == b.tablesInUse && a.guestsWithMeal == b.guestsWithMeal &&
           a.guestsWithoutTable == b.guestsWithoutTable && a.guestsWithoutMeal == b.guestsWithoutMeal;
}

// A list near its limits, so that a short input reaches them: one seat left at
// table 1, one reserve name and one meal short of full.
ListState nearLimits()
{
    GuestList list;
    for (int m = 0; m < kMaxMeals - 1; ++m)
        list.addMeal("Meal " + std::to_string(m), 0);
    list.addMeal("Fish", 0);
    list.removeMeal(list.findMeal("Meal 0"));
    for (int g = 0; g < kTableCapacity - 1; ++g)
        list.addGuest("Seated Guest " + std::to_string(g), g % 3 == 0 ? list.findMeal("Fish") : -1, 1);
    list.addGuest("Ann Lee", -1, 0);
    for (int r = 0; r < kMaxReserves - 1; ++r)
        list.addReserve("Reserve " + std::to_string(r));
    return list.state();
}

ImportColumns guessed(const CsvTable &first)
{
    return guessColumns(first);
}

// Reads and plans the bytes whole and in parts with the same settings, requires
// them to agree, and gives the whole reading's plan (none when refused).
std::optional<ImportPlan> readBothWays(std::string_view bytes, const GuestList &list, std::optional<char> separator,
                                       std::optional<TextEncoding> encoding, size_t partRows, bool flipHeader)
{
    CsvReader whole;
    whole.separator = separator;
    whole.encoding = encoding;
    const bool read = whole.read(bytes);
    require(read == whole.errorString().empty(), "a reading's outcome and its message disagree");

    ImportColumns columns;
    const auto choose = [&](const CsvTable &first) {
        columns = guessed(first);
        columns.headerRow = columns.headerRow != flipHeader;
        return columns;
    };
    for (size_t rows : {partRows, size_t(2048)}) {
        CsvReader parts;
        parts.separator = separator;
        parts.encoding = encoding;
        const ImportReading reading = readAndPlan(parts, bytes, list, choose, 20, {}, rows);
        require(reading.read == read, "read in parts, a file is taken or refused otherwise");
        require(parts.errorString() == whole.errorString(), "read in parts, a file is refused for another reason");
        if (!read)
            continue;
        require(parts.usedSeparator() == whole.usedSeparator() && parts.usedEncoding() == whole.usedEncoding(),
                "read in parts, a file is read with other settings");
        require(sameRows(reading.firstRows, whole.table(), 20), "read in parts, the first rows differ");
        if (!columns.hasName())
            continue;
        const ImportPlan plan = planImport(list, whole.table(), columns, whole.usedSeparator());
        require(samePlan(plan, reading.plan), "planned as it is read, the plan differs");
    }
    if (!read || !columns.hasName())
        return std::nullopt;

    const CsvTable &table = whole.table();
    require(table.columns > 0 && table.columns <= CsvReader::kMaxFields, "a table of too many columns");
    require(table.rowCount() <= size_t(CsvReader::kMaxRows), "a table of more rows than a list holds");
    int previous = 0;
    for (size_t r = 0; r < table.rowCount(); ++r) {
        require(table.row(r).number > previous, "rows out of order");
        require(table.row(r).size() == size_t(table.columns), "a row of another length");
        previous = table.row(r).number;
    }
    ImportPlan plan = planImport(list, table, columns, whole.usedSeparator());
    require(int(plan.guests.size() + plan.reserves.size()) + plan.mealRows + plan.refusedCount == plan.dataRows,
            "a row the plan does not account for");
    require(plan.dataRows == int(table.rowCount()) - (columns.headerRow ? 1 : 0), "the plan counts other rows");
    return plan;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    static const ListState base = nearLimits();
    GuestList list;
    list.replaceAll(base);
    EditHistory history(list);

    // As the dialog first reads a file, and as it reads it again with the
    // separator, encoding and header the user picks (taken from the size).
    const size_t parts = 1 + size % 7;
    std::optional<ImportPlan> plan = readBothWays(bytes, list, {}, {}, parts, false);
    static constexpr char kSeparators[] = {',', ';', '\t'};
    static constexpr TextEncoding kEncodings[] = {TextEncoding::Utf8, TextEncoding::Windows1252, TextEncoding::Utf16Le,
                                                  TextEncoding::Utf16Be};
    const std::optional<ImportPlan> chosen =
        readBothWays(bytes, list, kSeparators[size % 3], kEncodings[size / 3 % 4], parts, size % 2 == 1);
    if (!plan)
        plan = chosen;
    if (!plan)
        return 0;

    // The dialog offers no Import for a plan that adds nothing.
    if (plan->empty())
        return 0;
    const ListState before = list.state();
    applyImport(list, std::move(*plan));
    require(derivedDataConsistent(list.state()), "an import broke the list's invariants");
    require(list.reserveCount() <= kMaxReserves && list.mealsOnOffer() <= kMaxMeals && list.guestCount() <= kMaxGuests,
            "an import went past a list's limit");
    for (int t = 1; t <= kMaxTable; ++t)
        require(list.guestsAtTable(t) <= kTableCapacity, "an import went past a table's seats");
    const ListState after = list.state();

    // The lists exported import back, whole, into an empty list.
    const std::string exported = exportLists(after);
    GuestList again;
    const std::optional<ImportPlan> back = readBothWays(exported, again, {}, {}, parts, false);
    require(back.has_value(), "the exported lists cannot be imported");
    require(back->refusedCount == 0 && back->changedCount == 0, "an exported row is refused or changed on import");
    applyImport(again, *back);
    require(sameList(again.state(), after), "the exported lists import back as another list");

    require(history.canUndo(), "an import is no step of the history");
    history.undo();
    require(sameList(list.state(), before), "undo does not give back the list before the import");
    require(!history.canUndo(), "undo leaves a step of the import");
    history.redo();
    require(sameList(list.state(), after), "redo does not give back the list after the import");
    return 0;
}
