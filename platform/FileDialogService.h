// The common open/save file dialog for list files. One object serves both
// directions and offers the last chosen name the next time.
#pragma once

#include <QString>

class QWidget;

namespace corv {

enum class FileDialogKind { Open, Save };

struct FileChoice {
    bool cancelled = true;
    QString path;                  // full path, default extension already appended
    QString bareName;              // file name without folder
    bool extensionDiffers = false; // the chosen extension is not the default one
};

class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    virtual FileChoice choose(QWidget *parent, FileDialogKind kind) = 0;
    // The name offered at the next opening (the last chosen one).
    virtual QString initialName() const = 0;
};

} // namespace corv
