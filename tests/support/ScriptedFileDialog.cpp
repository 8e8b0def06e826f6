#include "support/ScriptedFileDialog.h"

#include "platform/Services.h"

#include <QFileInfo>
#include <QGuiApplication>

namespace corv::test {

ScriptedFileDialog::ScriptedFileDialog() : previous_(services().files)
{
    services().files = this;
}

ScriptedFileDialog::~ScriptedFileDialog()
{
    services().files = previous_;
}

QStringList ScriptedFileDialog::kinds() const
{
    QStringList out;
    for (const auto &r : requests_)
        out << (r.kind == FileDialogKind::Save ? QStringLiteral("Save") : QStringLiteral("Open"));
    return out;
}

FileChoice ScriptedFileDialog::choose(QWidget *, FileDialogKind kind)
{
    requests_.append({kind, lastName_, QGuiApplication::overrideCursor() != nullptr});
    FileChoice choice;
    const QString path = answers_.isEmpty() ? QString() : answers_.takeFirst();
    if (path.isEmpty())
        return choice;
    const QFileInfo info(path);
    choice.cancelled = false;
    choice.path = info.absoluteFilePath();
    choice.bareName = info.fileName();
    choice.extensionDiffers = info.suffix().compare(QStringLiteral("LST"), Qt::CaseInsensitive) != 0;
    lastName_ = choice.path;
    return choice;
}

} // namespace corv::test
