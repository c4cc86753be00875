#pragma once

#include "core/result.h"

#include <QtGlobal>

#include <functional>

class ProjectDatabase;

/// While it lives, no other user of the library changes a world's folder or row: such changes run
/// one at a time, across processes, each held from before its checks until its row is stored. What
/// the next one finds is then the outcome of the one before, and it decides as it would alone.
///
/// Take it before any Workshop is set up, since a Workshop sweeps away the hidden folders of work
/// that is no longer running, and a killed change may have put a world's folder aside in one. A
/// killed editor holds nothing, as the system lets go with its process; the first hold after it
/// undoes whatever it left half done. Holds of one library nest.
///
/// Ask the user nothing while it is held, or other editors would wait for the answer.
class LibraryHold
{
public:
    /// Waits a few seconds for another holder, and runs whileWaiting once if it must.
    explicit LibraryHold(ProjectDatabase& library, const std::function<void()>& whileWaiting = {});
    ~LibraryHold();
    Q_DISABLE_COPY_MOVE(LibraryHold)

    /// Whether it is held, with the library whole again; otherwise why not.
    const Status& status() const { return state; }

private:
    ProjectDatabase& library;
    Status state;
    bool held = false;
};
