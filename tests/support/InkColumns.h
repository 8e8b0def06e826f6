// Where text really lands on screen: the runs of dark pixels along a band of a
// grabbed widget, so a test can compare columns by what is drawn.
#pragma once

#include <QImage>
#include <QList>
#include <QRect>

namespace corv::test {

struct InkRun {
    int left;
    int right; // last column with ink
};

// Every run of columns holding a dark pixel inside `band`, left to right; runs
// closer than `minGap` pixels count as one (the blanks inside a word).
QList<InkRun> inkRuns(const QImage &image, const QRect &band, int minGap);

} // namespace corv::test
