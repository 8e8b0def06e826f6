/*
 * Offers two page boxes preset to the whole report and passes the chosen range back through the
 * shared PrintValues. The values change only on the way out: confirm writes both ends after its
 * checks succeed, and reject writes a last page of 0. A range that fails the checks brings up a
 * message and leaves the dialog open.
 */
#include "printing/WPRPG.h"

#include "model/Lines.h"
#include "platform/Cp1252.h"
#include "platform/Look.h"
#include "platform/MessageService.h"
#include "platform/Services.h"
#include "platform/Twips.h"
#include "printing/PrintValues.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <qdrawutil.h>

#include <algorithm>

namespace corv {

namespace {

// The box belongs to its parent widget, which deletes it. The length limit follows the page count:
// 8 pages still allow 2 characters, 104 pages allow 3.
QLineEdit *pageBox(QWidget *parent, const char *name, const QRect &geometry, int pageCount)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(geometry);
    // Two digits, unless the report has more pages than two digits can name.
    box->setMaxLength(std::max(2, int(QString::number(pageCount).size())));
    setBackground(box, kCyan);
    return box;
}

} // namespace

WPRPG::WPRPG(int pageCount, PrintValues &values, Services &services, QWidget *parent)
    : QDialog(parent), pageCount_(pageCount), values_(values), services_(services)
{
    // A fixed border and no title bar at all: the dialog has no title text.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
    setObjectName(QStringLiteral("WPRPG"));
    setFont(dialogFont());
    setBackground(this, kLightGrey);
    const QRect frame = twipsRect(2955, 3150, 3330, 1500);
    move(frame.topLeft());
    setFixedSize(frame.size());

    auto *label1 = new QLabel(QStringLiteral("Print from Page"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setGeometry(twipsRect(120, 240, 1335, 255));

    fpg_ = pageBox(this, "fpg", twipsRect(1560, 240, 495, 285), pageCount);
    fpg_->setText(QStringLiteral("1"));

    auto *label2 = new QLabel(QStringLiteral("To"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setGeometry(twipsRect(2280, 240, 375, 255));

    tpg_ = pageBox(this, "tpg", twipsRect(2640, 240, 495, 285), pageCount);
    tpg_->setText(QString::number(pageCount));

    auto *ok = new QPushButton(QStringLiteral("&Ok"), this);
    ok->setObjectName(QStringLiteral("cOk"));
    ok->setGeometry(twipsRect(1920, 840, 1215, 495));
    ok->setDefault(true);

    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cCancel"));
    cancel->setGeometry(twipsRect(120, 840, 1215, 495));
    // Without auto default, Cancel does not become the default button when it gets the focus, so
    // Enter still presses Ok there.
    cancel->setAutoDefault(false);

    setTabOrder(fpg_, tpg_);
    setTabOrder(tpg_, ok);
    setTabOrder(ok, cancel);
    fpg_->setFocus();

    connect(ok, &QPushButton::clicked, this, &WPRPG::confirm);
    connect(cancel, &QPushButton::clicked, this, &WPRPG::reject);
}

void WPRPG::confirm()
{
    const long from = leadingNumber(toCp1252(fpg_->text()));
    const long to = leadingNumber(toCp1252(tpg_->text()));
    // Together the tests demand 1 <= from <= to <= pageCount. For 10 pages, 0 to 4 fails the first
    // test, 5 to 4 the second and 3 to 12 the third. The last page needs no lower test of its own,
    // since it may not be below the first.
    if (from < 1 || to < from || to > pageCount_) {
        services_.messages->show(this, QStringLiteral("Invalid Page Number Range"), QStringLiteral("ERROR"),
                                 MsgButtons::Ok, MsgIcon::None);
        return;
    }
    // Stored only after the tests, so a refused entry leaves the earlier values as they were.
    values_.printFromPage = int16_t(from);
    values_.printToPage = int16_t(to);
    accept();
}

void WPRPG::paintEvent(QPaintEvent *event)
{
    // The base class paints first; the border would otherwise be painted over.
    QDialog::paintEvent(event);
    // Without a title bar the window manager draws no frame either; draw the
    // dialog's raised border ourselves.
    QPainter painter(this);
    qDrawWinPanel(&painter, rect(), palette(), false);
}

void WPRPG::reject()
{
    // Cancel, Escape and closing the window all mean "print nothing".
    values_.printToPage = 0;
    // A range accepted by confirm has a last page of at least 1, so 0 cannot be mistaken for one.
    // The first page is left as it was.
    QDialog::reject();
}

} // namespace corv
