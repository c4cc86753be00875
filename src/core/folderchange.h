#pragma once

#include "core/projectdatabase.h"

/// Puts a world's folder in place, or out of the way, so that a kill at any moment leaves the world
/// as it was or as it is meant to be. The library notes the change before anything moves, and drops
/// the note in the same transaction that stores the rows' side of the change. A note that outlives
/// its process therefore names a change that never happened, and recoverFolderChanges undoes it.
///
/// The staged folder and the aside lie in a Workshop beside the target, which must outlive this.
class FolderSwap
{
public:
    /// The change's target is the world's folder as the change leaves it. With a staged folder,
    /// that one takes the target's place; with an aside, the old target is moved there first.
    FolderSwap(ProjectDatabase& library, FolderChange change);
    /// Undoes what apply did, unless commit succeeded.
    ~FolderSwap();
    Q_DISABLE_COPY_MOVE(FolderSwap)

    /// Notes the change, and moves the folders. A failure is the library's, or else notMoved.
    Status apply(const Failure& notMoved);
    /// Runs the rows' changes, and drops the note, in one transaction.
    Status commit(const std::function<Status()>& rowChanges);

private:
    ProjectDatabase& library;
    FolderChange change;
    bool noted = false;
    bool committed = false;
};

/// Undoes the changes that a killed editor left half done. A LibraryHold does it as it is taken,
/// before any folder is changed or any Workshop is set up, since a Workshop sweeps the folders that
/// such a change may have put aside. A change that is still running is left alone.
Status recoverFolderChanges(ProjectDatabase& library);

/// Gives the staged folder whatever the old one has and it lacks: as second links to the same files
/// where the disk allows it, else as copies. The staged folder's own files win, but never does a
/// file take a folder's place, or a folder a file's.
[[nodiscard]] bool addMissingFiles(const QString& oldFolder, const QString& staged);
