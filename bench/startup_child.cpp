// Started by bench_startup: the program (or a bare QMainWindow program, the
// baseline) up to its first painted main window. With --hold FILE it then holds
// the list of FILE, opened as from the command line (the program), or nothing
// (the bare window) and prints its peak memory in kB.
#include "app/Program.h"
#include "ui/main/WFORM.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Notes the first paint of anything in the main window.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !painted) {
            auto *w = qobject_cast<QWidget *>(watched);
            if (w && qobject_cast<QMainWindow *>(w->window())) {
                painted = true;
                if (!hold)
                    _exit(0); // the figure ends here; no tear-down
            }
        }
        return false;
    }
    bool hold = false;
    bool painted = false;
};

void runUntilIdle()
{
    QCoreApplication::sendPostedEvents();
    for (int i = 0; i < 200 && QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents); ++i) {
    }
}

void printPeakAndExit()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%ld\n", usage.ru_maxrss);
    std::fflush(stdout);
    _exit(0);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2)
        return 2;
    const bool bare = std::strcmp(argv[1], "bare") == 0;
    const char *hold = argc >= 4 && std::strcmp(argv[2], "--hold") == 0 ? argv[3] : nullptr;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvelantine"));
    FirstPaint first;
    first.hold = hold != nullptr;
    app.installEventFilter(&first);

    if (bare) {
        QMainWindow window;
        window.setCentralWidget(new QWidget);
        window.resize(635, 453); // the main window's own size
        window.show();
        while (!first.painted)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        runUntilIdle();
        printPeakAndExit();
    }

    corv::Program program;
    if (hold) {
        // The About box closes as soon as it is up, as a user pressing its OK would.
        auto *poll = new QTimer(&app);
        QObject::connect(poll, &QTimer::timeout, [] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                d->accept();
        });
        poll->start(1);
    }
    // The list opens as one named on the command line does: after the About box,
    // through File > Open's own reading of the file.
    if (!program.start(hold ? QString::fromLocal8Bit(hold) : QString()))
        return 1;
    QElapsedTimer waited;
    waited.start();
    while (program.list().guestCount() == 0) {
        if (waited.elapsed() > 20000)
            return 5; // the list never opened
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    runUntilIdle();
    printPeakAndExit();
}
