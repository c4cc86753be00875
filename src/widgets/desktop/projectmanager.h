#pragma once

#include "core/projectassets.h"

#include <QTimer>
#include <QWidget>

#include <memory>

class DynamicGrid;
class ItemGridWidget;
class ProjectDatabase;
class ProgressDialog;
class QListWidgetItem;
class SampleWorldsDialog;
class WorldLifecycle;

namespace Ui {
class ProjectManager;
}

/// The worlds desktop: a tile for every world of the library, and the buttons that add worlds.
/// It asks and reports. WorldStore does the work on the disk, and the lifecycle whatever concerns
/// the open world.
class ProjectManager : public QWidget
{
    Q_OBJECT

public:
    /// It starts without tiles; the window fills it each time it shows it.
    ProjectManager(ProjectDatabase& library, WorldLifecycle& lifecycle, QWidget* parent = nullptr);
    ~ProjectManager() override;

    /// Adds a tile for every world, after removing the present ones if `reset`.
    void populateDesktop(bool reset);
    /// Shows the tiles or, if there are none, the picture that says so.
    void checkForEmptyState();
    static void clearAssetList();

signals:
    /// The current project's assets are loaded, and its world can be built.
    void fileToOpen(bool playMode);
    /// keepsFolder: whether the user has agreed to keep a folder of that name that is there.
    void fileToCreate(const QString& name, const QString& folder, bool keepsFolder);
    /// Not emitted: the desktop imports by itself.
    void importProject();
    void exportProject(const QString& guid);
    void closeProject();

public slots:
    void openSampleProject(QListWidgetItem* item);
    void newProject();
    /// Without a path it asks for one.
    void importProjectFromFile(QString file = {});
    void changePreviewSize(const QString& sizeName);
    void openSampleBrowser();
    void openProjectFromWidget(ItemGridWidget* tile, bool playMode);
    void exportProjectFromWidget(ItemGridWidget* tile);
    void renameProjectFromWidget(ItemGridWidget* tile);
    void closeProjectFromWidget(ItemGridWidget* tile);
    void deleteProjectFromWidget(ItemGridWidget* tile);
    void searchProjects();

private:
    void connectTile(ItemGridWidget* tile);
    bool confirmReplace();

    /// The user has already agreed to leave the open world.
    void openWorld(const QString& guid, bool playMode);
    /// Fills the asset list for the current project behind a progress dialog, and has it opened.
    void loadProjectAssets(bool playMode);
    void finalizeProjectAssetLoad(const ModelList& models, ProgressDialog& progress);
    /// Once the world is open, in one message.
    void reportUnreadableModels(const QList<Failure>& failures);

    std::unique_ptr<Ui::ProjectManager> ui;
    ProjectDatabase& library;
    WorldLifecycle& lifecycle;
    DynamicGrid* grid;
    SampleWorldsDialog* sampleDialog = nullptr;
    QTimer searchTimer;
};
