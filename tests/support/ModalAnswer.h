// Acts on the next modal dialog of a given type once it is showing, from a timer,
// so a test can answer a dialog that its code under test opens with exec().
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace corv::test {

template <typename Dialog> void whenModal(std::function<void(Dialog *)> action, int timeoutMs = 10000)
{
    auto *timer = new QTimer;
    auto waited = std::make_shared<int>(0);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, action, waited, timeoutMs] {
        *waited += 20;
        if (auto *d = qobject_cast<Dialog *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            action(d);
        } else if (*waited > timeoutMs) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

} // namespace corv::test
