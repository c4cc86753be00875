#pragma once

// A world's zip archive: the content of its folder, and a one-row copy of the library.

#include "core/projectdatabase.h"

#include <memory>

class ProjectRecord;
class Workshop;

/// A file or, without a path, a folder, by its name in the archive.
struct ArchiveEntry
{
    QString name;
    QString path;
};

/// A world's archive as the world was at one moment, to be written later: its row, and the list of
/// its files. Where the disk allows it, the files are second links to the world's own, in a hidden
/// folder beside the world's, so the archive holds them as they were even if the world is changed
/// or removed meanwhile; nothing is copied. Elsewhere the files are the world's own, and the
/// archive must be written under the same hold.
class ArchiveDraft
{
public:
    /// Under a LibraryHold, as it also sets up the hidden folders. Leaves out the archive itself,
    /// should it lie in the world's folder.
    static Result<ArchiveDraft> take(ProjectDatabase& library, const ProjectRecord& world,
                                     const QString& archivePath);
    ArchiveDraft(ArchiveDraft&&) noexcept;
    ~ArchiveDraft();

    /// Whether the archive must be written under the hold that it was taken under.
    bool needsHold() const { return !links; }
    /// The archive appears under its name only when it is complete; until then an older one stays.
    Status write() const;

private:
    ArchiveDraft() = default;

    QVector<ArchiveEntry> entries;
    ProjectRow row;
    QString copyName;
    QString archivePath;
    /// Beside the archive, for the archive as it is written.
    std::unique_ptr<Workshop> drafts;
    /// Beside the world's folder, for the links and the copy of the row.
    std::unique_ptr<Workshop> links;
};

/// Extracts the world's files into a new folder, and gives its row. Everything has been checked
/// by then, as the archive may come from anywhere. After a failure, drop the folder.
Result<ProjectRow> unpackWorldArchive(const QString& archivePath, const QString& folder);
