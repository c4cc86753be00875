/*
 * Keeps the worlds, their folders, notes of folder changes and models' pictures in one SQLite
 * library, and single worlds in one-row copies. After the setup in ensureReady, statements on the
 * library run through query, which calls ensureReady each time, so a failed opening is tried
 * again. change adds the check that a row was really touched, and transact joins several steps.
 * hold and release are a layer of their own: a counted file lock between processes, which the
 * queries don't check, so taking it first is up to the caller.
 */
#include "core/projectdatabase.h"

#include "constants.h"
#include "core/files.h"
#include "core/logger.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <QUuid>

#include <cerrno>

namespace {

using Rows = QVector<QVariantList>;

const QString& projects = Constants::PROJECTS_TABLE;
const QString& thumbnails = Constants::THUMBNAILS_TABLE;

// Also used for the one-row copies, so both have the same columns. IF NOT EXISTS leaves an
// existing table as it is: a column added here would not reach libraries already made. The scene
// lies before the guid, which is why reading a guid from a row has to go through the scene.
const QString createProjects =
    "CREATE TABLE IF NOT EXISTS " + projects
    + " (    name              VARCHAR(64),    thumbnail         BLOB,"
      "    last_accessed     DATETIME,    last_written      DATETIME,"
      "    date_created      DATETIME DEFAULT CURRENT_TIMESTAMP,    scene             BLOB,"
      "    version           REAL,    description       TEXT,    url               TEXT,"
      "    guid              VARCHAR(32) PRIMARY KEY)";

const QString createThumbnails =
    "CREATE TABLE IF NOT EXISTS " + thumbnails
    + " (    name              VARCHAR(128),    world_guid        VARCHAR(32),"
      "    thumbnail         BLOB,    last_written      DATETIME,"
      "    hash              VARCHAR(16),    guid              VARCHAR(32) PRIMARY KEY)";

const QString folders = "world_folders";
const QString changes = "folder_changes";

// Kept apart from the worlds' rows, where a damaged scene would make them unreadable too.
const QString createFolders =
    "CREATE TABLE IF NOT EXISTS " + folders + " (guid TEXT PRIMARY KEY, folder TEXT NOT NULL)";
const QString createChanges = "CREATE TABLE IF NOT EXISTS " + changes
                              + " (workshop TEXT, target TEXT, staged TEXT, staged_id TEXT,"
                                " aside TEXT)";

/// In the order of ProjectRow's members.
const QString rowColumns = "name, scene, thumbnail, last_written, last_accessed, guid";
const QString insertRow =
    "INSERT INTO " + projects + " (" + rowColumns + ") VALUES (?, ?, ?, ?, ?, ?)";

const Failure noSuchWorld{"The world is not in the project library."};

QString newGuid()
{
    // With its dashes a guid has 36 characters; SQLite doesn't enforce the 32 of the column's
    // type.
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString failedToExecute(const QString& label)
{
    return label + " + Query failed to execute: ";
}

/// SQLite's code for a file that it may read but not write. It also comes when the folder can't
/// take the journal that a write needs. Extended codes keep it in their lowest byte.
constexpr int sqliteReadOnly = 8;

Failure cantBeWritten(const QSqlDatabase& db)
{
    return {QString("The project library \"%1\" can't be written. Check that the file and its "
                    "folder may be written to.")
                .arg(QDir::toNativeSeparators(db.databaseName()))};
}

Failure cantBeUsed(const QString& reason)
{
    return {QString("The project library could not be used: %1.").arg(reason)};
}

Failure report(const QSqlDatabase& db, const QString& logPrefix, const QSqlError& error)
{
    ovra::logInfo(logPrefix + error.text());
    // For example, 1544, for a folder that can't take the journal, is 6 * 256 + 8, and the mask
    // leaves 8. An error without a code gives 0 and gets the general message.
    if ((error.nativeErrorCode().toInt() & 0xff) == sqliteReadOnly)
        return cantBeWritten(db);
    return cantBeUsed(error.databaseText());
}

/// Runs the statement to its end, so that it holds no lock afterwards.
Result<Rows> executeAndCheck(const QSqlDatabase& db, const QString& logPrefix, const QString& sql,
                             const QVariantList& values = {})
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        return report(db, logPrefix, query.lastError());
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        return report(db, logPrefix, query.lastError());

    Rows rows;
    const int columnCount = query.record().count();
    while (query.next()) {
        rows.append(QVariantList());
        for (int column = 0; column < columnCount; ++column)
            rows.last().append(query.value(column));
    }
    // next() returns false at the end and on an error alike. Without this check, a damaged page
    // halfway would pass for a shorter, complete result.
    if (query.lastError().isValid())
        return report(db, logPrefix, query.lastError());
    return rows;
}

Status statusOf(const Result<Rows>& rows)
{
    return rows ? Status() : rows.failure();
}

Result<bool> anyOf(const Result<Rows>& rows)
{
    return rows ? Result<bool>(!rows->isEmpty()) : rows.failure();
}

void removeConnection(QSqlDatabase& db)
{
    // Copied first, as clearing db loses it. The handle must be let go before removeDatabase,
    // which expects that nothing uses the connection any more.
    const QString name = db.connectionName();
    db.close();
    db = {};
    QSqlDatabase::removeDatabase(name);
}

/// A connection to a one-row copy, for as long as it lives.
struct CopyConnection
{
    // A failed opening isn't reported here: readProjectDb asks isOpen, and writeProjectDb sees its
    // first statement fail. The connection names are fixed, and Qt replaces a connection when its
    // name is added again, so two copies of one name must not live at once.
    CopyConnection(const QString& connectionName, const QString& file, const QString& options)
        : db(QSqlDatabase::addDatabase(Constants::DB_DRIVER, connectionName))
    {
        db.setDatabaseName(file);
        db.setConnectOptions(options);
        db.open();
    }
    ~CopyConnection() { removeConnection(db); }

