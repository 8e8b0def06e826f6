#include "ui/main/RowFromPointer.h"

#include <cmath>

namespace corv {

int rowFromPointer(double y, int rowTwips, int count, int topIndex, int current)
{
    // Nearest integer, an exact half going to the even neighbour.
    int r = y < rowTwips ? 0 : int(std::nearbyint(y / rowTwips));
    if (r > count - 1)
        return count - 1;
    r = r + topIndex - 1;
    if (r < topIndex)
        r = topIndex;
    if (r > count - 1)
        r = count - 1; // a row that does not exist cannot be selected
    if (r < 0)
        r = current >= 0 ? current : 0;
    return r;
}

} // namespace corv
