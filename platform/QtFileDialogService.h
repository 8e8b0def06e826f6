#pragma once

#include "platform/FileDialogService.h"

namespace corv {

// Qt's own widget file dialog, the same on every platform: one "Data Files(*.LST)"
// filter, the default suffix LST, the folder must exist, the overwrite question
// when saving. It keeps the last chosen name and offers it the next time.
class QtFileDialogService : public FileDialogService {
public:
    FileChoice choose(QWidget *parent, FileDialogKind kind) override;
    QString initialName() const override { return lastName_; }

private:
    QString lastName_;
};

} // namespace corv