    QSqlDatabase db;
};

/// A view or a computed column would run whatever the file's author wrote into it.
bool holdsPlainTable(const QSqlDatabase& db, const QString& logPrefix)
{
    // The rootpage is 0 or NULL for a view or a virtual table, so neither passes as a table with
    // stored rows.
    const Result<Rows> table = executeAndCheck(
        db, logPrefix, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND rootpage AND name = ?",
        {projects});
    if (!table || table->isEmpty())
        return false;

    const Result<Rows> columns =
        executeAndCheck(db, logPrefix, "PRAGMA table_xinfo(" + projects + ")");
    // The last column of table_xinfo is its hidden flag: 0 for an ordinary column, 2 or 3 for a
    // computed one.
    const auto isComputed = [](const QVariantList& column) { return column.last().toBool(); };
    return columns && std::none_of(columns->cbegin(), columns->cend(), isComputed);
}

} // namespace

ProjectDatabase::ProjectDatabase()
{
    if (!QSqlDatabase::isDriverAvailable(Constants::DB_DRIVER))
        ovra::logInfo("DB driver not present!");
    // A second library in the process must not take the first one's connection.
    db = QSqlDatabase::addDatabase(
        Constants::DB_DRIVER,
        QSqlDatabase::contains() ? newGuid() : QString(QSqlDatabase::defaultConnection));
}

ProjectDatabase::~ProjectDatabase()
{
    closeDb();
}

void ProjectDatabase::openDatabase(const QString& path, const QString& worldsFolder)
{
    // Closed and marked as not ready, so that the setup runs anew for the new file. A failure
    // isn't returned here: the next call that needs the library runs ensureReady again and reports
    // it.
    db.close();
    ready = false;
    earlierWorldsFolder = worldsFolder;
    db.setDatabaseName(path);
    // The editor stands still while it waits for another program's lock.
    db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=1000");
    static_cast<void>(ensureReady());
}

void ProjectDatabase::closeDb()
{
    ready = false;
    if (!db.connectionName().isEmpty())
        removeConnection(db);
}

Status ProjectDatabase::ensureReady()
{
    if (ready)
        return {};
    // Without a file's name SQLite would keep the worlds in a database that ends with the run.
    if (db.databaseName().isEmpty() || !(db.isOpen() || db.open())) {
        ovra::logInfo("Couldn't open a DB connection. " + db.lastError().text());
        return Failure{"The project library could not be opened."};
    }

    // The setup uses executeAndCheck directly, since query would call ensureReady again while
    // ready is still false, without end.
    Status status = createGlobalDb();
    if (status)
        status = createGlobalDbThumbs();
    for (const QString& table : {createFolders, createChanges}) {
        if (status)
            status = statusOf(executeAndCheck(db, failedToExecute("createFolderTables"), table));
    }
    if (status)
        status = recordEarlierFolders();
    ready = bool(status);
    if (!ready) {
        db.close();
        return status;
    }
    // Made now, so that it is there before anything is changed. A library that can't be written
    // may lack it; reading then needs no lock, and a change says why it can't be made.
    LockFile::make(holdPath());
    return status;
}

