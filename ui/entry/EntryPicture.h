// The small decorative picture of the entry dialog: a place setting, 38 x 33
// pixels in the 16 VGA colours.
#pragma once

#include <QImage>

namespace corv {

QImage entryPicture();

} // namespace corv
