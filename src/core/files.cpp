/*
 * Renames, copies, removes, lists and identifies files and folders, and reports a failed system
 * call by a false or empty result. Paths pass through QFile::encodeName before they reach POSIX or
 * std::filesystem. A link counts as an entry of its own in entryExists, entryIdentity and
 * removeFolder, while fileStamp looks at its target.
 */
#include "core/files.h"

#include <QDir>
#include <QSet>

#include <algorithm>
#include <filesystem>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

namespace {

std::filesystem::path nativePath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

class FolderWalk
{
public:
    explicit FolderWalk(FolderContent content)
    {
        if (content == FolderContent::All)
            filters |= QDir::Hidden | QDir::System;
    }

    // An entry is followed at once by what lies below it. openFolders holds the real paths of the
    // folders being walked, outermost first, for shouldFollow to check, and behindLink stays set
    // for everything below a followed link.
    void enter(const QFileInfo& folder, bool behindLink)
    {
        openFolders.append(folder.canonicalFilePath());
        const QDir listing(folder.absoluteFilePath());
        for (const QFileInfo& entry : listing.entryInfoList(filters, QDir::Unsorted)) {
            entries.append(entry);
            if (entry.isDir() && (!entry.isSymLink() || shouldFollow(entry, behindLink)))
                enter(entry, behindLink || entry.isSymLink());
        }
        openFolders.removeLast();
    }

    QFileInfoList entries;

private:
    bool shouldFollow(const QFileInfo& link, bool behindLink)
    {
        const QString target = link.canonicalFilePath();
        // A link to /w found in /w/A isn't followed: the open folder /w/A lies within /w, and the
        // walk would go round in circles.
        const auto leadsBack = [&](const QString& open) { return isWithin(open, target); };
        if (std::any_of(openFolders.cbegin(), openFolders.cend(), leadsBack))
            return false;
        // Folders that all link to each other would be walked in every possible order.
        if (behindLink && followed.contains(target))
            return false;
        followed.insert(target);
        return true;
    }

    QDir::Filters filters = QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot;
    QStringList openFolders;
    QSet<QString> followed;
};

} // namespace

bool isPlainFileName(const QString& name)
{
    const auto isForbidden = [](QChar c) { return c == '/' || c == '\\' || c < ' '; };
    return !name.isEmpty() && name != "." && name != ".."
           && std::none_of(name.cbegin(), name.cend(), isForbidden);
}

QString relocatePath(const QString& path, const QString& oldFolder, const QString& newFolder)
{
    // With /w/old renamed to /w/new, "/w/old/a.png" loses its first 6 characters, and "/a.png"
    // goes behind the new folder.
    return isWithin(path, oldFolder) ? newFolder + path.midRef(oldFolder.size()) : path;
}

bool entryExists(const QString& path)
{
    // The first test looks at a link's target, so a link that leads nowhere needs the second.
    const QFileInfo entry(path);
    return entry.exists() || entry.isSymLink();
}

QString entryIdentity(const QString& path)
{
    struct stat status;
    if (::lstat(QFile::encodeName(path), &status) != 0)
        return {};
    return QString("%1:%2").arg(quint64(status.st_dev)).arg(quint64(status.st_ino));
}

FileStamp fileStamp(const QString& path)
{
    struct stat status;
    if (::stat(QFile::encodeName(path), &status) != 0)
        return {};
    return {qint64(status.st_size),
            qint64(status.st_mtim.tv_sec) * 1000000000 + qint64(status.st_mtim.tv_nsec),
            quint64(status.st_ino)};
}

bool moveEntry(const QString& from, const QString& to)
{
    // The kernel checks and renames in one step, so this call can't overwrite an entry that has
    // just appeared.
    if (::renameat2(AT_FDCWD, QFile::encodeName(from), AT_FDCWD, QFile::encodeName(to),
                    RENAME_NOREPLACE)
        == 0)
        return true;
    // Some file systems can't be asked not to replace.
    return errno == EINVAL && !entryExists(to) && renameEntry(from, to);
}

bool renameEntry(const QString& from, const QString& to)
{
    std::error_code error;
    std::filesystem::rename(nativePath(from), nativePath(to), error);
    return !error;
}

bool removeFolder(const QString& folder)
{
    // QDir takes an empty path for the current directory.
    if (folder.isEmpty())
        return false;
    // Of a link only the link itself goes, and the folder it leads to stays.
    return QFileInfo(folder).isSymLink() ? QFile::remove(folder) : QDir(folder).removeRecursively();
}

bool copyFolder(const QString& folder, const QString& target)
{
    using Options = std::filesystem::copy_options;
    std::error_code error;
    // The slash makes a folder that is itself a link count as the folder behind it, where
    // copy_symlinks would copy just the link. Links inside stay links. A file that already exists
    // in the target makes the copy fail.
    std::filesystem::copy(nativePath(folder + '/'), nativePath(target),
                          Options::recursive | Options::copy_symlinks, error);
    return !error;
}

QFileInfoList listFolderTree(const QString& folder, FolderContent content)
{
    FolderWalk walk(content);
    // The folder itself isn't listed, and a path that is no folder gives an empty list.
    if (QFileInfo(folder).isDir())
        walk.enter(folder, false);
    return walk.entries;
}