QByteArray ProjectDatabase::holdPath() const
{
    // A file of its own, as SQLite's locks on the library's file are its own affair. Only the lock
    // counts: the file outlives a killed editor, but the lock goes with it.
    return QFile::encodeName(db.databaseName() + "-lock");
}

Status ProjectDatabase::createGlobalDb()
{
    return statusOf(executeAndCheck(db, failedToExecute("createGlobalDb"), createProjects));
}

Status ProjectDatabase::createGlobalDbThumbs()
{
    return statusOf(executeAndCheck(db, failedToExecute("createGlobalDbThumbs"), createThumbnails));
}

Status ProjectDatabase::recordEarlierFolders()
{
    if (earlierWorldsFolder.isEmpty())
        return {};
    // Each world's guid comes from the index, as the row has it after the scene.
    const QString logPrefix = failedToExecute("recordEarlierFolders");
    const Result<Rows> unrecorded = executeAndCheck(
        db, logPrefix,
        "SELECT guid FROM " + projects + " WHERE guid NOT IN (SELECT guid FROM " + folders + ")");
    if (!unrecorded || unrecorded->isEmpty())
        return statusOf(unrecorded);

    const QString folder = QDir(earlierWorldsFolder).absolutePath();
    // A world named Castle, with /data/worlds as the earlier folder, is recorded at
    // /data/worlds/Castle. Worlds that have a folder row are not in the list, so what
    // setProjectFolder stored is not overwritten.
    for (const QVariantList& world : *unrecorded) {
        const QString guid = world[0].toString();
        const Result<Rows> name = executeAndCheck(
            db, logPrefix, "SELECT name FROM " + projects + " WHERE guid = ?", {guid});
        // A name that can't be read, as from a damaged row, becomes empty and is skipped below;
        // one bad world must not keep the whole library from opening.
        const QString worldName = name && !name->isEmpty() ? name->first()[0].toString() : "";
        // A name that can't be a folder's leaves the world without one, as it always was.
        if (!isPlainFileName(worldName))
            continue;
        const Result<Rows> recorded = executeAndCheck(
            db, logPrefix, "INSERT INTO " + folders + " (guid, folder) VALUES (?, ?)",
            {guid, folder + '/' + worldName});
        if (!recorded)
            return recorded.failure();
    }
    return {};
}

Result<Rows> ProjectDatabase::query(const QString& logPrefix, const QString& sql,
                                    const QVariantList& values)
{
    if (const Status status = ensureReady(); !status)
        return status.failure();
    return executeAndCheck(db, logPrefix, sql, values);
}

Result<QVariantList> ProjectDatabase::queryProject(const QString& logPrefix, const QString& columns,
                                                   const QString& guid)
{
    const Result<Rows> rows =
        query(logPrefix, "SELECT " + columns + " FROM " + projects + " WHERE guid = ?", {guid});
    if (!rows)
        return rows.failure();
    if (rows->isEmpty())
        return noSuchWorld;
    return rows->first();
}

Status ProjectDatabase::change(const QString& label, const QString& sql, const QVariantList& values)
{
    if (const Result<Rows> rows = query(failedToExecute(label), sql, values); !rows)
        return rows.failure();

    // changes() counts the rows of this connection's last INSERT, UPDATE or DELETE, so no other
    // such statement may run in between. An UPDATE that stores the same values still counts its
    // row; 0 means that the WHERE matched nothing, which SQLite itself doesn't see as an error.
    // Where that is fine, the callers use query instead.
    const Result<Rows> changes = query(failedToExecute(label), "SELECT changes()", {});
    if (changes && changes->value(0).value(0).toInt() > 0)
        return {};
    ovra::logInfo(failedToExecute(label) + "no such row");
    return noSuchWorld;
}

