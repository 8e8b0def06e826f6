// What a drag from outside carries for the main window: one list file to open,
// one CSV or text file to import, or nothing it takes.
#pragma once

#include <QString>

class QMimeData;

namespace corv {

struct FileDrop {
    enum class Kind { None, ListFile, ImportFile };
    Kind kind = Kind::None;
    QString path;
};

// Exactly one local regular file, known by its ending (.LST; .csv or .txt, any
// case); several files, a folder, a device or anything else is Kind::None.
FileDrop fileDropFrom(const QMimeData *data);

} // namespace corv
