/*
 * Scans the band column by column and merges neighbouring dark columns into runs.
 */
#include "support/InkColumns.h"

namespace corv::test {

QList<InkRun> inkRuns(const QImage &image, const QRect &band, int minGap)
{
    const QRect area = band.intersected(image.rect());
    QList<InkRun> runs;
    for (int x = area.left(); x <= area.right(); ++x) {
        bool ink = false;
        for (int y = area.top(); y <= area.bottom() && !ink; ++y)
            ink = qGray(image.pixel(x, y)) < 100;
        if (!ink)
            continue;
        // With minGap 3, ink at columns 10 and 13 is one run, while 10 and 14 make two.
        if (runs.isEmpty() || x - runs.last().right > minGap)
            runs.append({x, x});
        else
            runs.last().right = x;
    }
    return runs;
}

} // namespace corv::test
