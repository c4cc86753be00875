#include "core/projectfiles.h"

#include "core/files.h"
#include "graphics/modelimport.h"

#include <QDir>
#include <QSet>

namespace {

const Failure outsideWorld{"The place is not inside this world's folder."};

QFileInfoList entriesOf(const QFileInfo& folder, QDir::Filters filters)
{
    return QDir(folder.absoluteFilePath()).entryInfoList(filters | QDir::NoDotAndDotDot);
}

/// Finds out whether a copy would run in a circle: through links, or into its own destination.
class LoopSearch
{
public:
    explicit LoopSearch(const QString& destination)
        : destination(QFileInfo(destination).canonicalFilePath())
    {}

    bool findsLoopIn(const QFileInfo& folder)
    {
        const QString path = folder.canonicalFilePath();
        if (finished.contains(path))
            return false;
        if (entered.contains(path) || isWithin(destination, path))
            return true;

        entered.insert(path);
        for (const QFileInfo& subfolder : entriesOf(folder, QDir::Dirs)) {
            if (findsLoopIn(subfolder))
                return true;
        }
        finished.insert(path);
        return false;
    }

private:
    const QString destination;
    QSet<QString> entered;
    QSet<QString> finished;
};

bool sameContent(const QString& a, const QString& b)
{
    QFile first(a);
    QFile second(b);
    if (first.size() != second.size() || !first.open(QIODevice::ReadOnly)
        || !second.open(QIODevice::ReadOnly))
        return false;
    constexpr qint64 chunk = 1 << 20;
    while (!first.atEnd()) {
        if (first.read(chunk) != second.read(chunk))
            return false;
    }
    return true;
}

/// A model and the files that it needs, by their paths relative to the model's folder. Only
/// files at or below that folder come along: a copy goes nowhere but where the model goes.
struct ModelFiles
{
    QString folder;
    QStringList relativePaths;
};

ModelFiles filesOfModel(const QString& model, QString* failure)
{
    const QFileInfo file(model);
    ModelFiles files{file.absolutePath(), {file.fileName()}};
    const QDir folder(files.folder);
    for (const QString& companion : ovra::modelCompanionFiles(model, failure)) {
        const QString relative = folder.relativeFilePath(companion);
        if (!relative.startsWith("../") && QDir::isRelativePath(relative))
            files.relativePaths.append(relative);
    }
    return files;
}

/// Copies what isn't there yet into the world at root, and records the new files and folders.
void copyModelFiles(const ModelFiles& files, const QString& destination, const QString& root,
                    QList<AssetPtr>& copies)
{
    for (const QString& relative : files.relativePaths) {
        const QString target = QDir(destination).filePath(relative);
        if (entryExists(target))
            continue;
        const QString folder = QFileInfo(target).path();
        QStringList newFolders;
        for (QString missing = folder; !QFileInfo::exists(missing);
             missing = QFileInfo(missing).path())
            newFolders.prepend(missing);
        // A folder on the way may be a link out of the world.
        if (!QDir().mkpath(folder) || !isWithin(QFileInfo(folder).canonicalFilePath(), root))
            continue;
        for (const QString& made : qAsConst(newFolders))
            copies.append(AssetManager::addPath(made));
        if (QFile::copy(QDir(files.folder).filePath(relative), target))
            copies.append(AssetManager::addPath(target));
    }
}

void copyInto(const QString& destination, const QFileInfo& source, const QString& root,
              QList<AssetPtr>& copies, const ProjectFiles::ImportFailed& failed,
              QList<Failure>* unreadable)
{
    const QString target = QDir(destination).filePath(source.fileName());
    // It came already, with a model that needs it.
    if (!source.isDir() && std::any_of(copies.cbegin(), copies.cend(), [&](const AssetPtr& copy) {
            return copy->path == target;
        }))
        return;
    const bool copied =
        !entryExists(target)
        && (source.isDir() ? source.isReadable() && QDir().mkdir(target)
                           : source.isFile() && QFile::copy(source.filePath(), target));
    if (!copied)
        return failed(source);

    copies.append(AssetManager::addPath(target));
    if (source.isDir()) {
        for (const QFileInfo& entry : entriesOf(source, QDir::Dirs | QDir::Files))
            copyInto(target, entry, root, copies, failed, unreadable);
    } else if (classifyAsset(source) == AssetType::Model) {
        QString failure;
        copyModelFiles(filesOfModel(source.filePath(), &failure), destination, root, copies);
        if (!failure.isEmpty() && unreadable)
            unreadable->append(
                {QString("\"%1\" can't be read as a model. %2").arg(source.fileName(), failure)});
    }
}

} // namespace