Status ProjectDatabase::transact(const std::function<Status()>& steps)
{
    // Exclusive from the start, so that nobody can block the commit once files have been moved.
    // Within another, the other one decides.
    if (inTransaction)
        return steps();
    const QString logPrefix = failedToExecute("transact");
    if (const Result<Rows> begun = query(logPrefix, "BEGIN EXCLUSIVE", {}); !begun)
        return begun.failure();

    inTransaction = true;
    // A nested transact sees the flag and just runs its steps, so its failure rolls back nothing
    // by itself: the outer steps must return it.
    Status status = steps();
    inTransaction = false;
    // A COMMIT that fails turns the status into a failure as well, and the rollback below then
    // ends the transaction, so that the next BEGIN isn't refused.
    if (status)
        status = statusOf(query(logPrefix, "COMMIT", {}));
    if (!status)
        db.rollback();
    return status;
}

Status ProjectDatabase::hold(HoldKind kind, const HoldWaiting& waiting)
{
    // Nested holds only count: after two holds the depth is 2, and the lock goes with the second
    // release. Reading within a change is allowed and leaves heldFor at Changing, so a further
    // change inside it passes too.
    if (holdDepth > 0) {
        // Turning a shared lock into an exclusive one lets go of it for a moment, and what was read
        // would no longer be of one moment with what is changed.
        if (kind == HoldKind::Changing && heldFor == HoldKind::Reading)
            return Failure{"A world can't be changed while it is being read."};
        ++holdDepth;
        return {};
    }
    if (const Status status = ensureReady(); !status)
        return status;

    const QByteArray path = holdPath();
    const LockFile::Outcome outcome = holdLock.take(path, kind == HoldKind::Reading, waiting);
    switch (outcome.taking) {
    case LockFile::Taking::Locked:
        break;
    case LockFile::Taking::NoFile:
        // Every hold that may change the library makes the file, so without it there is nobody to
        // take turns with; and this user, who can't make it, can't change the library either.
        ovra::logInfo("The library's lock file could not be made: "
                      + qt_error_string(outcome.error));
        // Only a change fails here. A reader goes on without a lock; holdDepth still becomes 1,
        // and the later release finds no open file to close.
        if (kind == HoldKind::Changing) {
            const int error = outcome.error;
            // These three say that this user may not write there; another one, such as ENOENT for
            // a folder that is gone, is passed on in its own words.
            return error == EACCES || error == EROFS || error == EPERM
                       ? cantBeWritten(db)
                       : cantBeUsed(qt_error_string(error));
        }
        break;
    case LockFile::Taking::Unopenable:
        ovra::logInfo("The library's lock file could not be opened: "
                      + qt_error_string(outcome.error));
        return Failure{
            QString("The project library can't be used, as its lock file \"%1\" can't be opened: "
                    "%2. Let everyone who uses the library read and write it, or remove it while "
                    "no editor runs.")
                .arg(QDir::toNativeSeparators(QFile::decodeName(path)),
                     qt_error_string(outcome.error))};
    case LockFile::Taking::GaveUp:
        return cantBeUsed("another editor is busy with one of its worlds");
    }
    holdDepth = 1;
    heldFor = kind;
    return {};
}

void ProjectDatabase::release()
{
    if (holdDepth == 0 || --holdDepth > 0)
        return;
    holdLock.release();
}

// Worlds

Result<QVector<ProjectTileData>> ProjectDatabase::fetchProjects()
{
    // The guids come from their index. In the rows they lie behind the scenes, which a damaged
    // page of one world's scene would make unreadable for all.
    const QString logPrefix = failedToExecute("fetchProjects");
    const Result<Rows> guids = query(logPrefix, "SELECT rowid, guid FROM " + projects, {});
    if (!guids)
        return guids.failure();
    QHash<qint64, QString> guidOf;
    for (const QVariantList& row : *guids)
        guidOf.insert(row[0].toLongLong(), row[1].toString());

    Result<Rows> rows = query(logPrefix,
                              "SELECT rowid, name, thumbnail FROM " + projects
                                  + " ORDER BY last_written DESC, rowid DESC",
                              {});
    // One damaged page fails the whole query, so the worlds are then read singly. fetchEachProject
    // gives rows in any case, with blanks for what it can't read, which is why rows isn't checked
    // again before the loop.
    if (!rows)
        rows = fetchEachProject(guidOf.keys());

    QVector<ProjectTileData> tiles;
    for (const QVariantList& row : *rows)
        tiles.append({row[1].toString(), row[2].toByteArray(), guidOf.value(row[0].toLongLong())});
    return tiles;
}

