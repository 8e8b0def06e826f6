// Keeps a window's place in the settings file: follows where it is while it is
// neither maximised nor minimised, writes that and the maximised state when
// asked, and puts the window back there at the next start.
#pragma once

#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>

class QWidget;

namespace corv {

class WindowPlaceKeeper : public QObject {
    Q_OBJECT
public:
    // group: the settings group the place is kept under.
    WindowPlaceKeeper(QWidget *window, const QString &settingsFile, const QString &group);

    // Moves and sizes the window (not yet shown) as it was stored, where that is
    // still sound; true when it should be shown maximised.
    bool restore();
    // Writes the place, size and maximised state the window has now.
    void save() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *window_;
    QString settingsFile_;
    QString group_;
    QPoint normalPos_;
    QSize normalSize_;
};

} // namespace corv
