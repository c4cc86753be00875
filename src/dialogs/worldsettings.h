#pragma once

#include <QColor>
#include <QWidget>

#include <memory>

class AppSettings;

namespace Ui {
class WorldSettings;
}

/// The page of the preferences: the selection's outline, the folder for worlds, and the frame
/// time. The last is switched only until the program ends; the others go to the settings file.
class WorldSettings : public QWidget
{
    Q_OBJECT

public:
    explicit WorldSettings(AppSettings* settings);
    ~WorldSettings() override;

    int outlineWidth = 0;
    QColor outlineColor;
    QString defaultProjectDirectory;
    bool showFps = false;

private slots:
    void outlineWidthChanged(double width);
    void outlineColorChanged(const QColor& color);
    void showFpsChanged(bool show);
    void changeDefaultDirectory();
    void projectDirectoryChanged(const QString& path);

private:
    void loadProjectDirectory();
    void loadSettings();

    std::unique_ptr<Ui::WorldSettings> ui;
    AppSettings* settings;
};
