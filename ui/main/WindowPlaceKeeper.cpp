/*
 * Follows a window's position and size through an event filter and stores them, with the maximised
 * state, in an INI file. The filter records only while the window is in its normal state, and
 * save() falls back on that record when it is not. restore() reads the stored values, hands them
 * with the present screens to restoredPlace() and applies the box that comes back; showing the
 * window, maximised or not, is left to the caller.
 */
#include "ui/main/WindowPlaceKeeper.h"

#include "ui/main/WindowPlace.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

namespace corv {

namespace {

const QString kPosition = QStringLiteral("/position");
const QString kSize = QStringLiteral("/size");
const QString kMaximised = QStringLiteral("/maximized");

bool normalState(const QWidget *w)
{
    return !(w->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
}

} // namespace

// The window is also the parent, so the keeper is destroyed along with it. Its present place seeds
// the record, for a save that comes before any move.
WindowPlaceKeeper::WindowPlaceKeeper(QWidget *window, const QString &settingsFile, const QString &group)
    : QObject(window), window_(window), settingsFile_(settingsFile), group_(group), normalPos_(window->pos()),
      normalSize_(window->size())
{
    window_->installEventFilter(this);
}

bool WindowPlaceKeeper::eventFilter(QObject *watched, QEvent *event)
{
    // The place a maximised window goes back to is the one it had before.
    if (watched == window_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
        normalState(window_)) {
        normalPos_ = window_->pos();
        normalSize_ = window_->size();
    }
    return QObject::eventFilter(watched, event);
}

// False means either that nothing was restored or that the window was not maximised.
bool WindowPlaceKeeper::restore()
{
    const QSettings settings(settingsFile_, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return false;
    const QVariant pos = settings.value(group_ + kPosition);
    const QVariant size = settings.value(group_ + kSize);
    std::optional<SavedPlace> saved;
    // Only what this class writes is taken; anything else counts as nothing stored.
    if (pos.typeId() == QMetaType::QPoint && size.typeId() == QMetaType::QSize) {
        const QPoint p = pos.toPoint();
        const QSize s = size.toSize();
        // An INI file gives a bool back as text, so the text is compared; a missing value counts
        // as not maximised.
        saved = SavedPlace{{p.x(), p.y(), s.width(), s.height()},
                           settings.value(group_ + kMaximised).toString() == QLatin1String("true")};
    }
    std::vector<PlaceBox> screens;
    QList<QScreen *> all = QGuiApplication::screens();
    if (QScreen *primary = QGuiApplication::primaryScreen()) {
        // restoredPlace() falls back on the first screen when the stored box touches none.
        all.removeAll(primary);
        all.prepend(primary);
    }
    for (const QScreen *screen : std::as_const(all)) {
        const QRect r = screen->availableGeometry();
        screens.push_back({r.x(), r.y(), r.width(), r.height()});
    }
    // A window whose layout sets its smallest size knows it before it is shown only as a hint.
    const QSize smallest = window_->minimumSize().expandedTo(window_->minimumSizeHint());
    const std::optional<RestoredPlace> place = restoredPlace(saved, screens, smallest.width(), smallest.height());
    if (!place)
        return false;
    // On a single screen 1920 wide starting at 0, a window 800 wide stored at 1800 comes back at
    // 1120.
    window_->move(place->normal.left, place->normal.top);
    window_->resize(place->normal.width, place->normal.height);
    return place->maximised;
}

void WindowPlaceKeeper::save() const
{
    QSettings settings(settingsFile_, QSettings::IniFormat);
    const bool maximised = window_->windowState() & Qt::WindowMaximized;
    const bool normal = normalState(window_);
    settings.setValue(group_ + kPosition, normal ? window_->pos() : normalPos_);
    settings.setValue(group_ + kSize, normal ? window_->size() : normalSize_);
    settings.setValue(group_ + kMaximised, maximised);
    settings.sync();
}

} // namespace corv
