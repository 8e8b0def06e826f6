/*
 * Keeps a short list of absolute file paths in an INI file, read once on construction. Later
 * changes are made in memory and written at once through store(), which also tells listeners;
 * loading neither writes nor signals.
 */
#include "listfile/RecentLists.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace corv {

namespace {

const QString kKey = QStringLiteral("RecentLists/files");

} // namespace

RecentLists::RecentLists(const QString &settingsFile, QObject *parent)
    : QObject(parent), settingsFile_(settingsFile.isEmpty() ? defaultSettingsFile() : settingsFile)
{
    const QSettings settings(settingsFile_, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return;
    // Only what could have been written here is taken: absolute paths, no repeats.
    const QVariant stored = settings.value(kKey);
    // QSettings gives a one-entry list back from an INI file as a plain string, so both types are
    // accepted; any other type counts as no entries.
    const QStringList candidates = stored.typeId() == QMetaType::QString       ? QStringList{stored.toString()}
                                   : stored.typeId() == QMetaType::QStringList ? stored.toStringList()
                                                                               : QStringList();
    for (const QString &path : candidates) {
        if (paths_.size() == kMaxEntries)
            break;
        if (QDir::isAbsolutePath(path) && !path.contains(QChar(0)) && !paths_.contains(path))
            paths_.append(path);
    }
}

QString RecentLists::defaultSettingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/corvelantine/corvelantine.conf");
}

void RecentLists::add(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Already the newest: nothing is written and no signal goes out.
    if (!paths_.isEmpty() && paths_.front() == absolute)
        return;
    // Removing before prepending keeps a path from appearing twice: adding C to A, B, C gives C,
    // A, B.
    paths_.removeAll(absolute);
    paths_.prepend(absolute);
    while (paths_.size() > kMaxEntries)
        paths_.removeLast();
    store();
}

void RecentLists::remove(const QString &path)
{
    // Matched exactly as given; unlike in add, a relative path is not resolved.
    if (paths_.removeAll(path) == 0)
        return;
    store();
}

void RecentLists::store()
{
    QSettings settings(settingsFile_, QSettings::IniFormat);
    settings.setValue(kKey, paths_);
    settings.sync();
    emit changed();
}

} // namespace corv
