#include "core/libraryhold.h"

#include "core/folderchange.h"
#include "core/workshop.h"

namespace {

/// Whether a killed editor left a change half done. One that is still running has the library
/// alone, so a reader finds none, unless the file system has no locks.
Result<bool> needsRecovery(ProjectDatabase& library)
{
    const Result<QVector<FolderChange>> pending = library.pendingFolderChanges();
    if (!pending)
        return pending.failure();
    return std::any_of(pending->cbegin(), pending->cend(), [](const FolderChange& change) {
        return !Workshop::isInUse(change.workshop);
    });
}

} // namespace

LibraryHold::LibraryHold(ProjectDatabase& library, HoldKind kind, const HoldWaiting& waiting)
    : library(library)
{
    const bool outermost = !library.isHeld();
    state = library.hold(kind, waiting);
    held = bool(state);
    if (!held || !outermost)
        return;

    if (kind == HoldKind::Reading) {
        const Result<bool> recover = needsRecovery(library);
        if (!recover || !*recover) {
            state = recover ? Status() : recover.failure();
            return;
        }
        // Only a change may undo it, and the reading that follows then holds alone too.
        library.release();
        state = library.hold(HoldKind::Changing, waiting);
        held = bool(state);
        if (!held)
            return;
    }
    state = recoverFolderChanges(library);
}

LibraryHold::~LibraryHold()
{
    if (held)
        library.release();
}
