#pragma once

#include <QString>

/// Names a world: its folder, and its row in the project library.
class ProjectRecord
{
public:
    ProjectRecord() = default;
    ProjectRecord(const QString& folder, const QString& guid);
    /// The record that stands before any world is chosen: "Untitled", in the current directory,
    /// without an identifier.
    static ProjectRecord create();

    /// The world's folder. Its whole last component, dots included, becomes the name.
    void setFilePath(const QString& path);
    void setProjectGuid(const QString& guid) { projectGuid = guid; }

    QString getFilePath() const { return filePath; }
    QString getProjectName() const { return projectName; }
    QString getProjectGuid() const { return projectGuid; }

private:
    QString filePath;
    QString projectName;
    QString projectGuid;
};

/// The world that is open, or was open last. For the GUI thread only.
extern ProjectRecord* const currentProject;

/// The folder that holds the program, once the editor has started.
inline QString appDirPath;
