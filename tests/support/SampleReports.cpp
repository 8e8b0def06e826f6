/*
 * Builds a report of the chosen kind with a fixed date, so its output does not depend on the day.
 */
#include "support/SampleReports.h"

#include "model/GuestList.h"
#include "reports/ReportBuilder.h"
#include "reports/SeatingReports.h"

namespace corv::test {

SampleReport buildSampleReport(const GuestList &list, ReportKind kind)
{
    ReportSelection selection;
    selection.kind = kind;
    if (isCardReport(kind)) {
        selection.firstTable = 89;
        selection.lastTable = 99;
    }
    SampleReport sample;
    buildReport(list.state(), selection, CalendarDate{2026, 12, 22}, sample.report);
    // Taken after the build, because title and date come from the finished report.
    sample.texts = ReportTexts{list.listHeading(), sample.report.title, sample.report.date};
    return sample;
}

} // namespace corv::test
