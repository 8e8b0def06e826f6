#include "listfile/ListFileSaver.h"

#include "listfile/ListFileWriter.h"

#include <QSaveFile>

namespace corv {

bool ListFileSaver::save(const QString &path, const ListState &state)
{
    error_.clear();
    ListFileWriter writer;
    const std::string bytes = writer.toBytes(state);
    if (bytes.empty()) {
        error_ = QString::fromStdString(writer.errorString());
        return false;
    }

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error_ = file.errorString();
        return false;
    }
    const qint64 written = file.write(bytes.data(), qint64(bytes.size()));
    if (written != qint64(bytes.size())) {
        error_ = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        error_ = file.errorString();
        return false;
    }
    return true;
}

} // namespace corv
