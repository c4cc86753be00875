#include "core/workshop.h"

#include "core/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QString namePrefix = ".tarnwick-work-";

/// The descriptor that holds the lock; -1 when another has it, or the file system has no locks.
int lockFolder(const QString& path)
{
    const int folder = ::open(QFile::encodeName(path), O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0 || ::flock(folder, LOCK_EX | LOCK_NB) == 0)
        return folder;
    ::close(folder);
    return -1;
}

void removeAbandoned(const QDir& parent)
{
    for (const QString& name : parent.entryList({namePrefix + "??????"},
                                                QDir::Dirs | QDir::Hidden | QDir::CaseSensitive)) {
        if (const int lock = lockFolder(parent.filePath(name)); lock >= 0) {
            removeFolder(parent.filePath(name));
            ::close(lock);
        }
    }
}

/// Holds the parent folder while a workshop is made in it, so that no other editor's sweep comes
/// between the making of the folder and its lock, and takes it for abandoned.
class ParentLock
{
public:
    explicit ParentLock(const QString& parentFolder)
        : folder(::open(QFile::encodeName(parentFolder), O_DIRECTORY | O_CLOEXEC))
    {
        if (folder >= 0)
            ::flock(folder, LOCK_EX);
    }
    ~ParentLock()
    {
        if (folder >= 0)
            ::close(folder);
    }
    Q_DISABLE_COPY_MOVE(ParentLock)

private:
    int folder;
};

} // namespace

Workshop::Workshop(const QString& parentFolder)
{
    const ParentLock parent(parentFolder);
    folder.emplace(parentFolder + '/' + namePrefix + "XXXXXX");
    // Removed once, while it is locked. Removed again later, by its path, it could take the
    // workshop of another editor that has been given the same name meanwhile.
    folder->setAutoRemove(false);
    if (!folder->isValid())
        return;
    lock = lockFolder(folder->path());
    // Without its own lock it would take itself for abandoned.
    if (lock >= 0)
        removeAbandoned(parentFolder);
}

Workshop::~Workshop()
{
    if (folder->isValid())
        folder->remove();
    if (lock >= 0)
        ::close(lock);
}

bool Workshop::isInUse(const QString& path)
{
    if (!QFileInfo(path).isDir())
        return false;
    const int lock = lockFolder(path);
    if (lock < 0)
        return true;
    ::close(lock);
    return false;
}

void Workshop::sweep(const QString& parentFolder)
{
    if (!QFileInfo(parentFolder).isDir())
        return;
    const ParentLock parent(parentFolder);
    removeAbandoned(parentFolder);
}

bool Workshop::isWorkshopName(const QString& name)
{
    return name.startsWith(namePrefix);
}
