#pragma once

#include "core/projectrecord.h"
#include "core/result.h"

#include <QJsonObject>

#include <functional>

class ProjectDatabase;
class Workshop;
struct ProjectRow;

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
/// It holds nothing of its own, so make one for each operation. It never touches currentProject
/// unless that is passed as the open world.
class WorldStore
{
public:
    /// The open world, if any, is known by its own folder, wherever the projects folder now is.
    WorldStore(ProjectDatabase& library, const QString& projectsFolder,
               ProjectRecord* openWorld = nullptr);

    /// Makes the row, and the folder with its subfolders. A folder that is there already is used
    /// as it is; ask the user first.
    Result<ProjectRecord> create(const QString& name, const QByteArray& document);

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
    /// name only when it is complete. A world whose folder is missing gives none.
    /// Files that the world uses from elsewhere, or that are missing, are named to confirmLeftOut
    /// first; when it says no, nothing is written and the result is a success.
    Status
    exportArchive(const QString& guid, const QString& archivePath,
                  const std::function<bool(const QStringList& leftOut)>& confirmLeftOut = {}) const;

    /// Checks the whole archive and then adds its world, under a free name if its own is taken.
    /// If the library has that very world, confirmReplace is asked first; when it says no, the
    /// result is a success without a world, and nothing has changed.
    /// Another editor may add the same world meanwhile, which the transaction that adds the row
    /// checks. Then what was put in place is taken back, and confirmReplace is asked.
    Result<std::optional<ProjectRecord>> importArchive(const QString& archivePath,
                                                       const std::function<bool()>& confirmReplace);

    /// Runs as an import puts its world in place: once before its folder moves, and once after,
    /// before its row is stored. Those are the moments at which another editor's import of the
    /// same world would do harm. For tests.
    std::function<void()> onImportStep;

private:
    /// Where the world keeps its files, wherever the projects folder is now; empty for none.
    Result<QString> folderOf(const QString& guid, const QString& name) const;
    Result<QString> findFreeName(const QString& wanted) const;
    /// Whether the folder is this world's alone, and so may be moved or removed with it.
    Result<bool> ownsFolder(const QString& folder, const QString& guid) const;
    Result<ProjectRecord> findImportTarget(const ProjectRow& row, bool replacing) const;
    /// Puts the unpacked world in place, as new or replacing the one of its guid. Nothing, and the
    /// unpacked folder as it was, when the library is found changed: see importArchive.
    Result<std::optional<ProjectRecord>> placeImport(ProjectRow row, const QString& unpacked,
                                                     const Workshop& workshop, bool replacing);

    ProjectDatabase& library;
    QString projectsFolder;
    ProjectRecord* openWorld;
};
