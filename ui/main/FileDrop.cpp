#include "ui/main/FileDrop.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace corv {

FileDrop fileDropFrom(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return {};
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return {};
    const QFileInfo info(urls.front().toLocalFile());
    // A pipe or device would block the open or never end; a folder is not a list.
    if (!info.isFile())
        return {};
    const QString suffix = info.suffix().toLower();
    FileDrop drop;
    drop.path = info.absoluteFilePath();
    if (suffix == QLatin1String("lst"))
        drop.kind = FileDrop::Kind::ListFile;
    else if (suffix == QLatin1String("csv") || suffix == QLatin1String("txt"))
        drop.kind = FileDrop::Kind::ImportFile;
    else
        return {};
    return drop;
}

} // namespace corv
