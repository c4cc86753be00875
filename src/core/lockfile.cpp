#include "core/lockfile.h"

#include "core/logger.h"

#include <QElapsedTimer>
#include <QString>

#include <chrono>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

/// For a lock that is told nothing else: longer than most changes of a world's folder take, but
/// short enough to sit out.
constexpr std::chrono::milliseconds patience(5000);
constexpr std::chrono::milliseconds poll(5);

int openOrMake(const QByteArray& path)
{
    return ::open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
}

} // namespace

void LockFile::make(const QByteArray& path)
{
    if (const int made = openOrMake(path); made >= 0)
        ::close(made);
}

LockFile::Outcome LockFile::take(const QByteArray& path, bool shared, const HoldWaiting& waiting)
{
    release();
    int opened = openOrMake(path);
    const int notMade = errno;
    // A shared lock needs no writing, so a file that this user can't write still serves.
    if (opened < 0)
        opened = ::open(path, O_RDONLY | O_CLOEXEC);
    if (opened < 0)
        return errno == ENOENT ? Outcome{Taking::NoFile, notMade}
                               : Outcome{Taking::Unopenable, errno};

    QElapsedTimer waited;
    waited.start();
    bool isWaiting = false;
    const auto endWait = [&] {
        if (isWaiting && waiting.ends)
            waiting.ends();
    };
    while (::flock(opened, (shared ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
        // A file system without locks leaves the processes to themselves.
        if (errno != EWOULDBLOCK && errno != EINTR) {
            ovra::logInfo("The lock can't be taken: " + qt_error_string(errno));
            break;
        }
        if (!std::exchange(isWaiting, true) && waiting.begins)
            waiting.begins();
        const bool waitOn =
            waiting.keepWaiting ? waiting.keepWaiting() : !waited.hasExpired(patience.count());
        if (!waitOn) {
            ::close(opened);
            endWait();
            return {Taking::GaveUp};
        }
        std::this_thread::sleep_for(poll);
    }
    endWait();
    file = opened;
    return {Taking::Locked};
}

void LockFile::release()
{
    if (file >= 0)
        ::close(std::exchange(file, -1));
}
