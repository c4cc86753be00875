#pragma once

#include "core/types.h"

#include <QMainWindow>
#include <QVector3D>

#include <memory>

class AnimationWidget;
class AssetWidget;
class AppSettings;
class EditorDocks;
class PostProcessesWidget;
class PreferencesDialog;
class ProjectDatabase;
class ProjectManager;
class QPushButton;
class QTreeWidgetItem;
class QUndoStack;
class SceneHierarchyWidget;
class SceneNodePropertiesWidget;
class SceneViewWidget;
class ViewportDropHandler;
class ViewportPage;
class WorldLifecycle;
struct MaterialPreset;

namespace Ui {
class MainWindow;
}

enum class Workspace { Worlds = 0, Player = 1, Editor = 2 };

/// The editor's one window, and the hub through which its widgets reach each other. It holds the
/// open world and the selection, and leaves the work to others.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    /// The menu bar's menu of docks.
    QMenu* createPopupMenu() override;

    static QString getAbsoluteAssetPath(const QString& relativePath);

    // The two steps of coming up; see bringUp.
    void showPlayerWorkspaceHidden();
    void showMaximizedOnWorlds();
    /// Going to the player or the editor stops playback.
    void switchWorkspace(Workspace workspace);

    /// Null while no world is open.
    ovra::ScenePtr getScene() const { return scene; }
    void setScene(const ovra::ScenePtr& world);
    /// Makes the viewport and the docks let go of the world, and selects nothing.
    void clearSceneView();

    /// Null while nothing is selected.
    ovra::SceneNodePtr getSelectedNode() const { return activeSceneNode; }
    AssetWidget* getAssetBrowser() const { return assetWidget; }
    void clearSelection();

    /// Adds the node to the root, with undo. Unless its place is to be left alone (`ignore`), it
    /// goes in front of the editor camera.
    void addNodeToScene(const ovra::SceneNodePtr& node, bool ignore = false);
    /// Adds the node below the selected one, or else the root, without undo. A bare mesh gets the
    /// engine's plain material, which is not saved. No command of the editor leads here.
    void addNodeToActiveNode(const ovra::SceneNodePtr& node);
    /// Gives the selected mesh a new material.
    void applyMaterialPreset(const MaterialPreset& preset);

public slots:
    // Worlds. Whatever leaves the open world asks about its unsaved changes first.
    void newProject(const QString& name, const QString& folder, bool keepsFolder = false);
    /// Opens the current project's world.
    void openProject(bool playMode = false);
    void saveScene();
    /// Exports the open world; with none open, nothing.
    void exportSceneAsZip();
    void closeProject();
    /// Closes the open world, if any, and shows the desktop with its tiles read afresh.
    void showProjectManagerInternal();
    void exitApp();
    /// Shows a default world that exists only in memory.
    void newScene();
    ovra::ScenePtr createDefaultScene();
    void updateSceneSettings();

    // Adding nodes
    void addPlane();
    void addGround();
    void addCone();
    void addCube();
    void addTorus();
    void addSphere();
    void addCylinder();
    void addEmpty();
    void addViewer();
    void addPointLight();
    void addSpotLight();
    void addDirectionalLight();
    void addParticleSystem();
    /// Without a path it asks for one. With `ignore` the model goes to `position`.
    void addMesh(QString path = {}, bool ignore = false, QVector3D position = {});

    // The selection
    void sceneNodeSelected(ovra::SceneNodePtr sceneNode);
    void duplicateNode();
    void deleteNode();
    void renameNode();
    void undo();
    void redo();

    // The viewport
    void translateGizmo();
    void rotateGizmo();
    void scaleGizmo();
    void useLocalTransform();
    void useGlobalTransform();
    void useFreeCamera();
    void useArcballCam();
    void toggleLightWires(bool state);
    void vrButtonClicked(bool);
    void takeScreenshot();

    // Playing. Both play buttons follow.
    void onPlaySceneButton();
    void enterEditMode();
    void enterPlayMode();

    // Menus
    /// Shows the docks and hides the player's bar, or the reverse.
    void toggleWidgets(bool toggle);
    void showPreferences();
    void showAboutDialog();
    void showLicenseDialog();
    void openWebsiteUrl();
    void openFacebookUrl();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;

private slots:
    void setupViewPort();
    void setupDesktop();
    void setupToolBar();
    void setupDockWidgets();
    void setupShortcuts();
    void initializeGraphics(SceneViewWidget* view, QOpenGLFunctions_3_2_Core* gl);

    // Callable by name, and without effect: the docks handle these things themselves.
    void addDragPlaceholder() {}
    void updateAnim() {}
    void sceneNodeSelected(QTreeWidgetItem*) {}
    void sceneTreeCustomContextMenu(const QPoint&) {}
    void sceneTreeItemChanged(QTreeWidgetItem*, int) {}

private:
    void setupPostProcessesDock();
    void setupFileMenu();
    void setupHelpMenu();
    void setupProjectDatabase();
    void setupUndoRedo();
    void setupViewMenu();

    /// Brings the docks up to date with a world that has opened, closed or moved.
    void refreshWorldDocks();
    /// The post-process dock belongs to a world in the editor. It comes back as the user left it.
    void allowPostProcessesDock(bool allowed);
    /// The last step before the program ends.
    void stopBackgroundWork();

    /// Calls one of the node factories in the viewport's context, and adds what it made.
    template <typename Factory, typename... Arguments>
    void addNew(Factory create, Arguments... arguments);

    std::unique_ptr<Ui::MainWindow> ui;
    AppSettings* settings = nullptr;
    std::unique_ptr<PreferencesDialog> prefsDialog;
    QUndoStack* undoStack = nullptr;

    std::unique_ptr<ProjectDatabase> db;
    WorldLifecycle* lifecycle = nullptr;
    ProjectManager* projectManager = nullptr;

    ovra::ScenePtr scene;
    ovra::SceneNodePtr activeSceneNode;

    /// The page of the player and the editor: the viewport with its bars, toolbar and docks.
    ViewportPage* viewPort = nullptr;
    SceneViewWidget* sceneView = nullptr;
    /// The event filter of the viewport's container and of the asset browser.
    ViewportDropHandler* dropHandler = nullptr;
    /// The window has none at present.
    QPushButton* vrButton = nullptr;

    EditorDocks* docks = nullptr;
    QDockWidget* postProcessesDock = nullptr;
    PostProcessesWidget* postProcessesWidget = nullptr;
    /// Whether the user had the post-process dock open when it was last allowed.
    bool postProcessesWanted = false;
    SceneNodePropertiesWidget* sceneNodePropertiesWidget = nullptr;
    SceneHierarchyWidget* sceneHierarchyWidget = nullptr;
    AssetWidget* assetWidget = nullptr;
    AnimationWidget* animationWidget = nullptr;
};
