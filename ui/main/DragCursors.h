// The two 32 x 32 drag cursors: carrying an entry, and over a place it can be dropped.
#pragma once

#include <QPixmap>

namespace corv {

QPixmap dragCursorPixmap();
QPixmap dropCursorPixmap();

} // namespace corv
