// The lock a running copy of the program holds on its recovery copy (`<id>.lock`
// beside `<id>.recovery`), so that another copy started meanwhile neither offers
// nor removes a copy that is still being kept.
#pragma once

#include <QString>

namespace corv {

class RecoveryLock {
public:
    RecoveryLock() = default;
    ~RecoveryLock() { release(); }
    RecoveryLock(RecoveryLock &&other) noexcept;
    RecoveryLock &operator=(RecoveryLock &&other) noexcept;
    RecoveryLock(const RecoveryLock &) = delete;
    RecoveryLock &operator=(const RecoveryLock &) = delete;

    // Takes the lock without waiting, making the file when it is missing. False
    // when another process holds it or the file cannot be used (a link, not a
    // regular file, another user's).
    bool tryLock(const QString &path);
    bool held() const { return fd_ >= 0; }
    const QString &path() const { return path_; }
    // Removes the lock file, then lets go.
    void removeAndRelease();
    void release();

private:
    int fd_ = -1;
    QString path_;
};

} // namespace corv
