/*
 * Guesses which column of a CSV table holds what, from its first row alone. Each field of that row
 * is reduced to a key and looked up in a fixed word list, and one match is enough to make the row
 * a header. Without a match the columns are taken by position. Columns not found stay kNone.
 */
#include "import/ImportColumns.h"

#include <array>
#include <string>
#include <string_view>

namespace corv {

namespace {

// Lower-case letters only: "First Name", "first_name" and "FIRSTNAME" alike.
std::string headerKey(std::string_view text)
{
    // Digits, blanks, punctuation and bytes outside ASCII are dropped, so "Table No. 1" becomes
    // "tableno". A field without ASCII letters gives an empty key, which matches no word.
    std::string key;
    for (char c : text) {
        if (c >= 'A' && c <= 'Z')
            key.push_back(char(c - 'A' + 'a'));
        else if (c >= 'a' && c <= 'z')
            key.push_back(c);
    }
    return key;
}

enum class Role { None, Name, First, Last, Meal, Table, List, Party };

Role roleOf(std::string_view field)
{
    struct Word {
        const char *key;
        Role role;
    };
    // The array size must equal the number of entries: a spare element would have a null key,
    // which the comparison below cannot take.
    static constexpr std::array<Word, 27> words{{
        {"name", Role::Name},         {"fullname", Role::Name},       {"guest", Role::Name},
        {"guestname", Role::Name},    {"names", Role::Name},          {"firstname", Role::First},
        {"first", Role::First},       {"givenname", Role::First},     {"forename", Role::First},
        {"lastname", Role::Last},     {"last", Role::Last},           {"surname", Role::Last},
        {"familyname", Role::Last},   {"meal", Role::Meal},           {"menu", Role::Meal},
        {"mealchoice", Role::Meal},   {"dish", Role::Meal},           {"table", Role::Table},
        {"tablenumber", Role::Table}, {"tableno", Role::Table},       {"list", Role::List},
        {"type", Role::List},         {"guestorreserve", Role::List}, {"status", Role::List},
        {"party", Role::Party},       {"group", Role::Party},         {"household", Role::Party},
    }};
    const std::string key = headerKey(field);
    for (const Word &w : words) {
        // The whole key must match: "Meal Choice" is found, but "Meal Choices" is not.
        if (key == w.key)
            return w.role;
    }
    return Role::None;
}

} // namespace

ImportColumns guessColumns(const CsvTable &table)
{
    ImportColumns c;
    if (table.empty())
        return c;
    const CsvRow first = table.row(0);
    for (size_t i = 0; i < first.size(); ++i) {
        const int col = int(i);
        switch (roleOf(first[i])) {
        case Role::Name:
            // The first column with a role keeps it. In "Name,Guest" the name is column 0, and the
            // second match still counts towards a header.
            if (c.name == ImportColumns::kNone)
                c.name = col;
            break;
        case Role::First:
            if (c.firstName == ImportColumns::kNone)
                c.firstName = col;
            break;
        case Role::Last:
            if (c.lastName == ImportColumns::kNone)
                c.lastName = col;
            break;
        case Role::Meal:
            if (c.meal == ImportColumns::kNone)
                c.meal = col;
            break;
        case Role::Table:
            if (c.table == ImportColumns::kNone)
                c.table = col;
            break;
        case Role::List:
            if (c.list == ImportColumns::kNone)
                c.list = col;
            break;
        case Role::Party:
            if (c.party == ImportColumns::kNone)
                c.party = col;
            break;
        case Role::None:
            // Goes on to the next field, passing over the line after the switch, so an unknown
            // heading does not make the row a header.
            continue;
        }
        c.headerRow = true;
    }
    // For "Surname,Forename,Meal", lastName is 0 and firstName is 1, so lastNameFirst becomes true
    // and names are joined in file order.
    if (c.headerRow) {
        // A whole-name column wins over name parts; parts alone are joined.
        if (c.name != ImportColumns::kNone)
            c.firstName = c.lastName = ImportColumns::kNone;
        else if (c.firstName != ImportColumns::kNone && c.lastName != ImportColumns::kNone)
            c.lastNameFirst = c.lastName < c.firstName;
        return c;
    }
    // Relies on the table's columns being set before the guess. With two columns, name is 0, meal
    // is 1, and table and list stay kNone.
    const int n = table.columns;
    c.name = n > 0 ? 0 : ImportColumns::kNone;
    c.meal = n > 1 ? 1 : ImportColumns::kNone;
    c.table = n > 2 ? 2 : ImportColumns::kNone;
    c.list = n > 3 ? 3 : ImportColumns::kNone;
    return c;
}

} // namespace corv
