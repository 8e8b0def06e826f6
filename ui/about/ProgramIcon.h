// The program's own 32 x 32 icon, for the main window and every dialog.
#pragma once

#include <QIcon>

namespace corv {

QIcon programIcon();

} // namespace corv
