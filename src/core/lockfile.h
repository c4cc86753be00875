#pragma once

#include <QByteArray>

#include <functional>

/// What a lock does while another process keeps it.
struct HoldWaiting
{
    /// Runs once, when the lock first finds that it must wait.
    std::function<void()> begins;
    /// Runs again and again while it waits, every few milliseconds, and says whether to wait on.
    /// It may take its time, as to let the window paint. Without it, the lock gives up after a few
    /// seconds.
    std::function<bool()> keepWaiting;
    /// Runs once the wait is over, whether the lock was had or not.
    std::function<void()> ends;
};

/// A file whose lock lets processes take turns: readers share it, and a change has it alone. Only
/// the lock counts: the file outlives a killed process, but the system lets go of its lock with it.
class LockFile
{
public:
    LockFile() = default;
    ~LockFile() { release(); }
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    /// Makes the file where it can, so that it is there before anyone must take turns.
    static void make(const QByteArray& path);

    enum class Taking {
        /// Had, or the file system has no locks and leaves the processes to themselves.
        Locked,
        /// The file isn't there, and can't be made: nobody who could change what it guards has
        /// been here, as each of them makes it.
        NoFile,
        /// The file is there, but can't be opened.
        Unopenable,
        /// Another process kept it for as long as the waiting would wait.
        GaveUp,
    };
    struct Outcome
    {
        Taking taking;
        /// Why the file couldn't be made or opened.
        int error = 0;
    };

    /// Takes the lock of the file at that path, shared or alone, until release.
    Outcome take(const QByteArray& path, bool shared, const HoldWaiting& waiting);
    void release();

private:
    /// The open file, while its lock is held; -1 otherwise.
    int file = -1;
};
