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
    // A short write is no error to QSaveFile (it would commit the cut file), so
    // write the rest until done or until the system says why it cannot.
    const qint64 size = qint64(bytes.size());
    qint64 written = 0;
    while (written < size) {
        const qint64 n = file.write(bytes.data() + written, size - written);
        if (n <= 0)
            break;
        written += n;
    }
    if (written < size) {
        error_ = file.error() != QFileDevice::NoError
                     ? file.errorString()
                     : QStringLiteral("Only %1 of %2 bytes could be written.").arg(written).arg(size);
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
