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

    /// Where the file dialog of that name found its file last time, while that folder is there;
    /// else `fallback`.
    QString dialogFolder(const QString& dialog, const QString& fallback) const;
    /// Remembers the folder of a path that was chosen in the dialog. An empty one is no choice.
    void rememberDialogFolder(const QString& dialog, const QString& chosenPath);

    const std::unique_ptr<QSettings> settings;

private:
    AppSettings();
};

/// The per-user folder that holds the settings file and the project library.
QString applicationDataFolder();
/// The user's Documents folder.
QString documentsFolder();
