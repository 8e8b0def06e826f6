// Reads a whole list file from a stream, a byte buffer or a source of blocks into a ListState.
// Shows nothing: a refused file leaves a reason in errorString().
//
// Refused (invalid format): a wrong or missing signature; a file too short for
// its header and table index; a negative count of guests, reserve names or
// meals; a length other than the one its counts announce (shorter or longer);
// more than 100 reserve names or more than 10 meals.
//
// Accepted and repaired: the lines are the primary data. When the stored
// counters, meal counts or table index disagree with them, or the lines are not
// in sorted order, all derived data are rebuilt from the lines (see
// rebuildDerived), so a loaded list always keeps the model's invariants.
#pragma once

#include "model/ListState.h"

#include <iosfwd>
#include <string>
#include <string_view>

namespace corv {

class ListFileReader {
public:
    // True when the bytes begin with the list-file signature.
    static bool hasSignature(std::string_view bytes);

    // Where the bytes come from, a block at a time: a file is read without
    // holding all of it beside the lines made from it.
    class Source {
    public:
        virtual ~Source() = default;
        // Up to n bytes into out; 0 at the end. Sets failed() on a read error.
        virtual size_t take(char *out, size_t n) = 0;
        virtual bool failed() const { return false; }
    };

    bool read(std::string_view bytes);
    bool read(std::istream &in);
    bool read(Source &source);

    // After a successful read: the list as the model takes it (GuestList::replaceAll).
    const ListState &state() const { return state_; }
    ListState takeState() { return std::move(state_); }
    // True when the file's derived data disagreed with its lines and were rebuilt.
    bool repaired() const { return repaired_; }
    const std::string &errorString() const { return error_; }

private:
    bool fail(std::string reason);

    ListState state_;
    bool repaired_ = false;
    std::string error_;
};

} // namespace corv
