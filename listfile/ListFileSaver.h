// Saves a list file atomically: the bytes go to a temporary file in the same
// folder, which replaces the old file only once it is complete.
#pragma once

#include "model/ListState.h"

#include <QString>

namespace corv {

class ListFileSaver {
public:
    // False, with errorString() set, when the file could not be written; any
    // existing file of that name is then left as it was.
    bool save(const QString &path, const ListState &state);
    const QString &errorString() const { return error_; }

private:
    QString error_;
};

} // namespace corv
