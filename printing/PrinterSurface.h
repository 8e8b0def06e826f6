// The printer page as a drawing surface, over QPrinter and QPainter. Positions
// are twips from the top-left corner of the printable area.
#pragma once

#include "platform/DrawingSurface.h"
#include "printing/PrintJob.h"
#include "reports/SurfaceFaces.h"

#include <QFont>
#include <QPainter>
#include <QString>

class QPrinter;

namespace corv {

class PrinterSurface : public DrawingSurface, public PrintJob {
public:
    explicit PrinterSurface(QPrinter &printer);
    // A job that failed or was never ended is thrown away where the printer allows it.
    ~PrinterSurface() override;

    // Starts the job; false, with failure() set, when the printer will not start.
    bool begin();

    double innerWidth() const override;
    void setFontName(const std::string &name) override;
    void setFontSize(double points) override;
    void setBold(bool on) override;
    void setUnderline(bool on) override;
    double currentX() const override { return x_; }
    void setCurrentX(double twips) override { x_ = twips; }
    double currentY() const override { return y_; }
    void setCurrentY(double twips) override { y_ = twips; }
    void print(std::string_view text) override;
    void endLine() override;
    double textWidth(std::string_view text) override;
    double pageHeight() const override;
    void drawSegment(double x1, double y1, double x2, double y2) override;
    void drawRectangle(double x, double y, double w, double h, bool filled) override;
    void drawEllipse(double x, double y, double w, double h, bool filled) override;

    void newPage() override;
    void endJob() override;
    std::string failure() const override { return failure_.toStdString(); }

private:
    SurfaceFaces::Face &face();
    // Sets the face in force on the painter, if it is not already.
    void applyFont();
    // One line of the current font: its own line spacing, but never more than
    // its size (12-point Courier's classic 6 lines an inch), so that a report
    // page fits on a sheet whatever face fontconfig picks for "Courier".
    double lineAdvance();
    void startSheet();
    void drawShape(double x, double y, double w, double h, bool filled, bool ellipse);
    void checkPrinter(const QString &whatFailed);
    double toTwips(double pixels) const;
    double toPixels(double twips) const;

    QPrinter &printer_;
    QPainter painter_;
    SurfaceFaces faces_;
    std::string fontName_ = "Courier";
    double points_ = 12;
    bool bold_ = false;
    bool underline_ = false;
    SurfaceFaces::Face *face_ = nullptr;              // of the font state above, once asked for
    const SurfaceFaces::Face *painterFace_ = nullptr; // the face set on the painter
    double x_ = 0;
    double y_ = 0;
    bool ended_ = false;
    bool inkOnJob_ = false;  // something drawn since the job began
    bool inkOnPage_ = false; // something drawn on the current sheet
    QString failure_;
};

} // namespace corv