Result<ProjectDatabase::Rows> ProjectDatabase::fetchEachProject(const QList<qint64>& rowids)
{
    // Row by row, so that a damaged one loses only what can't be read of it.
    struct Listed
    {
        QVariantList row;
        // Empty when it couldn't be read, which sorts the world last, as NULL does in the query of
        // fetchProjects.
        QString lastWritten;
        qint64 rowid;
    };
    QVector<Listed> listed;
    for (const qint64 rowid : rowids) {
        const QString logPrefix = QString("The world in row %1 is damaged: ").arg(rowid);
        const QString select = " FROM " + projects + " WHERE rowid = ?";
        Result<Rows> row =
            query(logPrefix, "SELECT rowid, name, thumbnail, last_written" + select, {rowid});
        // The name is the row's first column, ahead of the thumbnail, so it may be readable where
        // the rest is not. The two NULLs keep the places of the columns that are left out.
        if (!row || row->isEmpty())
            row = query(logPrefix, "SELECT rowid, name, NULL, NULL" + select, {rowid});
        // Even a world of which nothing can be read stays in the list, where fetchProjects adds
        // its guid from the index.
        if (!row || row->isEmpty())
            row = Rows{{rowid, QString(), QByteArray(), QString()}};
        listed.append({row->first(), row->first()[3].toString(), rowid});
    }
    // Gives the order of the query it stands in for: newest first, and of equal times the higher
    // rowid, so row 7 before row 3. datetime() writes fixed-width text from the year down to the
    // second, so comparing texts compares times.
    std::sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) {
        return a.lastWritten != b.lastWritten ? a.lastWritten > b.lastWritten : a.rowid > b.rowid;
    });
    Rows rows;
    for (const Listed& world : listed)
        rows.append(world.row);
    return rows;
}

Result<bool> ProjectDatabase::hasProject(const QString& guid)
{
    return anyOf(query("hasExistingProject query failed! ",
                       "SELECT 1 FROM " + projects + " WHERE guid = ?", {guid}));
}

Result<QString> ProjectDatabase::getProjectName(const QString& guid)
{
    const Result<QVariantList> row = queryProject(failedToExecute("getProjectName"), "name", guid);
    return row ? Result<QString>(row->first().toString()) : row.failure();
}

// With a guid that no world has, the inner query gives NULL, and rowid IS NOT NULL holds for each
// row, so any world of that name counts. With != instead, the comparison would be NULL and nothing
// would be found.
Result<bool> ProjectDatabase::isNameUsed(const QString& name, const QString& exceptGuid)
{
    // The other world is told apart by its rowid, found in the guids' index: reading a guid
    // from a row would go through its scene.
    return anyOf(query(failedToExecute("isNameUsed"),
                       "SELECT 1 FROM " + projects
                           + " WHERE name = ? AND rowid IS NOT (SELECT rowid FROM " + projects
                           + " WHERE guid = ?) LIMIT 1",
                       {name, exceptGuid}));
}

Result<QByteArray> ProjectDatabase::getSceneBlobGlobal(const QString& guid)
{
    const Result<QVariantList> row =
        queryProject("There was an error getting the scene blob! ", "scene", guid);
    return row ? Result<QByteArray>(row->first().toByteArray()) : row.failure();
}

Result<QString> ProjectDatabase::getProjectFolder(const QString& guid)
{
    const Result<Rows> rows = query(failedToExecute("getProjectFolder"),
                                    "SELECT folder FROM " + folders + " WHERE guid = ?", {guid});
    if (!rows)
        return rows.failure();
    // A world without a recorded folder gives an empty text, not a failure; value() stands in for
    // the missing row.
    return rows->value(0).value(0).toString();
}

Status ProjectDatabase::setProjectFolder(const QString& guid, const QString& folder)
{
    // Cleaned, so that isFolderUsed can compare plain text: /w/a/../b/ is stored as /w/b. Links
    // aren't resolved. A folder recorded earlier for the world is replaced.
    return change("setProjectFolder",
                  "INSERT OR REPLACE INTO " + folders + " (guid, folder) VALUES (?, ?)",
                  {guid, QDir::cleanPath(folder)});
}

Result<bool> ProjectDatabase::isFolderUsed(const QString& folder, const QString& exceptGuid)
{
    // A folder row whose world has no row in the projects table doesn't count as a use.
    return anyOf(query(failedToExecute("isFolderUsed"),
                       "SELECT 1 FROM " + folders
                           + " WHERE folder = ? AND guid IS NOT ? AND guid IN"
                             " (SELECT guid FROM "
                           + projects + ") LIMIT 1",
                       {QDir::cleanPath(folder), exceptGuid}));
}

