// The About box: title, credit line and two pictures. Opened from the menu it
// stays until Ok; at start-up a countdown closes it after 15 ticks of atimer.
#pragma once

#include <QDialog>

#include <cstdint>

class QLabel;
class QPushButton;
class QTimer;

namespace corv {

class PictureBox;

class WABOUT : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTickMilliseconds = 32000;
    static constexpr int16_t kCountdownStart = 15;

    explicit WABOUT(QWidget *parent = nullptr);

    // Only the start-up sequence calls this, before showing the box.
    void startCountdown();

    int countdown() const { return aboutCountdown_; }
    QTimer *timer() const { return atimer_; }

public slots:
    // One tick of atimer; public so the countdown can be driven without waiting.
    void tick();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int16_t aboutCountdown_ = kCountdownStart;
    QTimer *atimer_;
    QLabel *label1_;
    QLabel *label2_;
    QLabel *label3_;
    PictureBox *image1_;
    PictureBox *image2_;
    QPushButton *waOk_;
};

} // namespace corv
