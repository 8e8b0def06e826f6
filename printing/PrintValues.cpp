/*
 * Hands every caller the same set of values, created on the first call.
 */
#include "printing/PrintValues.h"

namespace corv {

PrintValues &printValues()
{
    static PrintValues values;
    return values;
}

} // namespace corv
