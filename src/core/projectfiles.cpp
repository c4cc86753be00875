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
/// files at or below that folder come along: a copy goes nowhere but where the model goes, and
/// the model looks for them from its own folder.
struct ModelFiles
{
    QString folder;
    QStringList relativePaths;
    /// The paths of those that it needs from beyond its folder.
    QStringList beyond;
};

ModelFiles filesOfModel(const QString& model, QString* failure)
{
    const QFileInfo file(model);
    ModelFiles files{file.absolutePath(), {file.fileName()}, {}};
    const QDir folder(files.folder);
    for (const QString& companion : ovra::modelCompanionFiles(model, failure)) {
        const QString relative = folder.relativeFilePath(companion);
        if (!relative.startsWith("../") && QDir::isRelativePath(relative))
            files.relativePaths.append(relative);
        else
            files.beyond.append(relative);
    }
    return files;
}

/// A file from beyond a model's folder, and where the model's copy looks for it.
struct FarFile
{
    QString source;
    QString target;
};

void noteFarFiles(const ModelFiles& files, const QString& place, QList<FarFile>& farFiles)
{
    for (const QString& relative : files.beyond) {
        farFiles.append({QDir::cleanPath(QDir(files.folder).filePath(relative)),
                         QDir::cleanPath(QDir(place).filePath(relative))});
    }
}

/// The far files that the copies don't find, once each: those that no other copy, such as that of
/// a folder around the model, put where they are looked for in the world.
QStringList leftBehindOf(const QList<FarFile>& farFiles, const QString& root)
{
    QStringList leftBehind;
    for (const FarFile& file : farFiles) {
        const bool found = isWithin(QFileInfo(file.target).canonicalFilePath(), root)
                           && sameContent(file.source, file.target);
        if (!found && !leftBehind.contains(file.source))
            leftBehind.append(file.source);
    }
    return leftBehind;
}

/// Where a model's files can go without replacing any: the folder itself, or else the first of
/// the folders named after the model within it ("crate", "crate 2", ...) where each of them is
/// either not there yet or there with the same content. So a model never meets another's file of
/// the same name, and the same model comes to the same place again.
QString placeForModel(const ModelFiles& files, const QString& base)
{
    const auto fits = [&](const QString& folder) {
        return std::all_of(files.relativePaths.cbegin(), files.relativePaths.cend(),
                           [&](const QString& relative) {
                               const QString target = QDir(folder).filePath(relative);
                               return !entryExists(target)
                                      || sameContent(QDir(files.folder).filePath(relative), target);
                           });
    };
    const QString name = QFileInfo(files.relativePaths.first()).completeBaseName();
    QString place = base;
    for (int n = 1; !fits(place); ++n)
        place = QDir(base).filePath(n == 1 ? name : QString("%1 %2").arg(name).arg(n));
    return place;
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

/// Takes what the importing needs to hear besides the copies.
struct ImportNotes
{
    const ProjectFiles::ImportFailed& failed;
    QList<Failure>* unreadable;
    QList<FarFile>& farFiles;
};

/// The model and its files go to the destination, or into a folder of their own there, where
/// another model's files of the same names are in the way.
void copyModelInto(const QString& destination, const QFileInfo& source, const QString& root,
                   QList<AssetPtr>& copies, const ImportNotes& notes)
{
    QString failure;
    const ModelFiles files = filesOfModel(source.filePath(), &failure);
    const QString place = placeForModel(files, destination);
    // It came before, and an import replaces nothing.
    if (entryExists(QDir(place).filePath(source.fileName())))
        return notes.failed(source);
    copyModelFiles(files, place, root, copies);
    if (!QFileInfo(QDir(place).filePath(source.fileName())).isFile())
        return notes.failed(source);

    noteFarFiles(files, place, notes.farFiles);
    if (!failure.isEmpty() && notes.unreadable)
        notes.unreadable->append(
            {QString("\"%1\" can't be read as a model. %2").arg(source.fileName(), failure)});
}

void copyInto(const QString& destination, const QFileInfo& source, const QString& root,
              QList<AssetPtr>& copies, const ImportNotes& notes)
{
    const QString target = QDir(destination).filePath(source.fileName());
    // It came already, with a model that needs it.
    if (!source.isDir() && std::any_of(copies.cbegin(), copies.cend(), [&](const AssetPtr& copy) {
            return copy->path == target;
        }))
        return;
    if (source.isFile() && classifyAsset(source) == AssetType::Model && !entryExists(target))
        return copyModelInto(destination, source, root, copies, notes);

    const bool copied =
        !entryExists(target)
        && (source.isDir() ? source.isReadable() && QDir().mkdir(target)
                           : source.isFile() && QFile::copy(source.filePath(), target));
    if (!copied)
        return notes.failed(source);

    copies.append(AssetManager::addPath(target));
    if (source.isDir()) {
        for (const QFileInfo& entry : entriesOf(source, QDir::Dirs | QDir::Files))
            copyInto(target, entry, root, copies, notes);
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
                                     const ImportFailed& failed, QList<Failure>* unreadable,
                                     QStringList* leftBehind) const
{
    QList<FarFile> farFiles;
    const ImportNotes notes{failed, unreadable, farFiles};
    QList<AssetPtr> copies;
    for (const QString& path : paths) {
        const QFileInfo source(QDir::cleanPath(path));
        if (!holds(destination) || (source.isDir() && LoopSearch(destination).findsLoopIn(source)))
            failed(source);
        else
            copyInto(destination, source, root, copies, notes);
    }
    if (leftBehind)
        *leftBehind = leftBehindOf(farFiles, root);
    return copies;
}

Failure ProjectFiles::leftBehindFailure(const QStringList& files)
{
    QStringList names;
    for (const QString& file : files)
        names.append(QDir::toNativeSeparators(file));
    return {QString("A model uses files outside its own folder, which can't come with it, so it "
                    "is drawn without them:\n%1\n\nTo keep them, put them in the model's folder "
                    "or below it, and bring the model in again.")
                .arg(names.join('\n'))};
}

Result<QString> ProjectFiles::adopt(const QString& path, const QString& subfolder,
                                    QList<AssetPtr>* copied, QStringList* leftBehind) const
{
    const QFileInfo source(path);
    // Whatever can't be found is left for the caller to report as it reads it.
    if (!source.isFile() || root.isEmpty() || holds(source.path()))
        return path;

    ModelFiles files{source.absolutePath(), {source.fileName()}, {}};
    if (classifyAsset(source) == AssetType::Model) {
        QString failure;
        files = filesOfModel(path, &failure);
        if (!failure.isEmpty())
            return Failure{
                QString("\"%1\" can't be read as a model. %2").arg(source.fileName(), failure)};
    }

    const QString destination = placeForModel(files, QDir(root).filePath(subfolder));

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
    if (leftBehind) {
        QList<FarFile> farFiles;
        noteFarFiles(files, destination, farFiles);
        *leftBehind = leftBehindOf(farFiles, root);
    }
    return copy;
}
