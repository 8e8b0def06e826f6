// The guest list's invariants recomputed from the lines in the plainest way, for
// tests of the model and of the list file: a failed check fails the running test.
#pragma once

#include "model/ListState.h"

namespace corv::test {

void checkInvariants(const ListState &s);

} // namespace corv::test
