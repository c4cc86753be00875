#pragma once

#include "core/lockfile.h"
#include "core/result.h"

#include <QSqlDatabase>
#include <QVariantList>
#include <QVector>

#include <functional>

/// A world as the desktop lists it.
struct ProjectTileData
{
    QString name;
    /// PNG; empty until the first save.
    QByteArray thumbnail;
    QString guid;
};

/// What travels with a world from one library to another.
struct ProjectRow
{
    QString name;
    QByteArray scene;
    QByteArray thumbnail;
    QString lastWritten;
    QString lastAccessed;
    QString guid;
};

/// A change of a world's folder that is under way: the library notes it before the folder moves,
/// and forgets it in the transaction that stores the change, so that a note that outlives its
/// process names a change that must be undone. See FolderSwap.
struct FolderChange
{
    qint64 id = 0;
    /// The hidden folder whose lock tells whether the change is still running.
    QString workshop;
    /// The world's folder as the change leaves it.
    QString target;
    /// Where the new folder stood before it took the target's place, if it did.
    QString staged;
    /// Which folder that was, as entryIdentity gives it.
    QString stagedId;
    /// Where the old folder was put out of the way, if it was.
    QString aside;
};

/// Whether a LibraryHold is for reading a world's folder and row together, or for changing them.
enum class HoldKind { Reading, Changing };

/// The project library: one SQLite file with a row for every world, the folder that each world
/// keeps its files in, and the cached pictures of models. WorldStore keeps rows and folders in
/// step.
///
/// A statement that fails, or that finds no row to change, is logged, leaves the library as it was
/// and gives a Failure. A file that is damaged or locked is never replaced, and every operation
/// tries it afresh. For the GUI thread only.
class ProjectDatabase
{
public:
    ProjectDatabase();
    ~ProjectDatabase();
    Q_DISABLE_COPY_MOVE(ProjectDatabase)

    /// Opens the file, making it and its tables if need be. A failure needs no report here, as
    /// whatever the user then tries to do reports its own. Worlds that an earlier version stored
    /// without their folder are taken to lie in worldsFolder, under their names.
    void openDatabase(const QString& path, const QString& worldsFolder = {});
    void closeDb();

    /// Most recently saved first.
    Result<QVector<ProjectTileData>> fetchProjects();
    Result<bool> hasProject(const QString& guid);
    Result<QString> getProjectName(const QString& guid);
    /// Whether a world other than exceptGuid has that name.
    Result<bool> isNameUsed(const QString& name, const QString& exceptGuid = {});
    Result<QByteArray> getSceneBlobGlobal(const QString& guid);
    /// Where the world keeps its files; empty when nothing is recorded.
    Result<QString> getProjectFolder(const QString& guid);
    Status setProjectFolder(const QString& guid, const QString& folder);
    /// Whether a world other than exceptGuid keeps its files in that folder.
    Result<bool> isFolderUsed(const QString& folder, const QString& exceptGuid);

    /// Gives the new world's identifier.
    Result<QString> insertSceneGlobal(const QString& name, const QByteArray& scene);
    /// Saves a world: both values arrive, or neither.
    Status updateSceneGlobal(const QString& guid, const QByteArray& scene,
                             const QByteArray& thumbnail);
    Status renameProject(const QString& guid, const QString& newName);
    /// The row, and the record of its folder.
    Status deleteProject(const QString& guid);

    /// Notes a change of a folder before it begins, and gives the note's id.
    Result<qint64> beginFolderChange(const FolderChange& change);
    Status endFolderChange(qint64 id);
    Result<QVector<FolderChange>> pendingFolderChanges();

    /// Locks the library and runs the steps. What they write to it stays only if they succeed.
    /// Within the steps of another, it only runs its own.
    Status transact(const std::function<Status()>& steps);

    /// Keeps the library's other users, in this process or another, from changing a world's
    /// folder and row until release; for Changing, from reading them together too. Readers share
    /// the hold, and a change has it alone. Waits for other holders as `waiting` says. Holds nest,
    /// but a change can't be held within reading. The system lets go when the process ends,
    /// however it ends, so a killed editor holds nothing. See LibraryHold.
    Status hold(HoldKind kind, const HoldWaiting& waiting = {});
    void release();
    bool isHeld() const { return holdDepth > 0; }

    /// The row as it travels in an archive.
    Result<ProjectRow> fetchProjectRow(const QString& guid);
    /// Writes a new file that holds the table of worlds with that row alone.
    static Status writeProjectDb(const ProjectRow& row, const QString& copyPath);
    /// Writes a new file that holds the table of worlds with this one's row alone.
    Status exportProjectDb(const QString& guid, const QString& copyPath);
    /// The first row of such a copy, which may come from anywhere. The file isn't changed.
    static Result<ProjectRow> readProjectDb(const QString& copyPath);
    /// Adds a copy's row or, replacing the world of its guid, only that one's scene and thumbnail.
    /// Fails if the world is here when it should be new, or missing when it should be replaced.
    Status importProjectDb(const ProjectRow& row, bool replace);

    // Pictures of models, as PNG, by the model's file name. A failure counts as no picture.
    /// Replaces the picture of that name, if there is one.
    void insertThumbnailGlobal(const QString& worldGuid, const QString& name,
                               const QByteArray& thumbnail);
    bool hasCachedThumbnail(const QString& name);
    QByteArray fetchCachedThumbnail(const QString& name);

private:
    using Rows = QVector<QVariantList>;

    Status ensureReady();
    /// The file whose lock is the hold.
    QByteArray holdPath() const;
    Status createGlobalDb();
    Status createGlobalDbThumbs();
    Status recordEarlierFolders();

    Result<Rows> fetchEachProject(const QList<qint64>& rowids);
    Result<Rows> query(const QString& logPrefix, const QString& sql, const QVariantList& values);
    /// Those columns of the world's row.
    Result<QVariantList> queryProject(const QString& logPrefix, const QString& columns,
                                      const QString& guid);
    /// Runs a statement that must change a row.
    Status change(const QString& label, const QString& sql, const QVariantList& values);

    QSqlDatabase db;
    bool ready = false;
    bool inTransaction = false;
    /// Its lock is the hold; none is taken for a hold of a library that nobody can change.
    LockFile holdLock;
    int holdDepth = 0;
    HoldKind heldFor = HoldKind::Reading;
    QString earlierWorldsFolder;
};
