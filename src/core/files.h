#pragma once

// File names, paths and folders, for code that must not stray outside a world's folder.

#include "core/paths.h"

#include <QFileInfoList>
#include <QString>

using ovra::isWithin;

/// Whether the text is exactly one path component: not empty, "." or "..", and without separators
/// or control characters.
bool isPlainFileName(const QString& name);

/// The path after oldFolder has become newFolder. A path elsewhere stays.
QString relocatePath(const QString& path, const QString& oldFolder, const QString& newFolder);

/// Whether anything has that path, a broken link included.
bool entryExists(const QString& path);

/// What tells a file or folder from all others on the machine, and stays with it when it is
/// renamed; empty when there is nothing at the path. A link is not followed.
QString entryIdentity(const QString& path);

/// What shows that a file has been written, replaced or removed since it was looked at.
struct FileStamp
{
    /// -1 when there is nothing.
    qint64 size = -1;
    qint64 modifiedNs = 0;
    quint64 identity = 0;

    bool operator==(const FileStamp& other) const
    {
        return size == other.size && modifiedNs == other.modifiedNs && identity == other.identity;
    }
    bool operator!=(const FileStamp& other) const { return !(*this == other); }
};

/// That of the file at the path, after links. It takes one look at the disk.
FileStamp fileStamp(const QString& path);

/// Renames a file or folder in one step, and never replaces anything.
bool moveEntry(const QString& from, const QString& to);

/// Renames a file or folder in one step, replacing a file that has the new path.
bool renameEntry(const QString& from, const QString& to);

/// Removes a folder with all in it; of a link, only the link. True also when there was none.
bool removeFolder(const QString& folder);

/// Copies a folder to a new one, with links as links. What was copied before a failure stays.
bool copyFolder(const QString& folder, const QString& target);

enum class FolderContent {
    /// Files and folders that aren't hidden.
    Visible,
    /// Also hidden ones, broken links, pipes and the like.
    All,
};

/// Everything below the folder, each folder before its content. A link to a folder is followed
/// unless it leads in a circle.
QFileInfoList listFolderTree(const QString& folder, FolderContent content);