ProjectFiles::ProjectFiles(const QString& projectFolder)
    : root(projectFolder.isEmpty() ? QString() : QFileInfo(projectFolder).canonicalFilePath())
{}

bool ProjectFiles::holds(const QString& folder) const
{
    return isWithin(QFileInfo(folder).canonicalFilePath(), root);
}

Result<QString> ProjectFiles::createFolder(const QString& parent, const QString& name) const
{
    if (!isPlainFileName(name))
        return Failure{"A folder's name can't be empty, \".\" or \"..\", or hold a slash."};
    if (!holds(parent))
        return outsideWorld;

    const QString path = QDir(parent).filePath(name);
    if (!QFileInfo(path).isDir() && !QDir().mkdir(path))
        return Failure{QString("The folder \"%1\" could not be made.").arg(name)};
    if (!AssetManager::getAssetByPath(path))
        AssetManager::addPath(path);
    return path;
}

Status ProjectFiles::checkRemovable(const QString& path) const
{
    const QFileInfo entry(path);
    if (!isPlainFileName(entry.fileName()) || !holds(entry.path()))
        return outsideWorld;
    return {};
}

Status ProjectFiles::remove(const QString& path) const
{
    if (const Status removable = checkRemovable(path); !removable)
        return removable;
    const QFileInfo entry(path);

    const bool removed = entry.isDir() ? removeFolder(path) : QFile::remove(path);

    // A folder may have gone in part, and links may have led to what went.
    AssetManager::removeMissing();

    if (!removed)
        return Failure{QString("\"%1\" could not be deleted.").arg(entry.fileName())};
    return {};
}

QList<AssetPtr> ProjectFiles::import(const QStringList& paths, const QString& destination,
                                     const ImportFailed& failed, QList<Failure>* unreadable) const
{
    QList<AssetPtr> copies;
    for (const QString& path : paths) {
        const QFileInfo source(QDir::cleanPath(path));
        if (!holds(destination) || (source.isDir() && LoopSearch(destination).findsLoopIn(source)))
            failed(source);
        else
            copyInto(destination, source, root, copies, failed, unreadable);
    }
    return copies;
}

Result<QString> ProjectFiles::adopt(const QString& path, const QString& subfolder,
                                    QList<AssetPtr>* copied) const
{
    const QFileInfo source(path);
    // Whatever can't be found is left for the caller to report as it reads it.
    if (!source.isFile() || root.isEmpty() || holds(source.path()))
        return path;

    ModelFiles files{source.absolutePath(), {source.fileName()}};
    if (classifyAsset(source) == AssetType::Model) {
        QString failure;
        files = filesOfModel(path, &failure);
        if (!failure.isEmpty())
            return Failure{
                QString("\"%1\" can't be read as a model. %2").arg(source.fileName(), failure)};
    }

    const QString base = QDir(root).filePath(subfolder);
    const auto fits = [&](const QString& folder) {
        return std::all_of(files.relativePaths.cbegin(), files.relativePaths.cend(),
                           [&](const QString& relative) {
                               const QString target = QDir(folder).filePath(relative);
                               return !entryExists(target)
                                      || sameContent(QDir(files.folder).filePath(relative), target);
                           });
    };
    QString destination = base;
    for (int n = 1; !fits(destination); ++n) {
        const QString name = source.completeBaseName();
        destination = QDir(base).filePath(n == 1 ? name : QString("%1 %2").arg(name).arg(n));
    }

    QList<AssetPtr> copies;
    const bool isNew = !QFileInfo::exists(destination);
    if (!QDir().mkpath(destination) || !holds(destination))
        return outsideWorld;
    if (isNew)
        copies.append(AssetManager::addPath(destination));
    copyModelFiles(files, destination, root, copies);
    if (copied)
        *copied = copies;
    const QString copy = QDir(destination).filePath(source.fileName());
    if (!QFileInfo(copy).isFile())
        return Failure{
            QString("\"%1\" could not be copied into the world's folder.").arg(source.fileName())};
    return copy;
}
