#pragma once

// A world's zip archive: the content of its folder, and a one-row copy of the library.

#include "core/projectdatabase.h"

class ProjectRecord;

/// The archive appears under its name only when it is complete; until then an older one stays.
Status writeWorldArchive(ProjectDatabase& library, const ProjectRecord& world,
                         const QString& archivePath);

/// Extracts the world's files into a new folder, and gives its row. Everything has been checked
/// by then, as the archive may come from anywhere. After a failure, drop the folder.
Result<ProjectRow> unpackWorldArchive(const QString& archivePath, const QString& folder);
