#include "ui/about/ProgramIcon.h"

#include <QPixmap>

namespace corv {

QIcon programIcon()
{
    static const QIcon icon(QPixmap(QStringLiteral(":/images/corvelantine.xpm")));
    return icon;
}

} // namespace corv
