// Reads a PDF back with poppler (pdfinfo, pdftotext): its page count, a page's
// text as laid out, and a page's words with their boxes in points.
#pragma once

#include <QList>
#include <QRectF>
#include <QString>

namespace corv::test {

struct PdfWord {
    QString text;
    QRectF box;
};

// -1 when the file cannot be read.
int pdfPages(const QString &file);
QString pdfPageText(const QString &file, int page);
QList<PdfWord> pdfPageWords(const QString &file, int page);

} // namespace corv::test
