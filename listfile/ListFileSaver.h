// Saves a list file atomically: the bytes go to a temporary file in the same
// folder, which replaces the old file only once every byte is written and synced.
// The rename means another hard link to the old file keeps the old bytes; that is
// the price of never leaving a half-written file. A symbolic link is followed
// only when no other user can have planted or changed it.
#pragma once

#include "model/ListState.h"

#include <QString>

#include <string>

namespace corv {

class ListFileSaver {
public:
    // False, with errorString() set, when the file could not be written or a link
    // on the way is refused; any existing file of that name is then left as it
    // was (unless only the final sync of its folder failed), and no temporary
    // file is left behind.
    bool save(const QString &path, const ListState &state);
    // The same for any file's bytes (an exported list, a PDF report). A file that
    // is new gets `newFileMode` (less the umask), one replaced keeps its own.
    // Either way the temporary files a save of the same path cut short left
    // beside it (killed, the machine stopped) are removed first.
    bool saveBytes(const QString &path, const std::string &bytes, unsigned newFileMode = 0666);
    const QString &errorString() const { return error_; }

private:
    bool fail(int error);

    QString error_;
};

} // namespace corv
