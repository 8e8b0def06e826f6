#include "ui/about/Help.h"

#include "platform/MessageService.h"
#include "platform/Services.h"
#include "ui/about/HelpViewer.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPointer>

namespace corv {

namespace {

QString &helpPath()
{
    static QString path;
    return path;
}

QPointer<HelpViewer> &viewer()
{
    static QPointer<HelpViewer> open;
    return open;
}

// Sees every key press of the application before the focused widget does, so F1
// works in every window, including one shown modally.
class HelpKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
            showHelp();
            return true;
        }
        return false;
    }
};

} // namespace

void registerHelpFile(const QString &path)
{
    // A folder that already ends in a separator (the root) gives a doubled one.
    helpPath() = path.isEmpty() ? QString() : QDir::cleanPath(path);
}

QString registeredHelpFile()
{
    return helpPath();
}

void installHelpKey(QApplication &app)
{
    static QPointer<HelpKeyFilter> installed;
    if (installed)
        return;
    installed = new HelpKeyFilter(&app);
    app.installEventFilter(installed);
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

HelpViewer *helpViewer()
{
    return viewer();
}

void showHelp()
{
    HelpViewer *shown = viewer();
    const bool created = !shown;
    if (created)
        shown = new HelpViewer;

    // Pressed again while reading, F1 only brings the page forward where it was.
    const bool alreadyShowing = !created && shown->isVisible() && shown->path() == helpPath();
    QString reason;
    if (!alreadyShowing && !shown->load(helpPath(), &reason)) {
        if (created)
            delete shown;
        const QString file = helpPath().isEmpty() ? QStringLiteral("corvelantine.hlp") : helpPath();
        services().messages->show(QApplication::activeWindow(),
                                  QStringLiteral("Help cannot be shown: the help file\n%1\ncannot be opened (%2).")
                                      .arg(QDir::toNativeSeparators(file), reason),
                                  QStringLiteral("Help"), MsgButtons::Ok, MsgIcon::None);
        return;
    }
    viewer() = shown;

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
