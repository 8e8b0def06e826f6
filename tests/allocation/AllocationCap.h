// A cap on the size of any one allocation through operator new, for checking
// that reading outside input never asks for room its counts alone decide. While
// a cap lives, a larger request is reported on stderr and ends the program: an
// exception could not pass back through the C parser that asked for the room.
// Linked into one test program only: it replaces the global operator new there.
#pragma once

#include <cstddef>

namespace corv::test {

class AllocationCap {
public:
    explicit AllocationCap(size_t maxBytes);
    ~AllocationCap();
    AllocationCap(const AllocationCap &) = delete;
    AllocationCap &operator=(const AllocationCap &) = delete;
};

} // namespace corv::test
