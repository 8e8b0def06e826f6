/*
 * Decodes one resource strictly as XPM; a failed read yields a null pixmap.
 */
#include "ui/about/XpmPicture.h"

#include <QImageReader>

namespace corv {

QPixmap xpmPicture(const QString &resource)
{
    QImageReader reader(resource, QByteArrayLiteral("xpm"));
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

} // namespace corv
