// Print Plan... and Save Plan as PDF...: the table plan on one landscape page,
// scaled to fit, on the default printer or into a PDF file drawn exactly as the
// printer gets it. Failures are reported in a message; a failed or cancelled PDF
// save leaves no file behind and replaces an existing one only by a whole one.
#pragma once

#include <QString>

class QWidget;

namespace corv {

class TablePlan;
struct Services;

class PlanPrintCommands {
public:
    PlanPrintCommands(const TablePlan &plan, Services &services) : plan_(plan), services_(services) {}

    void printPlan(QWidget *parent);
    void savePlanAsPdf(QWidget *parent);

    // The drawing into a PDF file at `path` as it is written (no dialog, no
    // message, not atomic); the failure, empty when all went well.
    QString writePdf(const QString &path) const;

private:
    // To the default printer when `pdfPath` is empty.
    QString draw(const QString &pdfPath) const;
    QString documentName() const;

    const TablePlan &plan_;
    Services &services_;
};

} // namespace corv
