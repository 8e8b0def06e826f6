// The common open/save file dialog for list files. One object serves both
// directions and offers the last chosen name the next time.
#pragma once

#include <QString>

class QWidget;

namespace corv {

// Open and Save are for list files; the others for files the list is read from
// or written to: a CSV file to import, a CSV file to export to, a PDF file.
enum class FileDialogKind { Open, Save, ImportCsv, ExportCsv, SavePdf };

// The extension the dialog of a kind appends and expects, without the dot.
inline const char *fileSuffix(FileDialogKind kind)
{
    switch (kind) {
    case FileDialogKind::ImportCsv:
    case FileDialogKind::ExportCsv:
        return "csv";
    case FileDialogKind::SavePdf:
        return "pdf";
    case FileDialogKind::Open:
    case FileDialogKind::Save:
        break;
    }
    return "LST";
}

inline bool isListFileKind(FileDialogKind kind)
{
    return kind == FileDialogKind::Open || kind == FileDialogKind::Save;
}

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
    // The name offered at the next opening of a list-file dialog (the last chosen one).
    virtual QString initialName() const = 0;
    // A list file opened without the dialog (command line, hand-over, recent
    // lists) is offered next, as if it had been chosen in it.
    virtual void offerListFile(const QString &path) = 0;
};

} // namespace corv
