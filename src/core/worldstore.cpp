/*
 * Keeps each world's row in the library and its folder on disk in step while worlds are made,
 * loaded, renamed, removed, exported and imported. An operation takes a LibraryHold, looks up the
 * row and folder under it, and prepares new content in a Workshop. A FolderSwap then moves the
 * folders, and its commit is handed the function that writes the row, so the move comes before the
 * row. Questions to the user are asked with the hold released, so the loops around them look
 * everything up again afterwards. Failures travel back as Result or Status, and a declined
 * question is not a failure.
 */
#include "core/worldstore.h"

#include "constants.h"
#include "core/assetmanager.h"
#include "core/files.h"
#include "core/folderchange.h"
#include "core/libraryhold.h"
#include "core/paths.h"
#include "core/projectdatabase.h"
#include "core/workshop.h"
#include "core/worldarchive.h"
#include "io/scenedocument.h"

#include <QScopeGuard>

namespace {

/// File systems allow 255, and suffixes are added to a world's name.
constexpr int maxNameBytes = 240;

Failure folderNotMade(const QString& folder)
{
    return {QString("The folder \"%1\" could not be made.").arg(folder)};
}

/// A world's folder and the subfolders that every world has.
bool makeSubfolders(const QString& folder)
{
    // mkpath also makes missing parents, the world's folder among them, and accepts folders that
    // exist already. That lets the same loop serve a new world and a kept folder.
    for (const QString& subfolder : Constants::PROJECT_FOLDERS) {
        if (!QDir().mkpath(folder + '/' + subfolder))
            return false;
    }
    return true;
}

/// "Forest (2)", cut short if it would be too long for a name.
QString numberedName(QString name, int number)
{
    const QString suffix = QString(" (%1)").arg(number);
    // The limit counts UTF-8 bytes, while chop counts UTF-16 units. A character stored as a
    // surrogate pair goes whole, since half of one has no valid encoding. With 240 plain letters
    // and the number 2, the suffix takes 4 bytes, so 236 letters stay.
    while ((name + suffix).toUtf8().size() > maxNameBytes)
        name.chop(qAsConst(name).back().isLowSurrogate() ? 2 : 1);
    return name + suffix;
}

} // namespace

// Names are checked as given, without trimming, because a name also becomes a folder's name. The
// length is in bytes: 120 letters "é" make 240 and pass, 121 make 242 and fail. Imported rows go
// through the same check in worldarchive.cpp.
Status checkWorldName(const QString& name)
{
    if (name.trimmed().isEmpty())
        return Failure{"A world needs a name."};
    if (!isPlainFileName(name))
        return Failure{"A world's name can't be \".\" or \"..\", or contain \"/\" or \"\\\"."};
    if (name.toUtf8().size() > maxNameBytes)
        return Failure{"That name is too long."};
    if (Workshop::isWorkshopName(name))
        return Failure{"That name is kept for the editor's own use."};
    return {};
}

// The projects folder is made absolute here, so that paths built from it don't depend on the
// current directory and placeImport can compare it with a parent folder as plain text. The open
// world may be null; rename then has nothing to update.
WorldStore::WorldStore(ProjectDatabase& library, const QString& projectsFolder,
                       ProjectRecord* openWorld)
    : library(library), projectsFolder(QDir(projectsFolder).absolutePath()), openWorld(openWorld)
{}

// An empty path is a valid answer, meaning that the world has no known folder, and callers must
// handle it apart from a failure.
Result<QString> WorldStore::folderOf(const QString& guid, const QString& name) const
{
    const Result<QString> recorded = library.getProjectFolder(guid);
    // This passes on both a failed lookup and a recorded folder. Just a successful but empty
    // answer goes on to the fallback, which derives the folder from the name.
    if (!recorded || !recorded->isEmpty())
        return recorded;
    // Only a library that was locked at every start since an earlier version lacks a record.
    return isPlainFileName(name) ? QDir::cleanPath(projectsFolder + '/' + name) : QString();
}

// Tells whether the folder may be moved or deleted as this world's alone. Mind the two levels:
// testing the Result asks whether the lookup worked, and its value holds the answer. A world
// without a folder owns none.
Result<bool> WorldStore::ownsFolder(const QString& folder, const QString& guid) const
{
    if (folder.isEmpty())
        return false;
    const Result<bool> shared = library.isFolderUsed(folder, guid);
    return shared ? Result<bool>(!*shared) : shared;
}

