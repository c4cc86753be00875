#include "core/projectfiles.h"

#include "core/files.h"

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

void copyInto(const QString& destination, const QFileInfo& source, QList<AssetPtr>& copies,
              const ProjectFiles::ImportFailed& failed)
{
    const QString target = QDir(destination).filePath(source.fileName());
    const bool copied =
        !entryExists(target)
        && (source.isDir() ? source.isReadable() && QDir().mkdir(target)
                           : source.isFile() && QFile::copy(source.filePath(), target));
    if (!copied)
        return failed(source);

    copies.append(AssetManager::addPath(target));
    if (source.isDir()) {
        for (const QFileInfo& entry : entriesOf(source, QDir::Dirs | QDir::Files))
            copyInto(target, entry, copies, failed);
    }
}

} // namespace

ProjectFiles::ProjectFiles(const QString& projectFolder)
    : root(QFileInfo(projectFolder).canonicalFilePath())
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
                                     const ImportFailed& failed) const
{
    QList<AssetPtr> copies;
    for (const QString& path : paths) {
        const QFileInfo source(QDir::cleanPath(path));
        if (!holds(destination) || (source.isDir() && LoopSearch(destination).findsLoopIn(source)))
            failed(source);
        else
            copyInto(destination, source, copies, failed);
    }
    return copies;
}
