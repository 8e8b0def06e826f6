#pragma once

#include "platform/FileDialogService.h"

namespace corv {

// Qt's own widget file dialog, the same on every platform: for list files one
// "Data Files(*.LST)" filter and the default suffix LST (CSV and PDF files have
// their own), the folder must exist, the overwrite question when saving. It
// keeps the last chosen name of each kind of file and offers it the next time.
class MessageService;

class QtFileDialogService : public FileDialogService {
public:
    // `messages` says when the chosen folder does not exist.
    explicit QtFileDialogService(MessageService &messages) : messages_(messages) {}

    FileChoice choose(QWidget *parent, FileDialogKind kind) override;
    QString initialName() const override { return lastName_; }
    void offerListFile(const QString &path) override { lastName_ = path; }

private:
    MessageService &messages_;
    QString lastName_;
    QString lastCsv_;
    QString lastPdf_;
};

} // namespace corv
