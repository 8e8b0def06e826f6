// The values the Print command shares with its two dialogs. They live as long as
// the report session that holds them.
#pragma once

#include <cstdint>

namespace corv {

struct PrintValues {
    int16_t printFromPage = 1;
    int16_t printToPage = 0;   // 0 after the page range dialog was cancelled
    char cancelPrinting = 'n'; // 'y' once Cancel was pressed in the printing dialog
};

} // namespace corv
