#include "core/projectfiles.h"

#include "core/files.h"
#include "graphics/modelimport.h"

#include <QDir>
#include <QHash>
#include <QMultiHash>
#include <QSet>

#include <algorithm>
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

/// The path with its links resolved as far as it exists, so that paths of files that are still to
/// come can be compared.
QString resolved(const QString& path)
{
    QString existing = QDir::cleanPath(path);
    QStringList rest;
    while (!QFileInfo::exists(existing) && QFileInfo(existing).path() != existing) {
        rest.prepend(QFileInfo(existing).fileName());
        existing = QFileInfo(existing).path();
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    rest.prepend(canonical.isEmpty() ? existing : canonical);
    return QDir::cleanPath(rest.join('/'));
}

/// The files that the world's models look for from their folders, found or not, so that no other
/// model brings one under such a name. Letter case is ignored: the world may be opened, or its
/// archive unpacked, on a disk that ignores it.
class SoughtFiles
{
public:
    /// Those of the models in the asset list, of the world whose folder has those paths. What
    /// the world's opening read of them is used, and a model that no one has read, or whose files
    /// have changed since, is read again.
    explicit SoughtFiles(const QStringList& worldFolder) : worldFolder(worldFolder)
    {
        for (const AssetPtr& asset : qAsConst(AssetManager::getAssets())) {
            if (asset->type != AssetType::Model)
                continue;
            if (!asset->lookups || !asset->lookups->isCurrent(asset->path)) {
                const ovra::ModelCompanions companions = ovra::modelCompanions(asset->path);
                asset->lookups =
                    ModelLookups::of(asset->path, companions.found + companions.missing);
            }
            add(asset->path, *asset->lookups);
        }
    }

    void add(const QString& model, const ModelLookups& lookups)
    {
        const QString folder = QFileInfo(model).absolutePath() + '/';
        const QString seeker = keyOf(model);
        for (const QString& relative : lookups.relativePaths)
            seekers.insert(keyOf(folder + relative), seeker);
    }

    /// Whether a model other than the one at that path looks for the file.
    bool byAnotherThan(const QString& file, const QString& model) const
    {
        const QString own = keyOf(model);
        const auto found = seekers.equal_range(keyOf(file));
        return std::any_of(found.first, found.second,
                           [&](const QString& seeker) { return seeker != own; });
    }

private:
    /// Within the world, by the path from its folder, which needs no look at the disk.
    QString keyOf(const QString& path) const
    {
        const QString clean = QDir::cleanPath(path);
        for (const QString& folder : worldFolder) {
            if (clean.startsWith(folder) && clean.midRef(folder.size()).startsWith('/'))
                return clean.mid(folder.size()).toCaseFolded();
        }
        return resolved(clean).toCaseFolded();
    }

    /// The forms of the world folder's path.
    const QStringList worldFolder;
    QMultiHash<QString, QString> seekers;
};

/// Whether something in a file's folder has its name but for letter case, with each folder read
/// once.
class OtherCases
{
public:
    bool has(const QString& path)
    {
        const QFileInfo file(path);
        auto names = folders.find(file.path());
        if (names == folders.end()) {
            QSet<QString> folded;
            for (const QString& name : QDir(file.path())
                                           .entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                      | QDir::NoDotAndDotDot))
                folded.insert(name.toCaseFolded());
            names = folders.insert(file.path(), folded);
        }
        return names->contains(file.fileName().toCaseFolded()) && !entryExists(path);
    }

private:
    QHash<QString, QSet<QString>> folders;
};

