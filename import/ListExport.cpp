#include "import/ListExport.h"

#include "import/CsvWriter.h"
#include "import/TextEncoding.h"
#include "model/Lines.h"

namespace corv {

namespace {

// A spreadsheet takes a cell that begins with = + - or @ for a formula; an
// apostrophe before it keeps it text (the import takes the apostrophe off again).
std::string text(std::string_view cp1252)
{
    std::string out = cp1252ToUtf8(trimmed(cp1252));
    if (!out.empty() && std::string_view("=+-@").find(out.front()) != std::string_view::npos)
        out.insert(out.begin(), '\'');
    return out;
}

} // namespace

std::string exportLists(const ListState &state)
{
    CsvWriter writer;
    writer.addRow({"Name", "Meal", "Table", "List"});
    for (std::string_view g : state.guests) {
        const int table = guestTable(g);
        writer.addRow(
            {text(guestName(g)), text(guestMeal(g)), table > 0 ? std::to_string(table) : std::string(), "Guest"});
    }
    for (std::string_view r : state.reserves)
        writer.addRow({text(r), std::string(), std::string(), "Reserve"});
    for (std::string_view m : state.meals) {
        if (mealCount(m) == 0)
            writer.addRow({std::string(), text(mealName(m)), std::string(), "Meal"});
    }
    return "\xEF\xBB\xBF" + writer.takeBytes();
}

} // namespace corv
