#include "appsettings.h"

#include "constants.h"

#include <QDir>
#include <QStandardPaths>

AppSettings::AppSettings()
    : settings(std::make_unique<QSettings>(
        QDir(applicationDataFolder()).filePath("twksettings.ini"), QSettings::IniFormat))
{}

AppSettings* AppSettings::instance()
{
    static AppSettings appSettings;
    return &appSettings;
}

QString AppSettings::projectsDirectory() const
{
    // An emptied setting would put the worlds' folders at the root of the disk.
    const QString chosen = settings->value("default_directory").toString();
    if (!chosen.isEmpty())
        return chosen;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
           + Constants::PROJECTS_FOLDER;
}

QString applicationDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}
