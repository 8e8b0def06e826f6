#include "ui/entry/EntryPicture.h"

#include <QPainter>

namespace corv {

namespace {
// The 16-colour palette's entries used here.
const QColor kMaroon(128, 0, 0);
const QColor kRed(255, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kSilver(192, 192, 192);
const QColor kGrey(128, 128, 128);
const QColor kBlack(0, 0, 0);
const QColor kYellow(255, 255, 0);
const QColor kOlive(128, 128, 0);
} // namespace

QImage entryPicture()
{
    QImage image(38, 33, QImage::Format_RGB32);
    image.fill(kMaroon);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);

    // A checked tablecloth.
    for (int y = 0; y < 33; y += 4) {
        for (int x = (y / 4) % 2 * 4; x < 38; x += 8)
            p.fillRect(x, y, 4, 4, kRed);
    }
    p.setPen(kBlack);
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, 37, 32);

    // The plate, its rim and a yellow napkin fold.
    p.setPen(kGrey);
    p.setBrush(kWhite);
    p.drawEllipse(QPoint(19, 17), 11, 11);
    p.setPen(kSilver);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPoint(19, 17), 7, 7);
    p.setPen(kOlive);
    p.setBrush(kYellow);
    p.drawPolygon(QPolygon({QPoint(15, 14), QPoint(23, 14), QPoint(19, 21)}));

    // Fork on the left: four tines over a handle.
    p.setPen(Qt::NoPen);
    p.setBrush(kSilver);
    for (int x = 3; x <= 6; ++x)
        p.fillRect(x, 5, 1, 5, (x % 2) ? kSilver : kWhite);
    p.fillRect(3, 10, 4, 2, kSilver);
    p.fillRect(4, 12, 2, 16, kSilver);
    p.fillRect(4, 12, 1, 16, kWhite);

    // Knife on the right.
    p.fillRect(32, 5, 3, 11, kWhite);
    p.fillRect(34, 5, 1, 11, kSilver);
    p.fillRect(32, 16, 3, 12, kGrey);
    p.fillRect(33, 16, 1, 12, kSilver);
    p.end();
    return image;
}

} // namespace corv