Result<QString> WorldStore::findFreeName(const QString& wanted) const
{
    // Number 1 stands for the wanted name itself, so a second "Forest" becomes "Forest (2)". Later
    // numbers start from the wanted name again, giving "Forest (3)" and not "Forest (2) (3)". A
    // name must be free both in the library and on disk, as either may hold it without the other.
    for (int number = 1;; ++number) {
        const QString name = number == 1 ? wanted : numberedName(wanted, number);
        const Result<bool> used = library.isNameUsed(name);
        if (!used)
            return used.failure();
        if (!*used && !entryExists(projectsFolder + '/' + name))
            return name;
    }
}

// An empty optional means that the folder exists and the user didn't agree to keep it; nothing has
// been changed then.
Result<std::optional<ProjectRecord>> WorldStore::create(const QString& name,
                                                        const QByteArray& document,
                                                        const std::function<bool()>& confirmKeep)
{
    if (const Status valid = checkWorldName(name); !valid)
        return valid.failure();
    const QString folder = QDir::cleanPath(projectsFolder + '/' + name);
    bool mayKeep = false;
    // At most two rounds. The inner block ends the hold before the question is asked, so other
    // editors needn't wait for the user. The second round takes a new hold and goes ahead whether
    // or not the folder is still there.
    for (;;) {
        {
            const LibraryHold hold(library, HoldKind::Changing, waiting());
            if (!hold.status())
                return hold.status().failure();
            if (mayKeep || !entryExists(folder)) {
                const Result<ProjectRecord> world = createHeld(name, document, folder);
                return world ? Result<std::optional<ProjectRecord>>(*world) : world.failure();
            }
        }
        if (!confirmKeep || !confirmKeep())
            return std::optional<ProjectRecord>();
        mayKeep = true;
    }
}

// The caller must have the Changing hold, and must have settled that an existing folder may be
// used.
Result<ProjectRecord> WorldStore::createHeld(const QString& name, const QByteArray& document,
                                             const QString& folder)
{
    ProjectRecord world(folder, {});
    // Handed to transact or commit below, so that the row and its folder record are written
    // together. The world has no guid until this has run, which is why it is returned after that.
    const auto storeRow = [&]() -> Status {
        const Result<QString> guid = library.insertSceneGlobal(name, document);
        if (!guid)
            return guid.failure();
        world.setProjectGuid(*guid);
        return library.setProjectFolder(*guid, folder);
    };

    // The user chose to keep what the folder holds; it only gains the subfolders it lacks.
    if (entryExists(folder)) {
        step(Step::BeforeMove);
        if (!makeSubfolders(folder))
            return folderNotMade(folder);
        step(Step::BeforeRow);
        const Status stored = library.transact(storeRow);
        return stored ? Result<ProjectRecord>(world) : stored.failure();
    }

    // Made whole out of sight, so that a kill leaves either the world or no trace of it.
    const bool projectsFolderIsNew = !entryExists(projectsFolder);
    // Declared before the workshop, so it runs after the workshop's hidden folder is gone. rmdir
    // removes just an empty folder, so anything else put there in the meantime stays.
    auto leaveNothing = qScopeGuard([&] {
        if (projectsFolderIsNew)
            QDir().rmdir(projectsFolder);
    });
    QDir().mkpath(projectsFolder);
    const Workshop workshop(projectsFolder);
    const QString staged = workshop.filePath("world");
    if (!workshop.isValid() || !makeSubfolders(staged))
        return folderNotMade(folder);

    // The staged folder takes the place of the target. The last field is empty because there is no
    // old folder to put aside.
    FolderSwap swap(library, {0, workshop.path(), folder, staged, {}, {}});
    step(Step::BeforeMove);
    if (const Status applied = swap.apply(folderNotMade(folder)); !applied)
        return applied.failure();
    step(Step::BeforeRow);
    if (const Status stored = swap.commit(storeRow); !stored)
        return stored.failure();
    // From here on the projects folder holds a world and must stay.
    leaveNothing.dismiss();
    return world;
}

// Builds the record from the library alone: the folder in it may be empty or missing on disk, so
// callers that need the files must check. The caller should have a hold, or the name and the
// folder could be of different moments.
Result<ProjectRecord> WorldStore::locate(const QString& guid) const
{
    if (guid.isEmpty())
        return Failure{"No world has been chosen."};
    const Result<QString> name = library.getProjectName(guid);
    if (!name)
        return name.failure();
    if (!isPlainFileName(*name))
        return Failure{"The world's name can't be the name of a folder. Rename the world first."};
    const Result<QString> folder = folderOf(guid, *name);
    if (!folder)
        return folder.failure();
    return ProjectRecord(*folder, guid);
}

