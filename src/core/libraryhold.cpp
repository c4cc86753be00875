#include "core/libraryhold.h"

#include "core/folderchange.h"
#include "core/projectdatabase.h"

LibraryHold::LibraryHold(ProjectDatabase& library, const std::function<void()>& whileWaiting)
    : library(library)
{
    const bool outermost = !library.isHeld();
    state = library.hold(whileWaiting);
    held = bool(state);
    if (held && outermost)
        state = recoverFolderChanges(library);
}

LibraryHold::~LibraryHold()
{
    if (held)
        library.release();
}
