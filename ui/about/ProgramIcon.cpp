/*
 * Builds the icon once, on the first call, and returns copies of it.
 */
#include "ui/about/ProgramIcon.h"

#include "ui/about/XpmPicture.h"

namespace corv {

QIcon programIcon()
{
    static const QIcon icon(xpmPicture(QStringLiteral(":/images/corvelantine.xpm")));
    return icon;
}

} // namespace corv
