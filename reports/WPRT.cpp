#include "reports/WPRT.h"

#include "model/Lines.h"
#include "platform/BusyCursor.h"
#include "platform/DateService.h"
#include "platform/Look.h"
#include "platform/Services.h"
#include "platform/Twips.h"
#include "printing/PrintCommand.h"
#include "printing/SavePdfCommand.h"
#include "reports/ReportBuilder.h"
#include "reports/ReportDrawing.h"
#include "reports/ReportPicture.h"
#include "reports/SeatingReports.h"
#include "reports/WPRSEL.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace corv {

namespace {

// Wide and tall enough inside to show the whole scroll bar (it reaches 9615,
// 6975): the window is 9650 x 7250 outside, less a thin border.
constexpr int kClientWidth = 9630;
constexpr int kClientHeight = 6990;
constexpr int kPictureWidth = 9375;
constexpr int kPictureHeight = 6495;

QPushButton *stripButton(QWidget *parent, const char *name, const QString &text, QRect place)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
    // Enter presses the focused button, as the main window's Report command expects.
    button->setAutoDefault(true);
    return button;
}

QLabel *stripLabel(QWidget *parent, const char *name, const QString &text, const QColor &colour, QRect place)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place);
    setBackground(label, colour);
    return label;
}

} // namespace

WPRT::WPRT(GuestList &list, ReportSession &session, Services &services, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint),
      list_(list), session_(session), services_(services),
      surface_(twipsRect(0, 0, kPictureWidth, kPictureHeight).size(), qApp->devicePixelRatio())
{
    setObjectName(QStringLiteral("WPRT"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("REPORT"));
    setFont(dialogFont());
    setBackground(this, Qt::white);

    buildControls();

    // Opening: top-left corner, at the size that is also its smallest; nothing
    // chosen yet; the preview is the device.
    move(0, 0);
    resize(firstSize());
    setMinimumSize(firstSize());
    session_.selection = ReportSelection{};
    session_.drawing.device = DrawingDevice::Preview;
    firstShown_ = 1;
    lastShown_ = kShownLines;
    surface_.clear();
    pb_->update();
}

void WPRT::buildControls()
{
    auto *shape1 = new QFrame(this);
    shape1_ = shape1;
    shape1->setObjectName(QStringLiteral("Shape1"));
    shape1->setGeometry(twipsRect(0, 0, 9615, 375));
    shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
    shape1->setLineWidth(1);
    setBackground(shape1, kLightGrey);
    QPalette border = shape1->palette();
    border.setColor(QPalette::WindowText, kDarkGrey);
    shape1->setPalette(border);

    pFormat_ = stripButton(this, "pFormat", QStringLiteral("&Format"), twipsRect(0, 0, 855, 375));
    pPrint_ = stripButton(this, "pPrint", QStringLiteral("&Print"), twipsRect(840, 0, 855, 375));
    pExit_ = stripButton(this, "pExit", QStringLiteral("&Exit"), twipsRect(1680, 0, 855, 375));
    // Beside the three: P is Print's, so the PDF takes D.
    pPdf_ = stripButton(this, "pPdf", QStringLiteral("Save as P&DF\u2026"), twipsRect(2520, 0, 1455, 375));
    // Beside them the zoom: the page fills the room, or its width does, or it is shown as it is.
    pZoom_ = new QComboBox(this);
    pZoom_->setObjectName(QStringLiteral("pZoom"));
    pZoom_->setAccessibleName(QStringLiteral("Zoom"));
    pZoom_->addItem(QStringLiteral("Fit Page"), int(Zoom::FitPage));
    pZoom_->addItem(QStringLiteral("Fit Width"), int(Zoom::FitWidth));
    pZoom_->addItem(QStringLiteral("100 %"), int(Zoom::Actual));
    pZoom_->setGeometry(twipsRect(4080, 30, 1455, 315));
    label2_ =
        stripLabel(this, "Label2", QStringLiteral("Number of Pages :"), kDarkGrey, twipsRect(5620, 60, 1695, 255));
    npg_ = stripLabel(this, "npg", QString(), kYellow, twipsRect(7320, 60, 495, 255));

    pb_ = new ReportPicture(this);
    pb_->setObjectName(QStringLiteral("pb"));
    pb_->setGeometry(twipsRect(0, 400, kPictureWidth, kPictureHeight));
    pb_->setPicture(&surface_.picture());

    vscroll_ = new QScrollBar(Qt::Vertical, this);
    vscroll_->setObjectName(QStringLiteral("VScroll1"));
    vscroll_->setGeometry(twipsRect(7560, 360, 255, 4335));
    vscroll_->setRange(1, 2000);
    vscroll_->setValue(1);
    vscroll_->setSingleStep(1);
    vscroll_->setPageStep(kShownLines);
    // The report moves once the thumb is let go, not while it is dragged.
    vscroll_->setTracking(false);
    // Nothing to scroll until a report is shown.
    vscroll_->hide();

    connect(pFormat_, &QPushButton::clicked, this, &WPRT::format);
    connect(pPrint_, &QPushButton::clicked, this, &WPRT::print);
    connect(pExit_, &QPushButton::clicked, this, &QWidget::close);
    connect(pPdf_, &QPushButton::clicked, this, &WPRT::savePdf);
    connect(vscroll_, &QScrollBar::valueChanged, this, &WPRT::scrolledTo);
    connect(pb_, &ReportPicture::wheelSteps, this, [this](int steps) {
        if (vscroll_->isVisible())
            vscroll_->setValue(vscroll_->value() + steps);
    });

    setTabOrder(pFormat_, pPrint_);
    setTabOrder(pPrint_, pExit_);
    setTabOrder(pExit_, pPdf_);
    setTabOrder(pPdf_, pZoom_);
    setTabOrder(pZoom_, vscroll_);
    connect(pZoom_, &QComboBox::currentIndexChanged, this, [this] { applyZoom(); });
    setTabOrder(vscroll_, pb_);
    pFormat_->setFocus();
}

void WPRT::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeControls();
    applyZoom();
}

