#pragma once

#include <QSettings>

#include <memory>

/// The user's settings file. Every reader passes its own default.
class AppSettings
{
public:
    static AppSettings* instance();

    /// The folder in which the worlds' folders are made: the setting "default_directory".
    QString projectsDirectory() const;

    const std::unique_ptr<QSettings> settings;

private:
    AppSettings();
};

/// The per-user folder that holds the settings file and the project library.
QString applicationDataFolder();
