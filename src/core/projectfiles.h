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

    /// The files that copied models look for but are drawn without, so that the user can be told.
    struct Absent
    {
        /// Those beyond a model's folder, which can't come with it.
        QStringList leftBehind;
        /// Those that weren't there to bring.
        QStringList missing;

        bool isEmpty() const { return leftBehind.isEmpty() && missing.isEmpty(); }
        QString title() const;
        /// What to tell the user of them.
        Failure failure() const;
    };

    /// Copies files and whole folders into the destination, and gives the copies' records.
    /// It replaces nothing, and leaves out a folder whose copying would never end. A model's
    /// companion files (modelCompanions) come with it, at the places where it looks for them;
    /// where another's file is in the way of a name that it looks for, found or not, or where a
    /// file that it brings would answer a name that a model of the world (in the asset list)
    /// looks for, the model and its files go into a folder of their own, as with adopt. A folder's
    /// models come before the rest of it, a file that came with a model doesn't come again, and a
    /// folder that a model's files made is filled with what the dropped folder holds: only one
    /// that was there before is refused. Unreadable, when given, hears which models can't be read,
    /// and why.
    ///
    /// A model brings only the files at or below its own folder. Those that it needs from beyond,
    /// and that its copy doesn't find in the world, and those that it looks for but doesn't have,
    /// go to absent, once each, so that the user can be told.
    QList<AssetPtr> import(const QStringList& paths, const QString& destination,
                           const ImportFailed& failed, QList<Failure>* unreadable = nullptr,
                           Absent* absent = nullptr) const;

    /// The path in the world of a file that is to be used in it: the file itself when it lies in
    /// the world's folder already, otherwise a copy in that subfolder, with a model's companion
    /// files beside it. A file that is there already with the same content is used as it is, and
    /// where a different one is in the way, or where the copy would answer a name that a model of
    /// the world looks for, the copy goes into a folder of its own. A model that can't be read is
    /// not copied.
    /// The copies' records go to copies, and the files that a copied model is drawn without, as
    /// with import, to absent.
    Result<QString> adopt(const QString& path, const QString& subfolder,
                          QList<AssetPtr>* copies = nullptr, Absent* absent = nullptr) const;

private:
    /// Whether the folder exists and, with its links resolved, is the world's or lies below it.
    bool holds(const QString& folder) const;
    /// Its path with links resolved, and as it was given when that differs.
    QStringList worldFolder() const;

    QString root;
    QString given;
};
