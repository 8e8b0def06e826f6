// A picture stretched to fill its box, pixel by pixel: small 16-colour drawings
// stay crisp instead of being blurred by smooth scaling.
#pragma once

#include <QPixmap>
#include <QWidget>

namespace corv {

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(const QPixmap &picture, QWidget *parent = nullptr);

    const QPixmap &picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap picture_;
};

} // namespace corv