// exportArchive calls this while it has a Reading hold of its own, so the two holds must be able
// to nest.
Result<StoredWorld> WorldStore::load(const QString& guid) const
{
    // So that the row and the folder are of one moment.
    const LibraryHold hold(library, HoldKind::Reading, waiting());
    if (!hold.status())
        return hold.status().failure();
    const Result<ProjectRecord> world = locate(guid);
    if (!world)
        return world.failure();
    const Result<QByteArray> bytes = library.getSceneBlobGlobal(guid);
    if (!bytes)
        return bytes.failure();
    const Result<QJsonObject> document = decodeSceneDocument(*bytes);
    if (!document)
        return document.failure();
    return StoredWorld{*world, *document};
}

// The folder moves first and the row follows in the commit. An open world is told last, once both
// have succeeded, so a failure leaves it with its old path.
Result<ProjectRecord> WorldStore::rename(const QString& guid, const QString& newName)
{
    if (const Status valid = checkWorldName(newName); !valid)
        return valid.failure();
    const LibraryHold hold(library, HoldKind::Changing, waiting());
    if (!hold.status())
        return hold.status().failure();
    const Result<QString> oldName = library.getProjectName(guid);
    if (!oldName)
        return oldName.failure();
    const Result<QString> oldFolder = folderOf(guid, *oldName);
    if (!oldFolder)
        return oldFolder.failure();
    if (*oldName == newName)
        return ProjectRecord(*oldFolder, guid);

    // A world keeps the parent folder it has, even outside the projects folder: "/data/Forest"
    // renamed to "Lake" becomes "/data/Lake".
    const QString parent = oldFolder->isEmpty() ? projectsFolder : QFileInfo(*oldFolder).path();
    const QString newFolder = QDir::cleanPath(parent + '/' + newName);
    const Result<bool> owned = ownsFolder(*oldFolder, guid);
    const Result<bool> taken = library.isNameUsed(newName);
    // Picks whichever of the two lookups failed; if both did, the first one's failure is given.
    if (!owned || !taken)
        return (owned ? taken : owned).failure();
    // Checked before anything is moved, since the new folder's path must be free for the swap.
    if (*taken || entryExists(newFolder))
        return Failure{QString("There is already a world or folder named \"%1\".").arg(newName)};

    const Failure failed{"Failed to rename project, please try again or rename manually"};
    QDir().mkpath(parent);
    const Workshop workshop(parent);
    if (!workshop.isValid())
        return failed;

    // A world that shares its folder gets a copy, and one without a folder an empty one.
    FolderChange change{0, workshop.path(), newFolder, *oldFolder, {}, {}};
    // An owned folder is handed to the swap as it is and simply moves. Otherwise the original must
    // stay for the other worlds that use it, so a staged folder goes in its stead.
    if (!*owned) {
        change.staged = workshop.filePath("world");
        const bool staged = oldFolder->isEmpty() ? QDir().mkpath(change.staged)
                                                 : copyFolder(*oldFolder, change.staged);
        if (!staged)
            return failed;
    }
    FolderSwap swap(library, change);
    step(Step::BeforeMove);
    if (const Status applied = swap.apply(failed); !applied)
        return applied.failure();
    step(Step::BeforeRow);
    const Status status = swap.commit([&]() -> Status {
        if (const Status renamed = library.renameProject(guid, newName); !renamed)
            return renamed;
        return library.setProjectFolder(guid, newFolder);
    });
    if (!status)
        return status.failure();

    // The running editor still has the old path in its record and its assets, and both must follow
    // the folder.
    if (openWorld && openWorld->getProjectGuid() == guid) {
        openWorld->setFilePath(newFolder);
        AssetManager::relocate(*oldFolder, newFolder);
    }
    return ProjectRecord(newFolder, guid);
}

Status WorldStore::remove(const QString& guid)
{
    // Outlives the hold, so that the world's files, which go with it, are removed without it.
    std::optional<Workshop> workshop;
    // Locals are destroyed in reverse order: first the swap, then this hold, then the workshop
    // with the files. Moving this line above the workshop would keep other editors waiting during
    // the deletion.
    const LibraryHold hold(library, HoldKind::Changing, waiting());
    if (!hold.status())
        return hold.status();
    const Result<QString> name = library.getProjectName(guid);
    if (!name)
        return name.failure();
    const Result<QString> folder = folderOf(guid, *name);
    if (!folder)
        return folder.failure();
    const Result<bool> owned = ownsFolder(*folder, guid);
    if (!owned)
        return owned.failure();
    // With a shared, unknown or missing folder, only the row goes. Deleting a shared folder would
    // take the files of another world.
    if (!*owned || !entryExists(*folder)) {
        step(Step::BeforeRow);
        return library.deleteProject(guid);
    }

    // Put aside in one step, so that the world is either whole or gone.
    const Failure failed{"Failed to remove entire project folder, please try again!"};
    workshop.emplace(QFileInfo(*folder).path());
    if (!workshop->isValid())
        return failed;
    // No folder takes the target's place here; the world's folder is moved to "world" in the
    // workshop, whose destructor then deletes it.
    FolderSwap swap(library, {0, workshop->path(), *folder, {}, {}, workshop->filePath("world")});
    step(Step::BeforeMove);
    if (const Status applied = swap.apply(failed); !applied)
        return applied;
    step(Step::BeforeRow);
    return swap.commit([&] { return library.deleteProject(guid); });
}

