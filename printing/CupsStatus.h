// What CUPS said to the last request of this thread. Qt hands a finished job to
// CUPS without looking at the answer, so a refused job would otherwise pass for
// a printed one.
#pragma once

#include <QString>

namespace corv {

// The refusal text of CUPS's last request on this thread; empty when it succeeded,
// or when CUPS is not loaded in this process (nothing was sent to it).
QString lastCupsFailure();

} // namespace corv
