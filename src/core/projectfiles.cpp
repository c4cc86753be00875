#include "core/projectfiles.h"

#include "core/files.h"
#include "graphics/modelimport.h"

#include <QDir>
#include <QSet>

#include <optional>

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

/// A model and the files that it looks for, by their paths relative to the model's folder. Only
/// files at or below that folder come along: a copy goes nowhere but where the model goes, and
/// the model looks for them from its own folder.
struct ModelFiles
{
    QString folder;
    /// The model itself first, and the files that come with it.
    QStringList relativePaths;
    /// Those that it needs from beyond its folder.
    QStringList beyond;
    /// Those that it looks for but that aren't there, within its folder or beyond.
    QStringList missing;
};

bool liesBeyond(const QString& relative)
{
    return relative.startsWith("../") || !QDir::isRelativePath(relative);
}

ModelFiles filesOfModel(const QString& model, QString* failure)
{
    const QFileInfo file(model);
    ModelFiles files{file.absolutePath(), {file.fileName()}, {}, {}};
    const QDir folder(files.folder);
    const ovra::ModelCompanions companions = ovra::modelCompanions(model, failure);
    for (const QString& companion : companions.found) {
        const QString relative = folder.relativeFilePath(companion);
        (liesBeyond(relative) ? files.beyond : files.relativePaths).append(relative);
    }
    for (const QString& absent : companions.missing)
        files.missing.append(folder.relativeFilePath(absent));
    return files;
}

/// A file that a model's copy looks for but that doesn't come with it: one from beyond the model's
/// folder, or one that isn't there at all.
struct FarFile
{
    QString source;
    QString target;
    bool missing = false;
};

void noteFarFiles(const ModelFiles& files, const QString& place, QList<FarFile>& farFiles)
{
    const auto note = [&](const QStringList& relativePaths, bool missing) {
        for (const QString& relative : relativePaths) {
            farFiles.append({QDir::cleanPath(QDir(files.folder).filePath(relative)),
                             QDir::cleanPath(QDir(place).filePath(relative)), missing});
        }
    };
    note(files.beyond, false);
    note(files.missing, true);
}

/// The far files that the copies don't find, once each: those that no other copy, such as that of
/// a folder around the model, put where they are looked for in the world.
ProjectFiles::Absent absentOf(const QList<FarFile>& farFiles, const QString& root)
{
    ProjectFiles::Absent absent;
    for (const FarFile& file : farFiles) {
        const bool inWorld = isWithin(QFileInfo(file.target).canonicalFilePath(), root);
        // What wasn't there may have been brought by the user since.
        const bool found = inWorld
                           && (file.missing ? QFileInfo(file.target).isFile()
                                            : sameContent(file.source, file.target));
        QStringList& list = file.missing ? absent.missing : absent.leftBehind;
        if (!found && !list.contains(file.source))
            list.append(file.source);
    }
    return absent;
}

/// Where a model's files can go without replacing any, and where it meets no other's file under a
/// name that it looks for: the folder itself, or else the first of the folders named after the
/// model within it ("crate", "crate 2", ...) where each name that the model looks for, found or
/// not, is either free or has the model's own file. So the same model comes to the same place
/// again.
///
/// From all folders named after the model, it looks beyond them at the same places. Where
/// another's file is in the way there, the model goes to the first place that keeps free at least
/// the names within its own folder.
QString placeForModel(const ModelFiles& files, const QString& base)
{
    const auto fits = [&](const QString& folder, const QStringList& relativePaths) {
        return std::all_of(
            relativePaths.cbegin(), relativePaths.cend(), [&](const QString& relative) {
                const QString target = QDir::cleanPath(QDir(folder).filePath(relative));
                return !entryExists(target)
                       || (!files.missing.contains(relative)
                           && sameContent(QDir(files.folder).filePath(relative), target));
            });
    };
    QStringList within = files.relativePaths;
    QStringList beyond = files.beyond;
    for (const QString& relative : files.missing)
        (liesBeyond(relative) ? beyond : within).append(relative);

    const QString name = QFileInfo(files.relativePaths.first()).completeBaseName();
    std::optional<QString> firstFit;
    for (int n = 0;; ++n) {
        const QString place =
            n == 0 ? base : QDir(base).filePath(n == 1 ? name : QString("%1 %2").arg(name).arg(n));
        if (!fits(place, within))
            continue;
        if (fits(place, beyond))
            return place;
        if (!firstFit)
            firstFit = place;
        // A folder that isn't there yet keeps all names within it free, and the next would see
        // the same beyond it.
        if (!entryExists(place))
            return *firstFit;
    }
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
                                     Absent* absent) const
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
    if (absent)
        *absent = absentOf(farFiles, root);
    return copies;
}

QString ProjectFiles::Absent::title() const
{
    return leftBehind.isEmpty() ? "Some files are missing" : "Some files were left behind";
}

Failure ProjectFiles::Absent::failure() const
{
    const auto names = [](const QStringList& files) {
        QStringList names;
        for (const QString& file : files)
            names.append(QDir::toNativeSeparators(file));
        return names.join('\n');
    };
    QStringList paragraphs;
    if (!leftBehind.isEmpty())
        paragraphs.append(
            QString("A model uses files outside its own folder, which can't come with it, so it "
                    "is drawn without them:\n%1\n\nTo keep them, put them in the model's folder "
                    "or below it, and bring the model in again.")
                .arg(names(leftBehind)));
    if (!missing.isEmpty())
        paragraphs.append(QString("A model looks for files that aren't there, so it is drawn "
                                  "without them:\n%1\n\nIt finds them when they are brought to the "
                                  "same places beside its copy in the world.")
                              .arg(names(missing)));
    return {paragraphs.join("\n\n")};
}

Result<QString> ProjectFiles::adopt(const QString& path, const QString& subfolder,
                                    QList<AssetPtr>* copied, Absent* absent) const
{
    const QFileInfo source(path);
    // Whatever can't be found is left for the caller to report as it reads it.
    if (!source.isFile() || root.isEmpty() || holds(source.path()))
        return path;

    ModelFiles files{source.absolutePath(), {source.fileName()}, {}, {}};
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
    if (absent) {
        QList<FarFile> farFiles;
        noteFarFiles(files, destination, farFiles);
        *absent = absentOf(farFiles, root);
    }
    return copy;
}
