// Writes a whole list to a stream in the list-file layout. Shows nothing: a
// failure is returned with a reason the caller can show.
#pragma once

#include "model/ListState.h"

#include <iosfwd>
#include <string>

namespace corv {

class ListFileWriter {
public:
    // False, with errorString() set, when the stream fails or the list cannot be
    // stored in the format (more entries than its counts allow).
    bool write(std::ostream &out, const ListState &state);
    const std::string &errorString() const { return error_; }

    // The file's bytes; empty with errorString() set when the list cannot be stored.
    std::string toBytes(const ListState &state);
    // The same into `out`, whose room is used again: a string that held a list
    // before takes the next without a new allocation.
    bool toBytes(const ListState &state, std::string &out);

private:
    std::string error_;
};

} // namespace corv
