// The printing dialog shown at every page break: closes itself after a pause,
// or lets the user cancel the rest of the run.
#pragma once

#include <QDialog>

class QTimer;

namespace corv {

struct PrintValues;

class WPRCNL : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPauseMs = 2000;

    // `pauseMs` is how long the dialog stays open; tests shorten it.
    explicit WPRCNL(PrintValues &values, QWidget *parent = nullptr, int pauseMs = kPauseMs);

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    PrintValues &values_;
    QTimer *timer_;
    int pauseMs_;
};

} // namespace corv
