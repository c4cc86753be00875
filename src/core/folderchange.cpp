/*
 * Moves a world's folder by renames, with a note in the library that makes them reversible. apply
 * stores the note, then moves the old target to the aside and the staged folder to the target;
 * commit drops the note along with the rows' changes. Where the note outlives that, the destructor
 * or recoverFolderChanges calls undo, which reads from the disk how far the change came.
 * addMissingFiles stands apart and fills a staged folder from an old one.
 */
#include "core/folderchange.h"

#include "core/files.h"
#include "core/workshop.h"

#include <QDir>

#include <filesystem>
#include <unistd.h>

namespace {

/// It may have stopped anywhere, and may run again.
bool undo(const FolderChange& change)
{
    // Only if the target is the staged folder itself, known by the identity that its rename kept,
    // does it move back; an old folder not yet moved stays.
    if (!change.stagedId.isEmpty() && entryIdentity(change.target) == change.stagedId) {
        QDir().mkpath(QFileInfo(change.staged).path());
        if (!moveEntry(change.target, change.staged))
            return false;
    }
    // An existing target means that the old folder never left or is back already, so a second run
    // changes nothing.
    if (!change.aside.isEmpty() && !entryExists(change.target) && entryExists(change.aside))
        return moveEntry(change.aside, change.target);
    return true;
}

bool isRealFolder(const QFileInfo& entry)
{
    return entry.isDir() && !entry.isSymLink();
}

bool linkOrCopy(const QFileInfo& entry, const QString& copy)
{
    if (::link(QFile::encodeName(entry.filePath()), QFile::encodeName(copy)) == 0)
        return true;
    std::error_code error;
    std::filesystem::copy(QFile::encodeName(entry.filePath()).toStdString(),
                          QFile::encodeName(copy).toStdString(),
                          std::filesystem::copy_options::copy_symlinks, error);
    return !error;
}

} // namespace

FolderSwap::FolderSwap(ProjectDatabase& library, FolderChange change)
    : library(library), change(std::move(change))
{}

FolderSwap::~FolderSwap()
{
    // If undo fails, the note stays, and recoverFolderChanges tries again later.
    if (noted && !committed && undo(change))
        static_cast<void>(library.endFolderChange(change.id));
}

Status FolderSwap::apply(const Failure& notMoved)
{
    // Taken before the note is written, as undo can recognize the moved folder only by it.
    if (!change.staged.isEmpty())
        change.stagedId = entryIdentity(change.staged);
    const Result<qint64> id = library.beginFolderChange(change);
    if (!id)
        return id.failure();
    change.id = *id;
    noted = true;

    if (!change.aside.isEmpty() && entryExists(change.target)
        && !moveEntry(change.target, change.aside))
        return notMoved;
    if (!change.staged.isEmpty() && !moveEntry(change.staged, change.target))
        return notMoved;
    return {};
}

Status FolderSwap::commit(const std::function<Status()>& rowChanges)
{
    // A failure of either step rolls back both, so committed stays false and the destructor undoes
    // the moves.
    const Status status = library.transact([&]() -> Status {
        if (const Status changed = rowChanges(); !changed)
            return changed;
        return library.endFolderChange(change.id);
    });
    committed = bool(status);
    return status;
}

Status recoverFolderChanges(ProjectDatabase& library)
{
    const Result<QVector<FolderChange>> pending = library.pendingFolderChanges();
    if (!pending)
        return pending.failure();
    for (const FolderChange& change : *pending) {
        if (Workshop::isInUse(change.workshop))
            continue;
        if (!undo(change)) {
            return Failure{QString("An earlier change of the folder \"%1\" was cut short and could "
                                   "not be undone. Check that its parent folder can be written.")
                               .arg(change.target)};
        }
        if (const Status ended = library.endFolderChange(change.id); !ended)
            return ended;
    }
    return {};
}

bool addMissingFiles(const QString& oldFolder, const QString& staged)
{
    const auto everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    for (const QFileInfo& entry : QDir(oldFolder).entryInfoList(everything)) {
        // Work in progress of another kind, which ends with the old folder.
        if (Workshop::isWorkshopName(entry.fileName()))
            continue;
        const QString copy = staged + '/' + entry.fileName();
        if (entryExists(copy)) {
            const bool bothFolders = isRealFolder(entry) && isRealFolder(QFileInfo(copy));
            // True when just one side is a folder: a folder over a file gives false != true.
            if (bothFolders != (isRealFolder(entry) || isRealFolder(QFileInfo(copy))))
                return false;
            if (bothFolders && !addMissingFiles(entry.filePath(), copy))
                return false;
        } else if (isRealFolder(entry)) {
            if (!QDir().mkdir(copy) || !addMissingFiles(entry.filePath(), copy))
                return false;
        } else if (!linkOrCopy(entry, copy)) {
            return false;
        }
    }
    return true;
}
