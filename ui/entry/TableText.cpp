/*
 * Reads the table field as a number: blank gives 0, "07" gives 7, while "00", "123" and "7a" fail.
 */
#include "ui/entry/TableText.h"

#include "model/Lines.h"
#include "model/ListState.h"

namespace corv {

bool readTableText(std::string_view text, int &table)
{
    table = 0;
    if (text.empty())
        return true;
    if (text.size() > 2)
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    table = int(leadingNumber(text));
    return table >= 1 && table <= kMaxTable;
}

} // namespace corv
