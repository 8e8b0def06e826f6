// The preview's drawing area `pb`: shows the preview surface's picture on white.
#pragma once

#include <QWidget>

class QPixmap;

namespace corv {

class ReportPicture : public QWidget {
    Q_OBJECT
public:
    explicit ReportPicture(QWidget *parent = nullptr);
    void setPicture(const QPixmap *picture);
    // How much larger than its own size the picture is shown, from the top-left corner.
    void setScale(qreal scale);
    qreal scale() const { return scale_; }
    // Where the picture is shown.
    QRectF pictureRect() const;

signals:
    // The wheel turned over the picture: positive steps scroll towards the end.
    void wheelSteps(int steps);

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    const QPixmap *picture_ = nullptr;
    int wheelRemainder_ = 0;
    qreal scale_ = 1.0;
};

} // namespace corv
