/*
 * A dialog that accepts itself when a single-shot timer runs out and rejects on Cancel. The answer
 * goes back through the shared PrintValues: showing the dialog sets cancelPrinting to 'n' and
 * reject sets it to 'y'. Only a reference is held, so the values must outlive the dialog.
 */
#include "printing/WPRCNL.h"

#include "platform/Look.h"
#include "platform/Twips.h"
#include "printing/PrintValues.h"

#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

namespace corv {

WPRCNL::WPRCNL(PrintValues &values, QWidget *parent, int pauseMs)
    : QDialog(parent), values_(values), timer_(new QTimer(this)), pauseMs_(pauseMs)
{
    makeFixedDialog(this);
    setObjectName(QStringLiteral("WPRCNL"));
    setWindowTitle(QStringLiteral("Printing"));
    setFont(dialogFont());
    setBackground(this, kLightGrey);
    const QRect frame = twipsRect(3510, 2670, 2415, 1575);
    move(frame.topLeft());
    setFixedSize(frame.size());

    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("pCancel"));
    cancel->setGeometry(twipsRect(480, 600, 1455, 495));
    connect(cancel, &QPushButton::clicked, this, &WPRCNL::reject);

    timer_->setObjectName(QStringLiteral("Timer1"));
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &WPRCNL::accept);
}

void WPRCNL::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance on restoring a minimised
    // window; they must not restart the pause.
    if (event->spontaneous())
        return;
    values_.cancelPrinting = 'n';
    // The preview shows the hourglass; this dialog keeps the arrow so Cancel
    // looks clickable.
    setCursor(Qt::ArrowCursor);
    timer_->start(pauseMs_);
}

void WPRCNL::reject()
{
    // Cancel, Escape and closing the window all stop the run.
    timer_->stop();
    // Set before the base class ends the dialog, so the answer is there when it closes.
    values_.cancelPrinting = 'y';
    QDialog::reject();
}

} // namespace corv
