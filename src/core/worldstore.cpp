#include "core/worldstore.h"

#include "constants.h"
#include "core/assetmanager.h"
#include "core/filemoves.h"
#include "core/files.h"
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

/// "Forest (2)", cut short if it would be too long for a name.
QString numberedName(QString name, int number)
{
    const QString suffix = QString(" (%1)").arg(number);
    while ((name + suffix).toUtf8().size() > maxNameBytes)
        name.chop(qAsConst(name).back().isLowSurrogate() ? 2 : 1);
    return name + suffix;
}

} // namespace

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

WorldStore::WorldStore(ProjectDatabase& library, const QString& projectsFolder,
                       ProjectRecord* openWorld)
    : library(library), projectsFolder(QDir(projectsFolder).absolutePath()), openWorld(openWorld)
{}

ProjectRecord WorldStore::recordFor(const QString& name, const QString& guid) const
{
    if (openWorld && openWorld->getProjectGuid() == guid && openWorld->getProjectName() == name)
        return *openWorld;
    return {QDir::cleanPath(projectsFolder + '/' + name), guid};
}

Result<bool> WorldStore::ownsFolder(const QString& name, const QString& guid) const
{
    // A name that should never have been stored may lead anywhere on the disk.
    if (!isPlainFileName(name))
        return false;
    const Result<bool> shared = library.isNameUsed(name, guid);
    return shared ? Result<bool>(!*shared) : shared;
}

Result<QString> WorldStore::findFreeName(const QString& wanted) const
{
    for (int number = 1;; ++number) {
        const QString name = number == 1 ? wanted : numberedName(wanted, number);
        const Result<bool> used = library.isNameUsed(name);
        if (!used)
            return used.failure();
        if (!*used && !entryExists(projectsFolder + '/' + name))
            return name;
    }
}

Result<ProjectRecord> WorldStore::create(const QString& name, const QByteArray& document)
{
    if (const Status valid = checkWorldName(name); !valid)
        return valid.failure();

    ProjectRecord world = recordFor(name, {});
    const QString folder = world.getFilePath();
    const bool folderIsNew = !entryExists(folder);

    const Status status = library.transact([&]() -> Status {
        const Result<QString> guid = library.insertSceneGlobal(name, document);
        if (!guid)
            return guid.failure();
        world.setProjectGuid(*guid);
        for (const QString& subfolder : Constants::PROJECT_FOLDERS) {
            if (!QDir().mkpath(folder + '/' + subfolder))
                return folderNotMade(folder);
        }
        return {};
    });
    if (status)
        return world;
    if (folderIsNew)
        removeFolder(folder);
    return status.failure();
}

Result<ProjectRecord> WorldStore::locate(const QString& guid) const
{
    if (guid.isEmpty())
        return Failure{"No world has been chosen."};
    const Result<QString> name = library.getProjectName(guid);
    if (!name)
        return name.failure();
    if (!isPlainFileName(*name))
        return Failure{"The world's name can't be the name of a folder. Rename the world first."};
    return recordFor(*name, guid);
}

Result<StoredWorld> WorldStore::load(const QString& guid) const
{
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

Result<ProjectRecord> WorldStore::rename(const QString& guid, const QString& newName)
{
    if (const Status valid = checkWorldName(newName); !valid)
        return valid.failure();
    const Result<QString> oldName = library.getProjectName(guid);
    if (!oldName)
        return oldName.failure();
    if (*oldName == newName)
        return recordFor(newName, guid);

    const bool hasFolder = isPlainFileName(*oldName);
    const QString oldFolder = recordFor(*oldName, guid).getFilePath();
    const QString parent = hasFolder ? QFileInfo(oldFolder).path() : projectsFolder;
    const QString newFolder = QDir::cleanPath(parent + '/' + newName);

    const Result<bool> owned = ownsFolder(*oldName, guid);
    const Result<bool> taken = library.isNameUsed(newName);
    if (!owned || !taken)
        return (owned ? taken : owned).failure();
    if (*taken || entryExists(newFolder))
        return Failure{QString("There is already a world or folder named \"%1\".").arg(newName)};

    FileMoves moves;
    const auto provideFolder = [&] {
        if (*owned)
            return moves.move(oldFolder, newFolder);
        return hasFolder ? copyFolder(oldFolder, newFolder) : QDir().mkpath(newFolder);
    };
    const Status status = library.transact([&]() -> Status {
        if (const Status renamed = library.renameProject(guid, newName); !renamed)
            return renamed;
        if (!provideFolder())
            return Failure{"Failed to rename project, please try again or rename manually"};
        return {};
    });
    if (!status) {
        if (!*owned)
            removeFolder(newFolder);
        return status.failure();
    }
    moves.keep();

    if (openWorld && openWorld->getProjectGuid() == guid) {
        openWorld->setFilePath(newFolder);
        AssetManager::relocate(oldFolder, newFolder);
    }
    return ProjectRecord(newFolder, guid);
}

Status WorldStore::remove(const QString& guid)
{
    return library.transact([&]() -> Status {
        const Result<QString> name = library.getProjectName(guid);
        if (!name)
            return name.failure();
        const Result<bool> owned = ownsFolder(*name, guid);
        if (!owned)
            return owned.failure();

        if (const Status deleted = library.deleteProject(guid); !deleted)
            return deleted;
        if (*owned && !removeFolder(recordFor(*name, guid).getFilePath()))
            return Failure{"Failed to remove entire project folder, please try again!"};
        return {};
    });
}

Status WorldStore::exportArchive(const QString& guid, const QString& archivePath) const
{
    // A world that doesn't load would give an archive that nobody can import.
    const Result<StoredWorld> world = load(guid);
    if (!world)
        return world.failure();
    return writeWorldArchive(library, world->record, archivePath);
}

Result<ProjectRecord> WorldStore::findImportTarget(const ProjectRow& row, bool replacing) const
{
    if (replacing)
        return locate(row.guid);
    const Result<QString> name = findFreeName(row.name);
    if (!name)
        return name.failure();
    return recordFor(*name, row.guid);
}

Result<std::optional<ProjectRecord>>
WorldStore::importArchive(const QString& archivePath, const std::function<bool()>& confirmReplace)
{
    // Unpacked beside the worlds, so that putting the files in place is only renaming.
    const bool projectsFolderIsNew = !entryExists(projectsFolder);
    const auto leaveNothing = qScopeGuard([&] {
        if (projectsFolderIsNew)
            QDir().rmdir(projectsFolder);
    });
    QDir().mkpath(projectsFolder);
    const Workshop workshop(projectsFolder);
    if (!workshop.isValid())
        return Failure{QString("Nothing can be written to \"%1\".").arg(projectsFolder)};

    const QString unpacked = workshop.filePath("world");
    Result<ProjectRow> row = unpackWorldArchive(archivePath, unpacked);
    if (!row)
        return row.failure();
    const Result<bool> replacing = library.hasProject(row->guid);
    if (!replacing)
        return replacing.failure();
    if (*replacing && !confirmReplace())
        return std::optional<ProjectRecord>();

    const Result<ProjectRecord> world = findImportTarget(*row, *replacing);
    if (!world)
        return world.failure();
    row->name = world->getProjectName();

    FileMoves moves;
    const Status status = library.transact([&]() -> Status {
        if (const Status stored = library.importProjectDb(*row); !stored)
            return stored;
        if (!moves.merge(unpacked, world->getFilePath(), workshop.path()))
            return Failure{QString("The world's files could not be put into \"%1\".")
                               .arg(world->getFilePath())};
        return {};
    });
    if (!status)
        return status.failure();
    moves.keep();
    return std::optional(*world);
}