Result<QString> ProjectDatabase::insertSceneGlobal(const QString& name, const QByteArray& scene)
{
    // Returned to the caller, who needs it to store the world's folder, as this insert doesn't. If
    // the library was opened with an earlier worlds folder, a world left without one gets a folder
    // made up from its name at the next setup.
    const QString guid = newGuid();
    const Status status = change("insertSceneGlobal",
                                 "INSERT INTO " + projects
                                     + " (name, scene, version, last_accessed, last_written, guid)"
                                       " VALUES (?, ?, ?, datetime(), datetime(), ?)",
                                 {name, scene, Constants::VERSION, guid});
    return status ? Result<QString>(guid) : status.failure();
}

Status ProjectDatabase::updateSceneGlobal(const QString& guid, const QByteArray& scene,
                                          const QByteArray& thumbnail)
{
    return change("updateSceneGlobal",
                  "UPDATE " + projects
                      + " SET scene = ?, last_written = datetime(), thumbnail = ? WHERE guid = ?",
                  {scene, thumbnail, guid});
}

Status ProjectDatabase::renameProject(const QString& guid, const QString& newName)
{
    return change("renameProject", "UPDATE " + projects + " SET name = ? WHERE guid = ?",
                  {newName, guid});
}

Status ProjectDatabase::deleteProject(const QString& guid)
{
    return transact([&]() -> Status {
        if (const Status deleted =
                change("deleteProject", "DELETE FROM " + projects + " WHERE guid = ?", {guid});
            !deleted)
            return deleted;
        // Uses query and not change, as a world may have no recorded folder, and 0 deleted rows
        // must not roll back the deletion.
        return statusOf(query(failedToExecute("deleteProject"),
                              "DELETE FROM " + folders + " WHERE guid = ?", {guid}));
    });
}

// Changes of folders

Result<qint64> ProjectDatabase::beginFolderChange(const FolderChange& change)
{
    const QString logPrefix = failedToExecute("beginFolderChange");
    // Outside a transaction the INSERT is committed when it returns, before apply moves anything.
    // Within transact, the note would vanish with a killed process, and nothing would tell the
    // next one what to undo.
    const Result<Rows> noted =
        query(logPrefix,
              "INSERT INTO " + changes
                  + " (workshop, target, staged, staged_id, aside) VALUES (?, ?, ?, ?, ?)",
              {change.workshop, change.target, change.staged, change.stagedId, change.aside});
    if (!noted)
        return noted.failure();
    // Gives the rowid of this connection's last insert, so other processes' notes can't mix in.
    const Result<Rows> id = query(logPrefix, "SELECT last_insert_rowid()", {});
    if (!id)
        return id.failure();
    return id->value(0).value(0).toLongLong();
}

Status ProjectDatabase::endFolderChange(qint64 id)
{
    // A note that is gone makes this fail, and in FolderSwap::commit that rolls back the rows'
    // changes too.
    return change("endFolderChange", "DELETE FROM " + changes + " WHERE rowid = ?", {id});
}

Result<QVector<FolderChange>> ProjectDatabase::pendingFolderChanges()
{
    const Result<Rows> rows =
        query(failedToExecute("pendingFolderChanges"),
              "SELECT rowid, workshop, target, staged, staged_id, aside FROM " + changes, {});
    if (!rows)
        return rows.failure();
    QVector<FolderChange> pending;
    for (const QVariantList& row : *rows) {
        pending.append({row[0].toLongLong(), row[1].toString(), row[2].toString(),
                        row[3].toString(), row[4].toString(), row[5].toString()});
    }
    return pending;
}

// One-row copies

Result<ProjectRow> ProjectDatabase::fetchProjectRow(const QString& guid)
{
    const Result<QVariantList> row =
        queryProject("There was an error fetching a row to be exported ", rowColumns, guid);
    if (!row)
        return row.failure();
    const QVariantList& values = *row;
    // The indexes follow rowColumns, as do those in readProjectDb and the values bound to
    // insertRow; a change of that list must be made in all of them.
    return ProjectRow{values[0].toString(), values[1].toByteArray(), values[2].toByteArray(),
                      values[3].toString(), values[4].toString(),    values[5].toString()};
}

