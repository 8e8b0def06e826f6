// A report of the list holding every character, built as the report window builds
// it, for the tests that compare two ways of drawing or printing it.
#pragma once

#include "reports/ReportTypes.h"

namespace corv {
class GuestList;
}

namespace corv::test {

struct SampleReport {
    ReportState report;
    ReportTexts texts;
};

// The report of `kind` over `list` (the cards for tables 89-99), dated 22 December 2026.
SampleReport buildSampleReport(const GuestList &list, ReportKind kind);

} // namespace corv::test
