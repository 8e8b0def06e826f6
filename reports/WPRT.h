// The report preview window: Format, Print and Exit along the top, the page
// count, and the built report shown 25 lines at a time on a white picture.
#pragma once

#include "model/GuestList.h"
#include "printing/PrintCommand.h"
#include "reports/PreviewSurface.h"
#include "reports/ReportSession.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollBar;

namespace corv {

struct Services;

class ReportPicture;

class WPRT : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShownLines = 25;

    WPRT(GuestList &list, ReportSession &session, Services &services, QWidget *parent = nullptr);

    // Asks for a report with the report dialog and builds and shows it; a Cancel
    // rebuilds the report shown, or closes a window that has none yet.
    void format();
    // The print command for the report shown; the preview is not redrawn.
    void print();
    // The report shown, whole or a page range, into a PDF file as the printer gets it.
    void savePdf();

    // How the page picture uses the room the window has.
    enum class Zoom { FitPage, FitWidth, Actual };
    Zoom zoom() const;
    void setZoom(Zoom zoom);
    // How much larger than at the first size the picture is shown.
    qreal pictureScale() const;
    // The window's size when it opens, which is also its smallest.
    static QSize firstSize();

    int firstShownLine() const { return firstShown_; }
    int lastShownLine() const { return lastShown_; }
    bool showsReport() const { return showsReport_; }
    PreviewSurface &surface() { return surface_; }

    // Tests send the printing to a file: called on every print request before it runs.
    void setPrintRequestHook(std::function<void(PrintRequest &)> hook) { printHook_ = std::move(hook); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildControls();
    void placeControls();
    void applyZoom();
    void scrolledTo(int position);
    void drawShownLines();
    PrintRequest printRequest();

    GuestList &list_;
    ReportSession &session_;
    int firstShown_ = 1;
    int lastShown_ = kShownLines;
    bool showsReport_ = false;
    std::function<void(PrintRequest &)> printHook_;

    QPushButton *pFormat_ = nullptr;
    QPushButton *pPrint_ = nullptr;
    QPushButton *pExit_ = nullptr;
    QPushButton *pPdf_ = nullptr;
    QComboBox *pZoom_ = nullptr;
    QFrame *shape1_ = nullptr;
    QLabel *label2_ = nullptr;
    QLabel *npg_ = nullptr;
    ReportPicture *pb_ = nullptr;
    QScrollBar *vscroll_ = nullptr;
    Services &services_;
    PreviewSurface surface_;
};

// The main window's Report command: opens the preview window on the session (or
// brings the one open, kept in `open`, to the front) and starts its Format at
// once. Not modal.
WPRT *openReportWindow(GuestList &list, ReportSession &session, QPointer<WPRT> &open, Services &services,
                       QWidget *mainWindow);

} // namespace corv