Status
WorldStore::exportArchive(const QString& guid, const QString& archivePath,
                          const std::function<bool(const QStringList&)>& confirmLeftOut) const
{
    // The program's own files come with it wherever it is installed.
    const QString programFolder = ovra::getAbsoluteAssetPath({});
    // What the user has accepted to leave out so far. It is compared by path with what the next
    // round finds.
    QStringList agreed;
    // Each round looks at the world afresh under a hold, and asks without one. If the user agreed
    // to leave out a.png and the next round finds a.png and b.png, the question comes again with
    // both; if it finds a.png alone, the archive is taken.
    for (;;) {
        QStringList leftOut;
        std::optional<ArchiveDraft> draft;
        {
            // Held while the world of one moment is taken, which is written afterwards.
            const LibraryHold hold(library, HoldKind::Reading, waiting());
            if (!hold.status())
                return hold.status();
            // A world that doesn't load would give an archive that nobody can import.
            const Result<StoredWorld> world = load(guid);
            if (!world)
                return world.failure();
            const QString folder = world->record.getFilePath();
            if (!QFileInfo(folder).isDir())
                return Failure{QString("The world's folder \"%1\" can't be found, so an archive "
                                       "would lack its files.")
                                   .arg(folder)};

            for (const QString& file : filesNamedBy(world->document, folder)) {
                if (isWithin(file, programFolder))
                    continue;
                // Files outside the world's folder can't go into the archive, and neither can
                // those inside it that are missing or aren't files. The user hears of both.
                if (!isWithin(file, QDir::cleanPath(folder)) || !QFileInfo(file).isFile())
                    leftOut.append(file);
            }
            const auto isAgreed = [&](const QString& file) { return agreed.contains(file); };
            // An empty list passes all_of, so nothing is asked when nothing is left out. Without a
            // callback the archive is taken regardless, which also means that the call after this
            // block never meets an empty function.
            if (!confirmLeftOut || std::all_of(leftOut.cbegin(), leftOut.cend(), isAgreed)) {
                Result<ArchiveDraft> taken =
                    ArchiveDraft::take(library, world->record, archivePath);
                if (!taken)
                    return taken.failure();
                // Without links, the draft names the world's own files, which could change once
                // the hold ends. So it is written right here, at the price of a longer hold.
                if (taken->needsHold()) {
                    step(Step::Writing);
                    return taken->write();
                }
                draft.emplace(std::move(*taken));
            }
        }
        if (draft) {
            step(Step::Writing);
            return draft->write();
        }
        // Declining gives a successful Status with no archive written, so the caller can't tell
        // the two apart by the result.
        if (!confirmLeftOut(leftOut))
            return {};
        agreed = leftOut;
    }
}

// A replacement goes where the library has that world, whatever name the archive gives. A new
// world gets a free name in the projects folder, but keeps the archive's guid.
Result<ProjectRecord> WorldStore::findImportTarget(const ProjectRow& row, bool replacing) const
{
    if (replacing)
        return locate(row.guid);
    const Result<QString> name = findFreeName(row.name);
    if (!name)
        return name.failure();
    return ProjectRecord(QDir::cleanPath(projectsFolder + '/' + *name), row.guid);
}

