// Finding the report lines of a range of pages by counting page separators.
#pragma once

#include "reports/ReportTypes.h"

namespace corv {

// Line numbers of a printed range. `last` may lie past the end mark: the print
// loop stops there.
struct LineRange {
    int first = 1;
    int last = 0;
};

// Page 1 starts at line 1; page n > 1 starts at the (n - 1)-th "@" line. The last
// line is lineCount + 2 when toPage is the last page, else the line before the
// separator that begins page toPage + 1. Expects 1 <= fromPage <= toPage <= pageCount.
LineRange findPageRange(const ReportState &report, int fromPage, int toPage);

} // namespace corv
