#include "core/files.h"

#include <QDir>
#include <QSet>

#include <algorithm>

namespace {

class FolderWalk
{
public:
    explicit FolderWalk(FolderContent content)
    {
        if (content == FolderContent::All)
            filters |= QDir::Hidden | QDir::System;
    }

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

bool isWithin(const QString& path, const QString& folder)
{
    return !folder.isEmpty() && path.startsWith(folder)
           && (path.size() == folder.size() || folder.endsWith('/') || path[folder.size()] == '/');
}

QString relocatePath(const QString& path, const QString& oldFolder, const QString& newFolder)
{
    return isWithin(path, oldFolder) ? newFolder + path.midRef(oldFolder.size()) : path;
}

QFileInfoList listFolderTree(const QString& folder, FolderContent content)
{
    FolderWalk walk(content);
    if (QFileInfo(folder).isDir())
        walk.enter(folder, false);
    return walk.entries;
}