Result<std::optional<ProjectRecord>>
WorldStore::importArchive(const QString& archivePath, const std::function<bool()>& confirmReplace)
{
    // Unpacked beside the worlds, so that putting the files in place is only renaming. The
    // workshop is set up under the hold, and the archive is unpacked without it.
    std::optional<Workshop> workshop;
    bool projectsFolderIsNew = false;
    {
        // Setting up the workshop changes no world, and needs only that none is being changed.
        const LibraryHold hold(library, HoldKind::Reading, waiting());
        if (!hold.status())
            return hold.status().failure();
        // Must be asked before mkpath, which would make the answer true every time.
        projectsFolderIsNew = !entryExists(projectsFolder);
        QDir().mkpath(projectsFolder);
        workshop.emplace(projectsFolder);
    }
    // Runs after success too. The workshop goes first, as rmdir fails on a folder with anything in
    // it; for the same reason a world that has just been placed there keeps the folder.
    const auto leaveNothing = qScopeGuard([&] {
        workshop.reset();
        if (!projectsFolderIsNew)
            return;
        // Otherwise it could go just as another editor is about to put a world into it.
        if (const LibraryHold hold(library, HoldKind::Changing, waiting()); hold.status())
            QDir().rmdir(projectsFolder);
    });
    if (!workshop->isValid())
        return Failure{QString("Nothing can be written to \"%1\".").arg(projectsFolder)};

    const QString unpacked = workshop->filePath("world");
    const Result<ProjectRow> row = unpackWorldArchive(archivePath, unpacked);
    if (!row)
        return row.failure();

    // Outlives the hold too, as an old folder put aside goes with it.
    std::optional<Workshop> beside;
    bool mayReplace = false;
    for (;;) {
        {
            const LibraryHold hold(library, HoldKind::Changing, waiting());
            if (!hold.status())
                return hold.status().failure();
            // Asked again in each round, as the world may have come or gone while the user was
            // deciding. If it has gone, the import goes on as a new world, even after consent to
            // replace.
            const Result<bool> replacing = library.hasProject(row->guid);
            if (!replacing)
                return replacing.failure();
            if (!*replacing || mayReplace) {
                const Result<ProjectRecord> placed =
                    placeImport(*row, unpacked, *workshop, *replacing, beside);
                return placed ? Result<std::optional<ProjectRecord>>(*placed) : placed.failure();
            }
        }
        if (!confirmReplace || !confirmReplace())
            return std::optional<ProjectRecord>();
        mayReplace = true;
    }
}

// Needs the caller's Changing hold. The row is a copy because its name may change, and the second
// workshop belongs to the caller so that it can outlast the hold.
Result<ProjectRecord> WorldStore::placeImport(ProjectRow row, const QString& unpacked,
                                              const Workshop& workshop, bool replacing,
                                              std::optional<Workshop>& beside)
{
    const Result<ProjectRecord> world = findImportTarget(row, replacing);
    if (!world)
        return world.failure();
    // The row must agree with its target: a "Forest" that found its name taken is stored as
    // "Forest (2)", and a replacement keeps its present name.
    row.name = world->getProjectName();
    const QString target = world->getFilePath();
    const Failure notPut{QString("The world's files could not be put into \"%1\".").arg(target)};

    // The new folder is made complete beside the old one, and then takes its place.
    QString staged = unpacked;
    const QString parent = QFileInfo(target).path();
    // A replaced world may lie elsewhere, perhaps on another disk, where a rename from the
    // projects folder would fail. The files are copied beside it first, so the swap itself stays
    // within one parent folder.
    if (parent != projectsFolder) {
        QDir().mkpath(parent);
        beside.emplace(parent);
        staged = beside->filePath("world");
        if (!beside->isValid() || !copyFolder(unpacked, staged))
            return notPut;
    }
    const Workshop& place = beside ? *beside : workshop;
    const bool hasOldFolder = entryExists(target);
    // Must come before the swap, while the old folder is still at its path. Afterwards it lies in
    // the workshop and is deleted along with it.
    if (hasOldFolder && !addMissingFiles(target, staged))
        return notPut;

    // The old folder is put aside under "old" in the same workshop that serves the staged one.
    // With no old folder, that field stays empty.
    FolderSwap swap(
        library,
        {0, place.path(), target, staged, {}, hasOldFolder ? place.filePath("old") : QString()});
    step(Step::BeforeMove);
    if (const Status applied = swap.apply(notPut); !applied)
        return applied.failure();
    step(Step::BeforeRow);
    const Status stored = swap.commit([&]() -> Status {
        if (const Status imported = library.importProjectDb(row, replacing); !imported)
            return imported;
        return library.setProjectFolder(row.guid, target);
    });
    if (!stored)
        return stored.failure();
    return *world;
}

void WorldStore::step(Step step) const
{
    if (onStep)
        onStep(step);
}

HoldWaiting WorldStore::waiting() const
{
    HoldWaiting waiting = waitingForOthers;
    // Replaces the callback in the copy alone. The lambda reads the member's callback, since
    // calling the copy's would call itself. It captures this, so the store must outlive any hold
    // that uses the result.
    waiting.begins = [this] {
        step(Step::Waiting);
        if (waitingForOthers.begins)
            waitingForOthers.begins();
    };
    return waiting;
}