Status ProjectDatabase::writeProjectDb(const ProjectRow& row, const QString& copyPath)
{
    // Closes when the method returns, so the file is complete for whoever takes it up next. The
    // world's folder isn't recorded in it.
    const CopyConnection copy("myUniqueSQLITEConnection", copyPath, {});
    if (!executeAndCheck(copy.db, failedToExecute("createExportGlobalDb"), createProjects)
        || !executeAndCheck(
            copy.db, failedToExecute("insertSceneGlobal"), insertRow,
            {row.name, row.scene, row.thumbnail, row.lastWritten, row.lastAccessed, row.guid}))
        return Failure{"A copy of the world could not be written. The disk may be full."};
    return {};
}

Status ProjectDatabase::exportProjectDb(const QString& guid, const QString& copyPath)
{
    const Result<ProjectRow> row = fetchProjectRow(guid);
    return row ? writeProjectDb(*row, copyPath) : row.failure();
}

Result<ProjectRow> ProjectDatabase::readProjectDb(const QString& copyPath)
{
    // As an immutable file, it is read without any journal that may lie beside it.
    const QByteArray uri = "file:" + QUrl::toPercentEncoding(copyPath, "/") + "?immutable=1";
    // The options open the file for reading only, so a wrong path makes no new file, and make
    // SQLite read the name as a URI. The encoding above turns a ? in the path into %3F, as it
    // would otherwise begin the parameters.
    const CopyConnection copy("myUniqueSQLITEImportConnection", uri,
                              "QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI");

    const Failure noWorld{"The file holds no world."};
    const QString logPrefix = "There was an error fetching a record to be imported ";
    // Must come before the SELECT below, as reading a view is what would run its author's SQL.
    if (!copy.db.isOpen() || !holdsPlainTable(copy.db, logPrefix))
        return noWorld;
    const Result<Rows> rows = executeAndCheck(
        copy.db, logPrefix, "SELECT " + rowColumns + " FROM " + projects + " LIMIT 1");
    if (!rows || rows->isEmpty())
        return noWorld;

    const QVariantList& row = rows->first();
    return ProjectRow{row[0].toString(), row[1].toByteArray(), row[2].toByteArray(),
                      row[3].toString(), row[4].toString(),    row[5].toString()};
}

Status ProjectDatabase::importProjectDb(const ProjectRow& row, bool replace)
{
    if (replace) {
        // Leaves the name, the times and the guid as the library has them; without a world of that
        // guid it fails.
        return change("updateinsertSceneGlobal",
                      "UPDATE " + projects + " SET scene = ?, thumbnail = ? WHERE guid = ?",
                      {row.scene, row.thumbnail, row.guid});
    }
    // The guid is the primary key, so a world that is already there makes this fail and stays as
    // it was.
    return change(
        "insertSceneGlobal", insertRow,
        {row.name, row.scene, row.thumbnail, row.lastWritten, row.lastAccessed, row.guid});
}

// Pictures of models

void ProjectDatabase::insertThumbnailGlobal(const QString& worldGuid, const QString& name,
                                            const QByteArray& thumbnail)
{
    // A newer picture of a model of that name replaces the old one, where there is one.
    static_cast<void>(query(failedToExecute("insertThumbnailGlobal"),
                            "DELETE FROM " + thumbnails + " WHERE name = ?", {name}));
    // Pictures are looked up by name alone, and the world's guid is only stored with them, so
    // models of the same name in two worlds share one picture. A failure is logged and otherwise
    // passed over.
    static_cast<void>(change("insertThumbnailGlobal",
                             "INSERT INTO " + thumbnails
                                 + " (world_guid, name, thumbnail, guid) VALUES (?, ?, ?, ?)",
                             {worldGuid, name, thumbnail, newGuid()}));
}

bool ProjectDatabase::hasCachedThumbnail(const QString& name)
{
    const Result<bool> found =
        anyOf(query("hasCachedThumbnail query failed! ",
                    "SELECT 1 FROM " + thumbnails + " WHERE name = ? LIMIT 1", {name}));
    // A failed query counts as no picture.
    return found && *found;
}

QByteArray ProjectDatabase::fetchCachedThumbnail(const QString& name)
{
    const Result<Rows> rows =
        query("There was an error fetching a thumbnail for a model (" + name + ")",
              "SELECT thumbnail FROM " + thumbnails + " WHERE name = ? LIMIT 1", {name});
    // Empty both when there is none and when the query failed.
    return rows ? rows->value(0).value(0).toByteArray() : QByteArray();
}
