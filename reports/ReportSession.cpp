/*
 * Gives every caller the same session, created on the first call.
 */
#include "reports/ReportSession.h"

namespace corv {

ReportSession &reportSession()
{
    static ReportSession session;
    return session;
}

} // namespace corv
