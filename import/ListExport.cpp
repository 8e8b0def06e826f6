#include "import/ListExport.h"

#include "import/CsvWriter.h"
#include "import/TextEncoding.h"
#include "model/Lines.h"

#include <unordered_map>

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

std::string exportLists(const ListState &state, const PlanWishes *wishes)
{
    // A guest is in one party at most.
    std::unordered_map<std::string, std::string> partyOf;
    if (wishes) {
        for (size_t p = 0; p < wishes->parties.size(); ++p) {
            for (const std::string &name : wishes->parties[p])
                partyOf.emplace(comparisonKey(name), std::to_string(p + 1));
        }
    }
    auto party = [&](std::string_view name) {
        if (partyOf.empty())
            return std::string();
        const auto it = partyOf.find(comparisonKey(trimmed(name)));
        return it == partyOf.end() ? std::string() : it->second;
    };
    CsvWriter writer;
    writer.addRow({"Name", "Meal", "Table", "List", "Party"});
    for (std::string_view g : state.guests) {
        const int table = guestTable(g);
        const std::string name = guestName(g);
        writer.addRow(
            {text(name), text(guestMeal(g)), table > 0 ? std::to_string(table) : std::string(), "Guest", party(name)});
    }
    for (std::string_view r : state.reserves)
        writer.addRow({text(r), std::string(), std::string(), "Reserve", party(r)});
    for (std::string_view m : state.meals) {
        if (mealCount(m) == 0)
            writer.addRow({std::string(), text(mealName(m)), std::string(), "Meal", std::string()});
    }
    return "\xEF\xBB\xBF" + writer.takeBytes();
}

} // namespace corv