QSize WPRT::firstSize()
{
    return twipsRect(0, 0, kClientWidth, kClientHeight).size();
}

WPRT::Zoom WPRT::zoom() const
{
    return Zoom(pZoom_->currentData().toInt());
}

void WPRT::setZoom(Zoom zoom)
{
    pZoom_->setCurrentIndex(pZoom_->findData(int(zoom)));
}

qreal WPRT::pictureScale() const
{
    return pb_->scale();
}

void WPRT::placeControls()
{
    // The room beyond the first size widens the strip and the picture, and
    // moves the scroll bar and the page count with the right edge.
    const int dx = std::max(0, width() - firstSize().width());
    const int dy = std::max(0, height() - firstSize().height());
    shape1_->setGeometry(twipsRect(0, 0, 9615, 375).adjusted(0, 0, dx, 0));
    pb_->setGeometry(twipsRect(0, 400, kPictureWidth, kPictureHeight).adjusted(0, 0, dx, dy));
    if (pixelsToTwips(height()) > 5000) {
        vscroll_->setGeometry(twipsRect(9360, 360, 255, 6615).translated(dx, 0).adjusted(0, 0, 0, dy));
        label2_->move(twipsRect(7320, 60, 0, 0).topLeft() + QPoint(dx, 0));
        npg_->move(twipsRect(9020, 60, 0, 0).topLeft() + QPoint(dx, 0));
    } else {
        vscroll_->setGeometry(twipsRect(7560, 360, 255, 4335));
        label2_->move(twipsRect(5620, 60, 0, 0).topLeft());
        npg_->move(twipsRect(7320, 60, 0, 0).topLeft());
    }
}

void WPRT::applyZoom()
{
    // The picture keeps its proportions; at the first size every choice shows it as it is.
    const QSizeF picture = twipsRect(0, 0, kPictureWidth, kPictureHeight).size();
    const QSizeF room = pb_->size();
    qreal scale = 1.0;
    switch (zoom()) {
    case Zoom::FitPage:
        scale = std::min(room.width() / picture.width(), room.height() / picture.height());
        break;
    case Zoom::FitWidth:
        scale = room.width() / picture.width();
        break;
    case Zoom::Actual:
        break;
    }
    scale = std::max(scale, 0.1);
    if (qFuzzyCompare(scale, pb_->scale()))
        return;
    // Drawn again at the size it is shown, so the text stays sharp.
    surface_.setDevicePixelRatio(qApp->devicePixelRatio() * scale);
    pb_->setScale(scale);
    if (showsReport_)
        drawShownLines();
}

