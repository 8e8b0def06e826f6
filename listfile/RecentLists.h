// The four lists opened or saved last, newest first, kept in the user's settings
// file. A damaged or foreign settings file gives an empty or shorter list, never
// a failure.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace corv {

class RecentLists : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxEntries = 4;

    // settingsFile empty: the program's settings file in the user's configuration folder.
    explicit RecentLists(const QString &settingsFile = QString(), QObject *parent = nullptr);

    QStringList paths() const { return paths_; }
    // Puts an absolute path first; the oldest falls off past four.
    void add(const QString &path);
    void remove(const QString &path);

    static QString defaultSettingsFile();

signals:
    void changed();

private:
    void store();

    QString settingsFile_;
    QStringList paths_;
};

} // namespace corv
