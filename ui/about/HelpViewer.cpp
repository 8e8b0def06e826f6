/*
 * Shows one HTML help page in its own window. Each check in load comes before the first change to
 * the window, so a failed load keeps the old page and path.
 */
#include "ui/about/HelpViewer.h"

#include "platform/RegularFile.h"
#include "ui/about/ProgramIcon.h"

#include <QFile>
#include <QFileInfo>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace corv {

HelpViewer::HelpViewer(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(QStringLiteral("Corvelantine Help"));
    setWindowIcon(programIcon());
    // Closing destroys the window; the QPointer in Help then turns null, so the next F1 builds a
    // new viewer.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(680, 620);

    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("helpText"));
    browser_->setOpenExternalLinks(false);
    browser_->setOpenLinks(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);

    auto *closeKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(closeKey, &QShortcut::activated, this, &QWidget::close);
}

bool HelpViewer::load(const QString &path, QString *error)
{
    if (path.isEmpty()) {
        *error = QStringLiteral("no help file has been set");
        return false;
    }
    if (QFileInfo(path).isDir()) {
        *error = QStringLiteral("it is a folder");
        return false;
    }
    RegularFile opened;
    if (!opened.open(path)) {
        *error = opened.errorString();
        return false;
    }
    QFile &file = opened.file();
    const QByteArray content = file.readAll();
    // A failed readAll just returns short or empty data, so only the error state tells it from an
    // empty file.
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return false;
    }
    // Set only after a full read: Help::show compares it with its own path to skip reloading a
    // visible page.
    path_ = path;
    // Relative links and pictures, if the file ever has any, resolve beside it.
    browser_->setSearchPaths({QFileInfo(path).absolutePath()});
    browser_->setHtml(QString::fromUtf8(content));
    return true;
}

} // namespace corv