void WPRT::format()
{
    ReportSelection &selection = session_.selection;
    const ReportKind previous = selection.kind;
    // The list and the plan do not change while the dialog is open.
    const PlanWishes wishes = session_.wishes ? session_.wishes() : PlanWishes{};
    {
        WPRSEL dialog(list_, selection, services_, this);
        dialog.setWishesToReport(!wishes.empty());
        dialog.exec();
    }
    if (selection.kind == ReportKind::Cancelled) {
        // Only a window that has built nothing yet closes. OK pressed at once on
        // the first dialog leaves the kind NotChosen but still shows a report,
        // and a later Cancel keeps that report rather than closing the window.
        if (!showsReport_) {
            close();
            return;
        }
        selection.kind = previous;
    }

    BusyCursor busy;
    ReportState &report = session_.report;
    const TableNames names = session_.tableNames ? session_.tableNames() : TableNames{};
    buildReport(list_.state(), selection, services_.date->today(), report, &names, &wishes);
    session_.texts = ReportTexts{list_.listHeading(), report.title, report.date};
    session_.drawing.device = DrawingDevice::Preview;
    computeLayout(surface_, session_.drawing, session_.texts);
    showsReport_ = true;

    // Two characters as in the report's own page numbers, but never cut.
    npg_->setText(QString::number(report.pageCount).rightJustified(2, QLatin1Char(' ')));

    {
        const QSignalBlocker quiet(vscroll_);
        // A card is far taller than a line: a few of them already fill the picture.
        if (report.lineCount < 21 && !isCardReport(selection.kind)) {
            vscroll_->hide();
        } else {
            vscroll_->setRange(1, report.lineCount);
            vscroll_->setValue(1);
            vscroll_->show();
        }
    }
    firstShown_ = 1;
    lastShown_ = kShownLines;
    drawShownLines();
}

PrintRequest WPRT::printRequest()
{
    PrintRequest request;
    request.preview = this;
    request.report = &session_.report;
    request.drawing = &session_.drawing;
    request.texts = session_.texts;
    request.previewSurface = &surface_;
    request.firstShownLine = &firstShown_;
    request.lastShownLine = &lastShown_;
    request.services = &services_;
    request.values = &session_.print;
    if (printHook_)
        printHook_(request);
    return request;
}

void WPRT::print()
{
    if (!showsReport_)
        return;
    PrintRequest request = printRequest();
    runPrintCommand(request);
}

void WPRT::savePdf()
{
    if (!showsReport_)
        return;
    PrintRequest request = printRequest();
    runSavePdfCommand(request);
}

void WPRT::scrolledTo(int position)
{
    firstShown_ = position;
    lastShown_ = position + kShownLines - 1;
    drawShownLines();
}

void WPRT::drawShownLines()
{
    surface_.clear();
    const ReportState &report = session_.report;
    const int last = std::min(lastShown_, int(report.lines.size()));
    for (int i = std::max(firstShown_, 1); i <= last; ++i) {
        const ReportLine &line = report.line(i);
        if (line.code == '*')
            break;
        drawLine(surface_, session_.drawing, line, session_.texts);
    }
    surface_.finish();
    pb_->update();
}

WPRT *openReportWindow(GuestList &list, ReportSession &session, QPointer<WPRT> &open, Services &services,
                       QWidget *mainWindow)
{
    if (open) {
        open->raise();
        open->activateWindow();
    } else {
        open = new WPRT(list, session, services, mainWindow);
        open->show();
    }
    // Format starts as soon as the window is up, as if Enter reached pFormat.
    WPRT *window = open;
    QTimer::singleShot(0, window, &WPRT::format);
    return window;
}

} // namespace corv
