// Acts on the next modal dialog of a given type once it is showing, from a timer,
// so a test can answer a dialog that its code under test opens with exec().
#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace corv::test {

// Class, name and title of a window, for a failure message.
inline QString describeWindow(const QWidget *w)
{
    return QStringLiteral("%1 \"%2\" titled \"%3\"")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), w->windowTitle());
}

// Any other modal window that opens first fails the running test at once, naming
// it, and is closed so the test goes on; so does no such dialog within timeoutMs.
// A modal window of another type already open when this is called (the one
// whose answer opens the next) is left to its own handler.
template <typename Dialog> void whenModal(std::function<void(Dialog *)> action, int timeoutMs = 10000)
{
    auto *timer = new QTimer;
    const QPointer<QWidget> alreadyOpen = QApplication::activeModalWidget();
    const QDeadlineTimer deadline(timeoutMs);
    const QString expected = QString::fromLatin1(Dialog::staticMetaObject.className());
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, action, alreadyOpen, deadline, expected] {
        auto finish = [timer] {
            timer->stop();
            timer->deleteLater();
        };
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal == alreadyOpen.data() && !qobject_cast<Dialog *>(modal))
            modal = nullptr;
        if (auto *d = qobject_cast<Dialog *>(modal)) {
            finish();
            action(d);
        } else if (modal) {
            finish();
            QTest::qFail(qPrintable("waiting for a " + expected + ", this opened instead: " + describeWindow(modal)),
                         __FILE__, __LINE__);
            if (auto *unexpected = qobject_cast<QDialog *>(modal))
                unexpected->reject();
            else
                modal->close();
        } else if (deadline.hasExpired()) {
            finish();
            QTest::qFail(qPrintable("no " + expected + " opened"), __FILE__, __LINE__);
        }
    });
    timer->start();
}

} // namespace corv::test
