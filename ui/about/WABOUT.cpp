/*
 * Lays out a fixed-size box of labels, two pictures and an Ok button from measurements in twips,
 * and can close itself after a countdown. The constructor leaves the timer stopped, so the box
 * waits for Ok unless startCountdown is called. From then on each timeout runs tick, which ends in
 * the same accept as the button, so the dialog result is the same either way.
 */
#include "ui/about/WABOUT.h"

#include "platform/Look.h"
#include "platform/Twips.h"
#include "ui/about/PictureBox.h"
#include "ui/about/ProgramIcon.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <qdrawutil.h>

namespace corv {

namespace {

// The parent owns the label and deletes it.
QLabel *makeLabel(const QString &name, const QString &text, const QRect &geometry, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    setBackground(label, kAboutPink);
    return label;
}

} // namespace

WABOUT::WABOUT(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("WABOUT"));
    // A bordered box with no title bar at all: no caption, control menu or buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
    setWindowTitle(QString());
    setWindowIcon(programIcon());
    setFont(dialogFont());
    setBackground(this, kAboutPink);
    setFixedSize(twipsRect(0, 0, 6930, 6975).size());
    move(twipsRect(795, 135, 0, 0).topLeft());

    // Created in this order so the frame lies behind the title and the title
    // behind the credit line.
    label1_ = makeLabel(QStringLiteral("Label1"), QString(), twipsRect(840, 240, 5175, 975), this);
    // This label has no text and serves as an outer frame, 120 twips outside Label2 on all four
    // sides.
    label1_->setFrameStyle(QFrame::Box | QFrame::Plain);
    label2_ =
        makeLabel(QStringLiteral("Label2"), QStringLiteral("CORVELANTINE v2.0"), twipsRect(960, 360, 4935, 735), this);
    label2_->setFrameStyle(QFrame::Box | QFrame::Plain);
    label2_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Lies inside the area of Label2, below its title, so it must be created later to stay
    // visible.
    label3_ = makeLabel(QStringLiteral("Label3"), QStringLiteral("by the Corvelantine developers"),
                        twipsRect(1200, 720, 3615, 255), this);

    image1_ = new PictureBox(QStringLiteral(":/images/placesetting.xpm"), this);
    image1_->setObjectName(QStringLiteral("Image1"));
    image1_->setAccessibleName(QStringLiteral("A place setting"));
    image1_->setGeometry(twipsRect(840, 1440, 2895, 1935));
    image2_ = new PictureBox(QStringLiteral(":/images/streamers.xpm"), this);
    image2_->setObjectName(QStringLiteral("Image2"));
    image2_->setAccessibleName(QStringLiteral("Party streamers and balloons"));
    image2_->setGeometry(twipsRect(5040, 1440, 975, 975));

    waOk_ = new QPushButton(QStringLiteral("&Ok"), this);
    waOk_->setObjectName(QStringLiteral("waOk"));
    waOk_->setGeometry(twipsRect(5040, 2640, 975, 735));
    setBackground(waOk_, kAboutPink);
    waOk_->setDefault(true);
    waOk_->setFocus();
    connect(waOk_, &QPushButton::clicked, this, &QDialog::accept);

    atimer_ = new QTimer(this);
    atimer_->setObjectName(QStringLiteral("atimer"));
    atimer_->setInterval(kTickMilliseconds);
    atimer_->stop();
    aboutCountdown_ = kCountdownStart;
    connect(atimer_, &QTimer::timeout, this, &WABOUT::tick);
}

void WABOUT::paintEvent(QPaintEvent *event)
{
    // The base class paints first, so the border ends up on top.
    QDialog::paintEvent(event);
    // Without a title bar the window manager draws no frame either: draw the
    // raised dialog border ourselves.
    QPainter painter(this);
    qDrawWinPanel(&painter, rect(), palette(), false);
}

// Doesn't reset the count: a second call only restarts the current interval.
void WABOUT::startCountdown()
{
    atimer_->start();
}

// The count goes from 15 to 0 on the fifteenth tick, which closes the box after 15 times 32
// seconds, or eight minutes.
void WABOUT::tick()
{
    --aboutCountdown_;
    if (aboutCountdown_ < 1) {
        // Stopped before accept, so a hidden dialog gets no further ticks.
        atimer_->stop();
        accept();
    }
}

} // namespace corv
