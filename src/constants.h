#pragma once

#include <QString>
#include <QStringList>

/// The editor's fixed names, paths and lists.
namespace Constants {

inline const QString VERSION = "0.4a";
inline const QString PROJ_EXT = ".twk";
inline const QString PROJECT_MARKER = "TWK_PROJECT";
inline const QString EXPORT_SUFFIX = "export.zip";

/// The subfolders that every new world starts with.
inline const QStringList PROJECT_FOLDERS = {"Textures", "Models", "Shaders", "Materials"};

// Below the program's folder; ovra::getAbsoluteAssetPath resolves them.
inline const QString SHADER_DEFS = "/app/shader_defs/";
inline const QString DEFAULT_SHADER = "/app/shader_defs/Default.shader";
inline const QString DEFAULT_ANIMATED_SHADER = "/app/shader_defs/DefaultAnimated.shader";
inline const QString SAMPLES_FOLDER = "/scenes";

// Below the user's Documents folder.
inline const QString PROJECTS_FOLDER = "/TwkProjects";
inline const QString APP_FOLDER = "/Tarnwick";

// The project library.
inline const QString LIBRARY_DB = "TwkLibrary.db";
inline const QString DB_DRIVER = "QSQLITE";
inline const QString PROJECTS_TABLE = "projects";
inline const QString THUMBNAILS_TABLE = "thumbnails";

// File suffixes, compared exactly.
inline const QStringList IMAGE_EXTENSIONS = {"png", "PNG", "jpg"};
inline const QStringList MODEL_EXTENSIONS = {"obj", "fbx", "dae", "blend"};

} // namespace Constants
