#pragma once

#include "core/assetmanager.h"
#include "core/result.h"

#include <functional>

class QFileInfo;

/// Changes the files of the open world, and keeps the asset list in step with the disk. It acts
/// only inside the world's folder, and never follows a link out of it.
class ProjectFiles
{
public:
    /// Hears of each file or folder that couldn't be imported.
    using ImportFailed = std::function<void(const QFileInfo& source)>;

    explicit ProjectFiles(const QString& projectFolder);

    /// Gives the folder's path, also when it was there already.
    Result<QString> createFolder(const QString& parent, const QString& name) const;
    /// Whether remove may take that path, so that the user is asked only about what can go.
    Status checkRemovable(const QString& path) const;
    /// Removes a file, or a folder with all in it; of a link, only the link.
    Status remove(const QString& path) const;

    /// Copies files and whole folders into the destination, and gives the copies' records.
    /// It replaces nothing, and leaves out a folder whose copying would never end.
    QList<AssetPtr> import(const QStringList& paths, const QString& destination,
                           const ImportFailed& failed) const;

private:
    /// Whether the folder exists and, with its links resolved, is the world's or lies below it.
    bool holds(const QString& folder) const;

    QString root;
};
