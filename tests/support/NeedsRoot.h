// Cases that need root (to act as another user, or to give files to one) skip
// on a desk where the suite runs unprivileged. CI runs as root and sets
// CORV_NO_SKIP, so there such a case that cannot run fails instead of passing
// unseen.
#pragma once

#include <QTest>
#include <QtGlobal>

#define CORV_SKIP_UNLESS(condition, why)                                                                               \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            if (qEnvironmentVariableIsSet("CORV_NO_SKIP"))                                                             \
                QFAIL("cannot run here, and CORV_NO_SKIP is set: " why);                                               \
            QSKIP(why);                                                                                                \
        }                                                                                                              \
    } while (false)