/// What an import has brought so far.
struct Arrivals
{
    /// The records of the copies.
    QList<AssetPtr> copies;
    /// The folders that models' files made.
    QSet<QString> madeFolders;
    /// The files that came with models, by their sources' paths.
    QSet<QString> broughtSources;
};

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
/// not, is either free or has the model's own file, and where none of the files that it brings
/// answers a name that another model of the world looks for. So the same model comes to the same
/// place again. Names that differ only in letter case count as the same.
///
/// From all folders named after the model, it looks beyond them at the same places. Where
/// another's file is in the way there, the model goes to the first place that keeps free at least
/// the names within its own folder.
QString placeForModel(const ModelFiles& files, const QString& base, const SoughtFiles& sought)
{
    OtherCases otherCases;
    const auto clashes = [&](const QString& folder, const QString& relative) {
        const QString target = QDir::cleanPath(QDir(folder).filePath(relative));
        if (entryExists(target))
            return files.missing.contains(relative)
                   || !sameContent(QDir(files.folder).filePath(relative), target);
        if (otherCases.has(target))
            return true;
        // Another model would take it for its own.
        return files.relativePaths.contains(relative)
               && sought.byAnotherThan(target, QDir(folder).filePath(files.relativePaths.first()));
    };
    const auto fits = [&](const QString& folder, const QStringList& relativePaths) {
        return std::none_of(relativePaths.cbegin(), relativePaths.cend(),
                            [&](const QString& relative) { return clashes(folder, relative); });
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
/// The model's record learns what its copy looks for, and so does sought.
void copyModelFiles(const ModelFiles& files, const QString& destination, const QString& root,
                    Arrivals& arrivals, SoughtFiles* sought = nullptr)
{
    QList<AssetPtr>& copies = arrivals.copies;
    QStringList companions;
    for (const QStringList* relativePaths : {&files.relativePaths, &files.beyond, &files.missing}) {
        for (const QString& relative : *relativePaths)
            companions.append(QDir::cleanPath(QDir(destination).filePath(relative)));
    }
    const QString model = companions.takeFirst();
    const int known = copies.size();

    for (const QString& relative : files.relativePaths) {
        const QString target = QDir::cleanPath(QDir(destination).filePath(relative));
        const QString source = QFileInfo(QDir(files.folder).filePath(relative)).canonicalFilePath();
        if (entryExists(target)) {
            // The place was chosen so that what is there is the model's own.
            if (!source.isEmpty())
                arrivals.broughtSources.insert(source);
            continue;
        }
        const QString folder = QFileInfo(target).path();
        QStringList newFolders;
        for (QString missing = folder; !QFileInfo::exists(missing);
             missing = QFileInfo(missing).path())
            newFolders.prepend(missing);
        // A folder on the way may be a link out of the world.
        if (!QDir().mkpath(folder) || !isWithin(QFileInfo(folder).canonicalFilePath(), root))
            continue;
        for (const QString& made : qAsConst(newFolders)) {
            copies.append(AssetManager::addPath(made));
            arrivals.madeFolders.insert(QDir::cleanPath(made));
        }
        if (!source.isEmpty() && QFile::copy(source, target)) {
            copies.append(AssetManager::addPath(target));
            arrivals.broughtSources.insert(source);
        }
    }

    const ModelLookups lookups = ModelLookups::of(model, companions);
    if (sought)
        sought->add(model, lookups);
    for (int i = known; i < copies.size(); ++i) {
        if (copies[i]->type == AssetType::Model && copies[i]->path == model)
            copies[i]->lookups = lookups;
    }
}

/// Takes what the importing needs to hear besides the copies.
struct ImportNotes
{
    const ProjectFiles::ImportFailed& failed;
    QList<Failure>* unreadable;
    QList<FarFile>& farFiles;
    const QStringList& worldFolder;
    /// Found out when the first model comes, and kept up to date with each.
    std::optional<SoughtFiles>& sought;
};

/// The model and its files go to the destination, or into a folder of their own there, where
/// another model's files of the same names are in the way.
void copyModelInto(const QString& destination, const QFileInfo& source, const QString& root,
                   Arrivals& arrivals, const ImportNotes& notes)
{
    QString failure;
    const ModelFiles files = filesOfModel(source.filePath(), &failure);
    if (!notes.sought)
        notes.sought.emplace(notes.worldFolder);
    const QString place = placeForModel(files, destination, *notes.sought);
    // It came before, and an import replaces nothing.
    if (entryExists(QDir(place).filePath(source.fileName())))
        return notes.failed(source);
    copyModelFiles(files, place, root, arrivals, &*notes.sought);
    if (!QFileInfo(QDir(place).filePath(source.fileName())).isFile())
        return notes.failed(source);

    noteFarFiles(files, place, notes.farFiles);
    if (!failure.isEmpty() && notes.unreadable)
        notes.unreadable->append(
            {QString("\"%1\" can't be read as a model. %2").arg(source.fileName(), failure)});
}

void copyInto(const QString& destination, const QFileInfo& source, const QString& root,
              Arrivals& arrivals, const ImportNotes& notes)
{
    const QString target = QDir::cleanPath(QDir(destination).filePath(source.fileName()));
    // It came already, with a model that needs it, where the model went.
    if (!source.isDir() && arrivals.broughtSources.contains(source.canonicalFilePath()))
        return;
    if (source.isFile() && classifyAsset(source) == AssetType::Model && !entryExists(target))
        return copyModelInto(destination, source, root, arrivals, notes);

    // A folder that a model's files made is filled up; one that was there before is refused.
    const bool made = source.isDir() && arrivals.madeFolders.contains(target);
    const bool copied =
        made
        || (!entryExists(target)
            && (source.isDir() ? source.isReadable() && QDir().mkdir(target)
                               : source.isFile() && QFile::copy(source.filePath(), target)));
    if (!copied)
        return notes.failed(source);

    if (!made)
        arrivals.copies.append(AssetManager::addPath(target));
    if (source.isDir()) {
        QFileInfoList entries = entriesOf(source, QDir::Dirs | QDir::Files);
        // The models first, so that each brings its files to where it goes, whatever their names.
        std::stable_partition(entries.begin(), entries.end(), [](const QFileInfo& entry) {
            return entry.isFile() && classifyAsset(entry) == AssetType::Model;
        });
        for (const QFileInfo& entry : qAsConst(entries))
            copyInto(target, entry, root, arrivals, notes);
    }
}

} // namespace

ProjectFiles::ProjectFiles(const QString& projectFolder)
    : root(projectFolder.isEmpty() ? QString() : QFileInfo(projectFolder).canonicalFilePath()),
      given(projectFolder.isEmpty() ? QString()
                                    : QDir::cleanPath(QFileInfo(projectFolder).absoluteFilePath()))
{}

QStringList ProjectFiles::worldFolder() const
{
    return given == root ? QStringList{root} : QStringList{root, given};
}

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
    std::optional<SoughtFiles> sought;
    const ImportNotes notes{failed, unreadable, farFiles, worldFolder(), sought};
    Arrivals arrivals;
    for (const QString& path : paths) {
        const QFileInfo source(QDir::cleanPath(path));
        if (!holds(destination) || (source.isDir() && LoopSearch(destination).findsLoopIn(source)))
            failed(source);
        else
            copyInto(destination, source, root, arrivals, notes);
    }
    if (absent)
        *absent = absentOf(farFiles, root);
    return arrivals.copies;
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

    const QString destination =
        placeForModel(files, QDir(root).filePath(subfolder), SoughtFiles(worldFolder()));

    Arrivals arrivals;
    const bool isNew = !QFileInfo::exists(destination);
    if (!QDir().mkpath(destination) || !holds(destination))
        return outsideWorld;
    if (isNew)
        arrivals.copies.append(AssetManager::addPath(destination));
    copyModelFiles(files, destination, root, arrivals);
    if (copied)
        *copied = arrivals.copies;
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
