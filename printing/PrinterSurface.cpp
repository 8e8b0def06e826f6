/*
 * Turns drawing in twips into QPainter calls in printer pixels, while keeping its own text
 * position, font state and sheet state. Callers run begin(), then draw and break pages, then
 * endJob(); a job left without a completed endJob() is aborted on destruction. Font setters only
 * record values, and the matching face is looked up at its next use. Problems are gathered in
 * failure_, which callers check after each stage, since the drawing calls return nothing.
 */
#include "printing/PrinterSurface.h"

#include "printing/CupsStatus.h"

#include <QPrinter>

#include <algorithm>

namespace corv {

PrinterSurface::PrinterSurface(QPrinter &printer) : printer_(printer), faces_(&printer, SurfaceFaces::Kept::Strings) {}

// Abort comes before end, because ending the painter normally would finish the job and send what
// was drawn so far. endJob leaves ended_ false when a failure is already set, so a failed job is
// aborted here as well.
PrinterSurface::~PrinterSurface()
{
    if (painter_.isActive() && !ended_) {
        printer_.abort();
        painter_.end();
    }
}

bool PrinterSurface::begin()
{
    if (!painter_.begin(&printer_)) {
        if (printer_.outputFormat() == QPrinter::PdfFormat)
            failure_ = QStringLiteral("The print file \"%1\" could not be written.").arg(printer_.outputFileName());
        else
            failure_ = QStringLiteral("The printer \"%1\" could not start the print job.").arg(printer_.printerName());
        return false;
    }
    // The font setters may have run before the painter was active, so the current face is put on
    // it now.
    applyFont();
    checkPrinter(QStringLiteral("The printer \"%1\" could not start the print job.").arg(printer_.printerName()));
    return failure_.isEmpty();
}

double PrinterSurface::toTwips(double pixels) const
{
    // A twip is 1/1440 inch: at 600 dots per inch, 300 pixels are 300 * 1440 / 600 = 720 twips.
    return pixels * 1440.0 / printer_.resolution();
}

double PrinterSurface::toPixels(double twips) const
{
    return twips * printer_.resolution() / 1440.0;
}

double PrinterSurface::innerWidth() const
{
    return toTwips(printer_.width());
}

SurfaceFaces::Face &PrinterSurface::face()
{
    // The setters clear face_, so changing name, size and weight in a row costs one lookup at the
    // next use.
    if (!face_)
        face_ = &faces_.face(fontName_, points_, bold_, underline_);
    return *face_;
}

void PrinterSurface::applyFont()
{
    SurfaceFaces::Face &f = face();
    if (painter_.isActive() && painterFace_ != &f) {
        painter_.setFont(f.font);
        painterFace_ = &f;
    }
}

void PrinterSurface::setFontName(const std::string &name)
{
    fontName_ = name;
    face_ = nullptr;
}

void PrinterSurface::setFontSize(double points)
{
    points_ = points;
    face_ = nullptr;
}

void PrinterSurface::setBold(bool on)
{
    bold_ = on;
    face_ = nullptr;
}

void PrinterSurface::setUnderline(bool on)
{
    underline_ = on;
    face_ = nullptr;
}

double PrinterSurface::lineAdvance()
{
    // A point is 20 twips, so a 12-point font advances at most 240: a face with a spacing of 270
    // is held to 240, one with 230 keeps 230.
    return std::min(toTwips(face().lineSpacing), face().points * 20.0);
}

void PrinterSurface::print(std::string_view text)
{
    SurfaceFaces::Face &f = face();
    const SurfaceFaces::Text &t = faces_.text(f, text);
    // Page breaks are fixed when the report is built. Should a page still not
    // fit on the sheet, the rest goes on the next sheet rather than off the edge.
    if (!t.shown.isEmpty() && inkOnPage_ && y_ + lineAdvance() > toTwips(printer_.height())) {
        // With a height of 14400, y_ at 14200 and an advance of 240, the line would end at 14440,
        // so it moves to y 0 of a new sheet and keeps its x_. The inkOnPage_ test keeps a line too
        // tall for any sheet from leaving blank ones behind.
        startSheet();
        if (!failure_.isEmpty())
            return;
    }
    if (painter_.isActive() && !t.shown.isEmpty()) {
        applyFont();
        // drawText expects the baseline, while y_ is the top of the line; the ascent, already in
        // pixels, makes up the difference.
        painter_.drawText(QPointF(toPixels(x_), toPixels(y_) + f.ascent), t.shown);
        inkOnJob_ = true;
        inkOnPage_ = true;
    }
    x_ += toTwips(t.advance);
}

void PrinterSurface::endLine()
{
    x_ = 0;
    // The font in force now sets the step, so on a line of mixed sizes the last size counts.
    y_ += lineAdvance();
}

double PrinterSurface::textWidth(std::string_view text)
{
    return toTwips(faces_.width(face(), text));
}

double PrinterSurface::pageHeight() const
{
    return toTwips(printer_.height());
}

void PrinterSurface::drawSegment(double x1, double y1, double x2, double y2)
{
    if (!painter_.isActive() || !failure_.isEmpty())
        return;
    // Text is painted with the same pen, so it is put back after the line. The text position does
    // not move.
    const QPen previous = painter_.pen();
    // A hairline of half a point, whatever the printer's resolution.
    painter_.setPen(QPen(Qt::black, toPixels(10)));
    painter_.drawLine(QPointF(toPixels(x1), toPixels(y1)), QPointF(toPixels(x2), toPixels(y2)));
    painter_.setPen(previous);
    inkOnJob_ = true;
    inkOnPage_ = true;
}

void PrinterSurface::drawRectangle(double x, double y, double w, double h, bool filled)
{
    drawShape(x, y, w, h, filled, false);
}

void PrinterSurface::drawEllipse(double x, double y, double w, double h, bool filled)
{
    drawShape(x, y, w, h, filled, true);
}

void PrinterSurface::drawShape(double x, double y, double w, double h, bool filled, bool ellipse)
{
    if (!painter_.isActive() || !failure_.isEmpty())
        return;
    const QPen previousPen = painter_.pen();
    const QBrush previousBrush = painter_.brush();
    painter_.setPen(QPen(Qt::black, toPixels(10)));
    // The outline is drawn in either case; without fill, the explicit empty brush leaves the
    // inside untouched.
    painter_.setBrush(filled ? QBrush(Qt::black) : QBrush(Qt::NoBrush));
    const QRectF box(toPixels(x), toPixels(y), toPixels(w), toPixels(h));
    if (ellipse)
        painter_.drawEllipse(box);
    else
        painter_.drawRect(box);
    painter_.setPen(previousPen);
    painter_.setBrush(previousBrush);
    inkOnJob_ = true;
    inkOnPage_ = true;
}

void PrinterSurface::newPage()
{
    if (!failure_.isEmpty())
        return;
    // A range from page 2 on begins with a page break; it should not cost a blank sheet.
    if (!inkOnJob_) {
        x_ = 0;
        y_ = 0;
        return;
    }
    // Once the job has ink, each break takes a new sheet, even when the current one is still
    // empty, so blank pages inside a report are kept.
    startSheet();
    x_ = 0;
}

// Leaves x_ alone, because print() continues a line on the new sheet at the same column; newPage()
// resets it itself.
void PrinterSurface::startSheet()
{
    if (!printer_.newPage()) {
        failure_ = QStringLiteral("The printer could not start a new page.");
        return;
    }
    y_ = 0;
    inkOnPage_ = false;
    checkPrinter(QStringLiteral("The printer could not start a new page."));
}

void PrinterSurface::endJob()
{
    if (!failure_.isEmpty() || ended_)
        return;
    // Set before the painter ends, so that the destructor does not abort a job that has already
    // been handed over.
    ended_ = true;
    // A PDF sends nothing to CUPS, so an error left on this thread by some earlier request must
    // not be taken for its result.
    const bool toCups = printer_.outputFormat() == QPrinter::NativeFormat;
    if (!painter_.end()) {
        failure_ = QStringLiteral("The print job could not be finished.");
        return;
    }
    checkPrinter(QStringLiteral("The print job could not be finished."));
    // Qt sends the finished job to CUPS and ignores the answer: a queue that
    // refuses jobs would look like a successful print.
    if (failure_.isEmpty() && toCups)
        failure_ = lastCupsFailure();
}

void PrinterSurface::checkPrinter(const QString &whatFailed)
{
    // An earlier failure is kept, since it is closer to the cause than a later one.
    if (failure_.isEmpty() && printer_.printerState() == QPrinter::Error)
        failure_ = whatFailed;
}

} // namespace corv
