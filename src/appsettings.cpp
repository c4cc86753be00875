/*
 * Finds the ini file and the user's folders, and reads settings with a fallback for those that are
 * missing or empty.
 */
#include "appsettings.h"

#include "constants.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

AppSettings::AppSettings()
    : settings(std::make_unique<QSettings>(
        QDir(applicationDataFolder()).filePath("twksettings.ini"), QSettings::IniFormat))
{}

AppSettings* AppSettings::instance()
{
    // Made on the first call. Qt builds the data folder's path from the application's and
    // organization's names, so both must be set before that.
    static AppSettings appSettings;
    return &appSettings;
}

QString AppSettings::projectsDirectory() const
{
    // An emptied setting would put the worlds' folders at the root of the disk.
    const QString chosen = settings->value("default_directory").toString();
    if (!chosen.isEmpty())
        return chosen;
    return documentsFolder() + Constants::PROJECTS_FOLDER;
}

namespace {

QString dialogFolderKey(const QString& dialog)
{
    return "dialog_folders/" + dialog;
}

} // namespace

QString AppSettings::dialogFolder(const QString& dialog, const QString& fallback) const
{
    // A remembered folder that is gone stays in the settings, and counts again once it is back.
    const QString folder = settings->value(dialogFolderKey(dialog)).toString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : fallback;
}

void AppSettings::rememberDialogFolder(const QString& dialog, const QString& chosenPath)
{
    // Keeps the folder around the path: "/a/b/c.obj" is remembered as "/a/b", and a chosen folder
    // "/a/b" as "/a".
    if (!chosenPath.isEmpty())
        settings->setValue(dialogFolderKey(dialog), QFileInfo(chosenPath).absolutePath());
}

QString applicationDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}
