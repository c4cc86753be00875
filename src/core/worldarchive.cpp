#include "core/worldarchive.h"

#include "core/filereading.h"
#include "core/files.h"
#include "core/workshop.h"
#include "core/worldstore.h"
#include "io/binaryjson.h"
#include "io/scenedocument.h"
#include "zip/zip.h"

#include <QStorageInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

namespace {

const QString copySuffix = ".db";
/// The largest scene with room to spare for its picture. The row is read into memory whole.
constexpr quint64 maxCopySize = BinaryJson::maxSize + (32 << 20);

const Failure notWritten{"The archive could not be written. The disk may be full, the folder "
                         "read-only, or the world larger than 4 GB."};
const Failure damaged{"The archive is damaged, or is not a zip archive."};

// Writing

using Entry = ArchiveEntry;

Failure unreadable(const QString& name)
{
    return {QString("\"%1\" could not be read.").arg(name)};
}

Result<QVector<Entry>> listWorldFiles(const QString& folder, const QString& archivePath)
{
    if (entryExists(folder) && !QDir(folder).isReadable())
        return unreadable(folder);

    const QString oldArchive = QFileInfo(archivePath).canonicalFilePath();
    QVector<Entry> entries;
    for (const QFileInfo& file : listFolderTree(folder, FolderContent::All)) {
        const QString name = QDir(folder).relativeFilePath(file.filePath());
        if (const QStringList parts = name.split('/');
            std::any_of(parts.begin(), parts.end(), Workshop::isWorkshopName))
            continue;
        if (!file.isReadable() || !(file.isFile() || file.isDir()))
            return unreadable(name);
        if (!ZipArchive::isSafeEntryName(name))
            return Failure{QString("An archive can't hold a file named \"%1\".").arg(name)};

        if (file.isDir())
            entries.append({name + '/', {}});
        else if (file.canonicalFilePath() != oldArchive)
            entries.append({name, file.filePath()});
    }
    return entries;
}

/// The world's name, unless a file of the world has that or it looks like a drive.
QString nameOfCopy(const ProjectRecord& world)
{
    QString name = world.getProjectName() + copySuffix;
    while (!ZipArchive::isSafeEntryName(name) || entryExists(world.getFilePath() + '/' + name))
        name.prepend('_');
    return name;
}

/// Otherwise a power cut after the rename could leave an empty file in the old archive's place.
bool flushToDisk(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && ::fsync(file.handle()) == 0;
}

Status writeEntries(const QString& path, const QVector<Entry>& entries)
{
    ZipArchive::HandlePtr zip = ZipArchive::open(path, ZipArchive::defaultLevel, 'w');
    for (const Entry& entry : entries) {
        if (ZipArchive::openEntry(zip.get(), entry.name) != 0)
            return notWritten;
        const bool copied =
            entry.path.isEmpty() || ZipArchive::writeEntryFromFile(zip.get(), entry.path) == 0;
        // Closing fails after any failed write, so what is left over is the reading.
        if (ZipArchive::closeEntry(zip.get()) != 0)
            return notWritten;
        if (!copied)
            return unreadable(entry.name);
    }
    if (ZipArchive::close(std::move(zip)) != 0 || !flushToDisk(path))
        return notWritten;
    return {};
}

// Reading

Status checkEntries(const QVector<ZipArchive::EntryInfo>& entries, const QString& archivePath,
                    const QString& folder)
{
    // Doubles, so that absurd sizes can't wrap around.
    double size = 0;
    double compressedSize = 0;
    for (const ZipArchive::EntryInfo& entry : entries) {
        if (!ZipArchive::isSafeEntryName(entry.name))
            return Failure{"The archive names a file outside its own folder."};
        if (entry.isLink)
            return Failure{QString("The archive holds links, such as \"%1\", and a world can't "
                                   "hold any. Make the archive again without them.")
                               .arg(entry.name)};
        size += double(entry.size);
        compressedSize += double(entry.compressedSize);
    }

    // Entries that share their data are how a small archive fills a disk.
    if (compressedSize > double(QFileInfo(archivePath).size()))
        return damaged;
    const QStorageInfo disk(folder);
    if (disk.isValid() && disk.bytesTotal() > 0 && size > double(disk.bytesAvailable()))
        return Failure{"There is not enough room on the disk for this world."};
    return {};
}

/// The desktop decodes it at every start. The program writes a PNG of a few hundred pixels.
bool isModestPicture(QByteArray png)
{
    constexpr int maxSide = 4096;
    constexpr int maxBytes = 16 << 20;
    if (!ovra::isPngData(png))
        return false;
    const QSize size = ovra::imageDataSize(png);
    return png.size() <= maxBytes && size.isValid()
           && std::max(size.width(), size.height()) <= maxSide;
}

Result<ProjectRow> checkRow(ProjectRow row)
{
    constexpr int maxTextSize = 64;
    if (!checkWorldName(row.name))
        return Failure{"The world in the archive has a name that can't be used."};
    if (!isPlainFileName(row.guid) || row.guid.size() > maxTextSize
        || !decodeSceneDocument(row.scene))
        return Failure{"The world in the archive is damaged."};

    row.lastWritten.truncate(maxTextSize);
    row.lastAccessed.truncate(maxTextSize);
    if (!row.thumbnail.isEmpty() && !isModestPicture(row.thumbnail))
        row.thumbnail.clear();
    return row;
}

/// Reads the library's copy and removes it from among the world's files. Those may include
/// databases of their own, so it is the last one at the top that holds a world.
Result<ProjectRow> takeRow(const QVector<ZipArchive::EntryInfo>& entries, const QString& folder)
{
    QString unreadableCopy;
    for (auto entry = entries.crbegin(); entry != entries.crend(); ++entry) {
        const QString name = QDir::cleanPath(entry->name);
        const QString path = folder + '/' + name;
        if (name.contains('/') || !name.endsWith(copySuffix))
            continue;
        if (unreadableCopy.isEmpty())
            unreadableCopy = name;
        if (entry->size > maxCopySize)
            continue;
        if (const Result<ProjectRow> row = ProjectDatabase::readProjectDb(path)) {
            QFile::remove(path);
            return checkRow(*row);
        }
    }
    for (const ZipArchive::EntryInfo& entry : entries) {
        if (QDir::cleanPath(entry.name).endsWith(copySuffix) && entry.size <= maxCopySize
            && ProjectDatabase::readProjectDb(folder + '/' + entry.name))
            return Failure{QString("The archive's world, \"%1\", lies in a folder. Its \".db\" "
                                   "file must be at the archive's top.")
                               .arg(entry.name)};
    }
    if (!unreadableCopy.isEmpty()) {
        return Failure{QString("The world's file in the archive, \"%1\", is damaged or is not a "
                               "world's file.")
                           .arg(unreadableCopy)};
    }
    return Failure{"The archive holds no world."};
}

} // namespace

