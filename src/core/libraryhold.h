#pragma once

#include "core/projectdatabase.h"

/// While it lives, no other user of the library changes a world's folder or row. Changes hold it
/// alone, one at a time across processes, each from before its checks until its row is stored, so
/// what the next one finds is the outcome of the one before, and it decides as it would alone.
/// Readers share it: they never wait for each other, only for a change that is running, and a
/// change waits only for the readers that are running. So hold for reading only as long as it
/// takes to take a world of one moment, and never change within reading.
///
/// Take it before any Workshop is set up, since a Workshop sweeps away the hidden folders of work
/// that is no longer running, and a killed change may have put a world's folder aside in one. A
/// killed editor holds nothing, as the system lets go with its process; the first hold after it
/// undoes whatever it left half done, and a hold for reading that finds such work waits to have
/// the library alone for as long as that takes. Holds of one library nest.
///
/// Ask the user nothing while it is held, or other editors would wait for the answer.
class LibraryHold
{
public:
    LibraryHold(ProjectDatabase& library, HoldKind kind, const HoldWaiting& waiting = {});
    ~LibraryHold();
    Q_DISABLE_COPY_MOVE(LibraryHold)

    /// Whether it is held, with the library whole again; otherwise why not.
    const Status& status() const { return state; }

private:
    ProjectDatabase& library;
    Status state;
    bool held = false;
};
