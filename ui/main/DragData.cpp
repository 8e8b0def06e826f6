/*
 * Carries a list's tag through a drag as UTF-8 MIME data; the drop side asks reactingTag, whose
 * empty result means the drag is refused.
 */
#include "ui/main/DragData.h"

#include "ui/main/ListDropHandler.h"

#include <QMimeData>

namespace corv {

QMimeData *makeListMime(const QString &tag)
{
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(kListMimeType), tag.toUtf8());
    return mime;
}

QString sourceTag(const QMimeData *mime)
{
    if (!mime || !mime->hasFormat(QString::fromLatin1(kListMimeType)))
        return {};
    return QString::fromUtf8(mime->data(QString::fromLatin1(kListMimeType)));
}

QString reactingTag(const ListDropHandler *handler, QWidget *target, const QMimeData *mime)
{
    // A foreign drag yields an empty tag, so the handler is not asked.
    const QString tag = sourceTag(mime);
    return handler && !tag.isEmpty() && handler->reactsTo(target, tag) ? tag : QString();
}

} // namespace corv
