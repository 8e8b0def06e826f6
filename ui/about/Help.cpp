#include "ui/about/Help.h"

#include "platform/MessageService.h"
#include "platform/Services.h"
#include "ui/about/HelpViewer.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>

namespace corv {

Help::~Help()
{
    delete viewer_;
}

// Sees every key press of the application before the focused widget does, so F1
// works in every window, including one shown modally.
bool Help::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
        show();
        return true;
    }
    return false;
}

HelpViewer *Help::viewer() const
{
    return viewer_;
}

void Help::setFile(const QString &path)
{
    // A folder that already ends in a separator (the root) gives a doubled one.
    path_ = path.isEmpty() ? QString() : QDir::cleanPath(path);
}

void Help::installKey(QApplication &app)
{
    if (installedOn_ == &app)
        return;
    installedOn_ = &app;
    app.installEventFilter(this);
}

void postHelpKey(QWidget *fallback)
{
    QWidget *target = QApplication::focusWidget();
    if (!target)
        target = fallback;
    if (!target)
        return;
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier));
}

void Help::show()
{
    HelpViewer *shown = viewer_;
    const bool created = !shown;
    if (created)
        shown = new HelpViewer;

    // Pressed again while reading, F1 only brings the page forward where it was.
    const bool alreadyShowing = !created && shown->isVisible() && shown->path() == path_;
    QString reason;
    if (!alreadyShowing && !shown->load(path_, &reason)) {
        if (created)
            delete shown;
        const QString file = path_.isEmpty() ? QStringLiteral("corvelantine.hlp") : path_;
        services_.messages->show(QApplication::activeWindow(),
                                 QStringLiteral("Help cannot be shown: the help file\n%1\ncannot be opened (%2).")
                                     .arg(QDir::toNativeSeparators(file), reason),
                                 QStringLiteral("Help"), MsgButtons::Ok, MsgIcon::None);
        return;
    }
    viewer_ = shown;

    // A window shown while a modal dialog is open would take no input. Then the
    // viewer is shown modally itself, on top of that dialog, and reverts to an
    // ordinary window the next time it opens with no dialog in the way.
    QWidget *modal = QApplication::activeModalWidget();
    const bool needModal = modal && modal != shown;
    const Qt::WindowModality wanted = needModal        ? Qt::ApplicationModal
                                      : modal == shown ? shown->windowModality()
                                                       : Qt::NonModal;
    if (shown->windowModality() != wanted) {
        shown->hide();
        shown->setWindowModality(wanted);
    }
    shown->show();
    shown->raise();
    shown->activateWindow();
}

} // namespace corv
