#include "printing/PageRange.h"

#include <algorithm>

namespace corv {

namespace {

// Lines that exist both in the count and in the store.
int scanLimit(const ReportState &report)
{
    return std::min(report.lineCount, int(report.lines.size()));
}

} // namespace

LineRange findPageRange(const ReportState &report, int fromPage, int toPage)
{
    const int limit = scanLimit(report);
    LineRange range;

    if (fromPage == 1) {
        range.first = 1;
    } else {
        // A page that is not there gives an empty range rather than a run from an
        // arbitrary line.
        range.first = limit + 1;
        range.last = limit;
        int page = 1;
        for (int n = 1; n <= limit; ++n) {
            if (report.line(n).code == '@')
                ++page;
            if (page == fromPage) {
                range.first = n;
                break;
            }
        }
        if (range.first > limit)
            return range;
    }

    // Up to and including the end mark, which sits after the last counted line.
    range.last = report.lineCount + 2;
    if (toPage == report.pageCount)
        return range;
    int page = fromPage - 1;
    for (int n = range.first + 1; n <= limit; ++n) {
        if (report.line(n).code == '@')
            ++page;
        if (page == toPage) {
            range.last = n - 1;
            break;
        }
    }
    return range;
}

} // namespace corv
