/*
 * Stands in for the file dialog by handing out scripted paths in order, while recording what each
 * request looked like. It replaces the service's dialog for its lifetime and then puts the
 * previous one back, so nested instances must end in reverse order.
 */
#include "support/ScriptedFileDialog.h"

#include "platform/Services.h"

#include <QFileInfo>
#include <QGuiApplication>

namespace corv::test {

ScriptedFileDialog::ScriptedFileDialog(Services &into) : into_(into), previous_(into.files)
{
    into_.files = this;
}

ScriptedFileDialog::~ScriptedFileDialog()
{
    into_.files = previous_;
}

QString ScriptedFileDialog::kindName(FileDialogKind kind)
{
    switch (kind) {
    case FileDialogKind::Save:
        return QStringLiteral("Save");
    case FileDialogKind::Open:
        return QStringLiteral("Open");
    case FileDialogKind::ImportCsv:
        return QStringLiteral("ImportCsv");
    case FileDialogKind::ExportCsv:
        return QStringLiteral("ExportCsv");
    case FileDialogKind::SavePdf:
        break;
    }
    return QStringLiteral("SavePdf");
}

QStringList ScriptedFileDialog::kinds() const
{
    QStringList out;
    for (const auto &r : requests_)
        out << kindName(r.kind);
    return out;
}

FileChoice ScriptedFileDialog::choose(QWidget *, FileDialogKind kind)
{
    const bool listFile = isListFileKind(kind);
    // Recorded before the answer is taken, so cancelled requests count too and the name is the one
    // from an earlier choice.
    requests_.append({kind, listFile ? lastName_ : QString(), QGuiApplication::overrideCursor() != nullptr});
    FileChoice choice;
    // An exhausted script and an empty path both act as a cancelled dialog.
    const QString path = answers_.isEmpty() ? QString() : answers_.takeFirst();
    if (path.isEmpty())
        return choice;
    const QFileInfo info(path);
    choice.cancelled = false;
    choice.path = info.absoluteFilePath();
    choice.bareName = info.fileName();
    // Case is ignored, so a suffix of CSV equals csv.
    choice.extensionDiffers = info.suffix().compare(QString::fromLatin1(fileSuffix(kind)), Qt::CaseInsensitive) != 0;
    if (listFile)
        lastName_ = choice.path;
    return choice;
}

} // namespace corv::test
