// A picture stretched to fill its box, pixel by pixel: small 16-colour drawings
// stay crisp instead of being blurred by smooth scaling.
#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

namespace corv {

class PictureBox : public QWidget {
    Q_OBJECT
public:
    // The picture is read from the resource when it is first needed.
    explicit PictureBox(const QString &resource, QWidget *parent = nullptr);

    const QPixmap &picture() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString resource_;
    mutable QPixmap picture_;
};

} // namespace corv
