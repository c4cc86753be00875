/*
 * Keeps a world's folder and the name derived from it together.
 */
#include "core/projectrecord.h"

#include <QDir>

namespace {
ProjectRecord currentRecord = ProjectRecord::create();
}

ProjectRecord* const currentProject = &currentRecord;

ProjectRecord::ProjectRecord(const QString& folder, const QString& guid) : projectGuid(guid)
{
    setFilePath(folder);
}

ProjectRecord ProjectRecord::create()
{
    ProjectRecord record;
    record.filePath = QDir::currentPath();
    record.projectName = "Untitled";
    return record;
}

void ProjectRecord::setFilePath(const QString& path)
{
    filePath = path;
    // Empty parts are skipped, so "/worlds/My.World/" gives "My.World" despite the slash at its
    // end, and "/" gives an empty name.
    projectName = path.section('/', -1, -1, QString::SectionSkipEmpty);
}
