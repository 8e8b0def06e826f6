// Reads one of the program's own XPM pictures from its resources.
#pragma once

#include <QPixmap>
#include <QString>

namespace corv {

// Read as XPM by Qt's own reader: guessing the format would load every image
// plugin (JPEG, GIF, ICO) at start-up only to hear that none of them reads XPM.
QPixmap xpmPicture(const QString &resource);

} // namespace corv