Result<ArchiveDraft> ArchiveDraft::take(ProjectDatabase& library, const ProjectRecord& world,
                                        const QString& archivePath)
{
    // Listed before anything is written, since the archive may be going into this very folder.
    Result<QVector<Entry>> entries = listWorldFiles(world.getFilePath(), archivePath);
    if (!entries)
        return entries.failure();
    Result<ProjectRow> row = library.fetchProjectRow(world.getProjectGuid());
    if (!row)
        return row.failure();

    ArchiveDraft draft;
    draft.entries = std::move(*entries);
    draft.row = std::move(*row);
    draft.copyName = nameOfCopy(world);
    draft.archivePath = QFileInfo(archivePath).absoluteFilePath();
    draft.drafts = std::make_unique<Workshop>(QFileInfo(archivePath).absolutePath());
    if (!draft.drafts->isValid())
        return notWritten;

    auto links = std::make_unique<Workshop>(QFileInfo(world.getFilePath()).path());
    QVector<Entry> linked = draft.entries;
    for (int index = 0; index < linked.size() && links->isValid(); ++index) {
        Entry& entry = linked[index];
        if (entry.path.isEmpty())
            continue;
        const QString link = links->filePath(QString::number(index));
        // The file that a symbolic link names, as the archive holds what it reads.
        if (::linkat(AT_FDCWD, QFile::encodeName(entry.path), AT_FDCWD, QFile::encodeName(link),
                     AT_SYMLINK_FOLLOW)
            != 0)
            return draft;
        entry.path = link;
    }
    if (links->isValid()) {
        draft.entries = std::move(linked);
        draft.links = std::move(links);
    }
    return draft;
}

ArchiveDraft::ArchiveDraft(ArchiveDraft&&) noexcept = default;
ArchiveDraft::~ArchiveDraft() = default;

Status ArchiveDraft::write() const
{
    // Where the next export, or the next editor to start, sweeps it away, should this one be
    // killed.
    const QString copyPath = (links ? *links : *drafts).filePath(copyName);
    if (const Status copied = ProjectDatabase::writeProjectDb(row, copyPath); !copied)
        return copied;
    QVector<Entry> all = entries;
    all.append({copyName, copyPath});

    const QString draft = drafts->filePath("archive");
    if (const Status written = writeEntries(draft, all); !written)
        return written;
    return renameEntry(draft, archivePath) ? Status() : notWritten;
}

Result<ProjectRow> unpackWorldArchive(const QString& archivePath, const QString& folder)
{
    const std::optional<QVector<ZipArchive::EntryInfo>> entries = ZipArchive::list(archivePath);
    if (!entries)
        return QFileInfo(archivePath).isReadable() ? damaged : unreadable(archivePath);

    QDir().mkpath(folder);
    if (const Status status = checkEntries(*entries, archivePath, folder); !status)
        return status.failure();
    if (ZipArchive::extract(archivePath, folder) != 0)
        return Failure{"The archive could not be unpacked. It is damaged, or the disk is full."};
    return takeRow(*entries, folder);
}
