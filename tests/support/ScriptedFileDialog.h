// A file-dialog stand-in: records every dialog asked for and answers from a
// script. Like the real dialog it offers the last chosen name the next time.
#pragma once

#include "platform/FileDialogService.h"
#include "platform/Services.h"

#include <QList>
#include <QString>

namespace corv::test {

struct FileRequest {
    FileDialogKind kind;
    QString initialName; // the name the dialog offered
    bool busyCursor;     // an override cursor was showing when it opened
};

class ScriptedFileDialog : public FileDialogService {
public:
    // Installs itself as the file dialog of `into`; restores the previous one on destruction.
    explicit ScriptedFileDialog(Services &into);
    ~ScriptedFileDialog() override;
    ScriptedFileDialog(const ScriptedFileDialog &) = delete;
    ScriptedFileDialog &operator=(const ScriptedFileDialog &) = delete;

    // Answers in order: a path is chosen as typed (the extension test is the
    // real dialog's: anything but the kind's extension, in any case, differs); an empty
    // string cancels. When the script runs out, the dialog is cancelled.
    void script(QStringList paths) { answers_ = std::move(paths); }
    const QList<FileRequest> &requests() const { return requests_; }
    // Kinds asked for, in order, as "Save", "Open", "ImportCsv", "ExportCsv", "SavePdf".
    QStringList kinds() const;
    static QString kindName(FileDialogKind kind);

    FileChoice choose(QWidget *parent, FileDialogKind kind) override;
    QString initialName() const override { return lastName_; }
    void offerListFile(const QString &path) override { lastName_ = path; }

private:
    QStringList answers_;
    QList<FileRequest> requests_;
    QString lastName_;
    Services &into_;
    FileDialogService *previous_;
};

} // namespace corv::test
