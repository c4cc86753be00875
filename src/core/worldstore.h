#pragma once

#include "core/projectdatabase.h"
#include "core/projectrecord.h"
#include "core/result.h"

#include <QJsonObject>

#include <functional>
#include <optional>

class Workshop;

/// Whether a world may have this name, which is also its folder's.
Status checkWorldName(const QString& name);

/// A world that is ready to be opened.
struct StoredWorld
{
    ProjectRecord record;
    /// For SceneReader.
    QJsonObject document;
};

/// The user's worlds, each a row of the library and a folder of the same name. The library records
/// each world's folder, so a world is found where it was made, wherever the projects folder is
/// now; that decides only where new and imported worlds go. An operation changes the row and the
/// folder both or neither, even when the program is killed in the middle of it, and its Failure
/// says why in words for the user. It moves, replaces or removes no folder but the world's own.
///
/// Editors that share the library take turns, through a LibraryHold, at whatever changes a world's
/// folder and row; what reads them together (open, export) waits only for a change that is running,
/// and an export holds only while it takes the world of one moment. The user's answers are asked
/// for between turns, and all is looked at afresh once they are given.
///
/// It holds nothing of its own, so make one for each operation. It never touches currentProject
/// unless that is passed as the open world.
class WorldStore
{
public:
    /// The open world, if any, is known by its own folder, wherever the projects folder now is.
    WorldStore(ProjectDatabase& library, const QString& projectsFolder,
               ProjectRecord* openWorld = nullptr);

    /// Makes the row, and the folder with its subfolders. A folder that is there already is kept
    /// as it is if confirmKeep agrees; when it says no, the result is a success without a world,
    /// and nothing has changed.
    Result<std::optional<ProjectRecord>> create(const QString& name, const QByteArray& document,
                                                const std::function<bool()>& confirmKeep);

    /// The world's name and folder.
    Result<ProjectRecord> locate(const QString& guid) const;
    /// Reads and decodes the row. If that fails the world must not be opened, or the next save
    /// would replace it with an empty one.
    Result<StoredWorld> load(const QString& guid) const;

    /// Gives the world as it now is. A world that shares its folder with another gets a copy.
    /// For the open world, the record and the asset list follow; see relocateScene for the rest.
    Result<ProjectRecord> rename(const QString& guid, const QString& newName);

    /// Removes the row and, unless another world uses it, the folder.
    Status remove(const QString& guid);

    /// Writes the world as it was last saved into a zip archive. The archive appears under its
    /// name only when it is complete. A world whose folder is missing gives none. Other editors
    /// may change the world while it is written, and the archive still holds it as it was when
    /// the export began; where the disk has no second links, they wait until it is written.
    /// Files that the world uses from elsewhere, or that are missing, are named to confirmLeftOut
    /// first; when it says no, nothing is written and the result is a success.
    Status
    exportArchive(const QString& guid, const QString& archivePath,
                  const std::function<bool(const QStringList& leftOut)>& confirmLeftOut = {}) const;

    /// Checks the whole archive and then adds its world, under a free name if its own is taken.
    /// If the library has that very world, confirmReplace is asked first; when it says no, the
    /// result is a success without a world, and nothing has changed.
    Result<std::optional<ProjectRecord>> importArchive(const QString& archivePath,
                                                       const std::function<bool()>& confirmReplace);

    /// Where an operation stands that changes a world's folder and row.
    enum class Step {
        /// Another editor holds the library, and this one waits for it.
        Waiting,
        /// The checks are done, and no folder has moved yet.
        BeforeMove,
        /// The folders have moved, and the row is not yet stored.
        BeforeRow,
        /// An export has taken the world of one moment, and its archive is about to be written.
        Writing,
    };
    /// Runs at each step, so that tests can let another editor come in between.
    std::function<void(Step)> onStep;
    /// What to do while another editor keeps an operation from the library.
    HoldWaiting waitingForOthers;

private:
    /// Where the world keeps its files, wherever the projects folder is now; empty for none.
    Result<QString> folderOf(const QString& guid, const QString& name) const;
    Result<QString> findFreeName(const QString& wanted) const;
    /// Whether the folder is this world's alone, and so may be moved or removed with it.
    Result<bool> ownsFolder(const QString& folder, const QString& guid) const;
    Result<ProjectRecord> findImportTarget(const ProjectRow& row, bool replacing) const;

    // These run under the hold.
    Result<ProjectRecord> createHeld(const QString& name, const QByteArray& document,
                                     const QString& folder);
    /// Puts the unpacked world in place, as new or replacing the one of its guid. For a world
    /// that lies outside the projects folder, the work is done in `beside`, which the caller
    /// keeps until the hold is let go, as the old folder is removed with it.
    Result<ProjectRecord> placeImport(ProjectRow row, const QString& unpacked,
                                      const Workshop& workshop, bool replacing,
                                      std::optional<Workshop>& beside);

    void step(Step step) const;
    /// For LibraryHold.
    HoldWaiting waiting() const;

    ProjectDatabase& library;
    QString projectsFolder;
    ProjectRecord* openWorld;
};
