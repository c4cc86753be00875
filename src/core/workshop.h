#pragma once

#include <QTemporaryDir>

#include <optional>

/// A hidden folder for work that is renamed into place once it is complete. It is removed with this
/// object or, if the program is killed, by the next workshop that is set up beside it.
class Workshop
{
public:
    explicit Workshop(const QString& parentFolder);
    ~Workshop();

    /// Whether that file name is of the kind that workshops have. Nothing else may be given one.
    static bool isWorkshopName(const QString& name);

    /// Whether a workshop at that path is held by a running editor, this one included.
    static bool isInUse(const QString& path);

    /// Removes the workshops in that folder that no running editor holds, as setting one up does.
    /// Only under a LibraryHold too.
    static void sweep(const QString& parentFolder);

    bool isValid() const { return folder->isValid(); }
    QString path() const { return folder->path(); }
    QString filePath(const QString& name) const { return folder->filePath(name); }

private:
    /// Made once the parent folder is held.
    std::optional<QTemporaryDir> folder;
    /// Tells other running editors that the folder is in use. The system drops it with the process.
    int lock = -1;
};
