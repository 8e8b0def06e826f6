// The table field's rule, shared by the entry dialog and the import: blank, or one
// or two digits with a value from 1 to 99 (a leading zero allowed).
#pragma once

#include <string_view>

namespace corv {

// True when the text is a valid table field; `table` gets 0 for a blank one.
bool readTableText(std::string_view text, int &table);

} // namespace corv
