/*
 * Builds the editor's window and ties its menus, viewport and docks to the open world. Widgets
 * report through signals what the user did; the slots here change the scene, the selection or the
 * workspace, and tell the other widgets. Creating, opening, saving and closing worlds is left to
 * WorldLifecycle. The window holds the scene and the selected node and hands both on to the
 * viewport and the panels, while EditorState carries shared flags, such as whether a world is open
 * or playing. Setup and teardown each run in an order that their steps depend on.
 */
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "appsettings.h"
#include "commands/scenenodecommands.h"
#include "constants.h"
#include "core/libraryhold.h"
#include "core/logger.h"
#include "core/paths.h"
#include "core/projectdatabase.h"
#include "core/projectrecord.h"
#include "core/thumbnailgenerator.h"
#include "core/workshop.h"
#include "dialogs/aboutdialog.h"
#include "dialogs/donatedialog.h"
#include "dialogs/failurereport.h"
#include "dialogs/licensedialog.h"
#include "dialogs/preferencesdialog.h"
#include "dialogs/renamelayerdialog.h"
#include "dialogs/screenshotwidget.h"
#include "dialogs/worldsettings.h"
#include "editor/nodefactory.h"
#include "editor/viewportcontext.h"
#include "editorstate.h"
#include "io/materialfactory.h"
#include "materials/custommaterial.h"
#include "materials/defaultmaterial.h"
#include "render/scenerenderer.h"
#include "scenegraph/cameranode.h"
#include "scenegraph/lightnode.h"
#include "scenegraph/meshnode.h"
#include "scenegraph/particlesystemnode.h"
#include "scenegraph/scene.h"
#include "scenegraph/viewernode.h"
#include "stylesheet.h"
#include "webaddresses.h"
#include "widgets/assets/assetwidget.h"
#include "widgets/desktop/projectmanager.h"
#include "widgets/hierarchy/scenehierarchywidget.h"
#include "widgets/panels/postprocesseswidget.h"
#include "widgets/panels/scenenodepropertieswidget.h"
#include "widgets/presets/presetlist.h"
#include "widgets/presets/presettabs.h"
#include "widgets/shell/editordocks.h"
#include "widgets/shell/viewportdrophandler.h"
#include "widgets/shell/viewportpage.h"
#include "widgets/timeline/animationwidget.h"
#include "widgets/viewport/sceneviewwidget.h"
#include "worldlifecycle.h"

#include <QDesktopServices>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QMenu>
#include <QShortcut>
#include <QStandardPaths>
#include <QStyle>
#include <QUndoStack>

namespace {

// A button that isn't available is dimmed, whatever `current` says. Among the others, a white
// border marks the workspace in view.
void styleWorkspaceButton(QPushButton* button, bool current, bool available)
{
    button->setEnabled(available);
    button->setCursor(available ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (!available)
        button->setStyleSheet("color: #444; border-color: #111");
    else
        button->setStyleSheet(current ? "border-color: white" : "border-color: #111");
}

} // namespace

// Building the window

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::MainWindow>()), settings(AppSettings::instance())
{
    setStyleSheet(loadStyleSheet(":/styles/mainwindow.qss"));
    ui->setupUi(this);
    setWindowTitle("Tarnwick " + Constants::VERSION);
    EditorState::mainWindow = this;
    ovra::Logger::getLogger()->init(
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/tarnwick.log");

    // The order matters from here on. The file menu connects to this dialog, the lifecycle needs
    // the viewport and the database, and the project manager needs the lifecycle. The docks need
    // the viewport, the drop handler and the database; the effects dock becomes a tab beside one
    // of them, and the undo stack and the view menu connect to their widgets.
    prefsDialog = std::make_unique<PreferencesDialog>(settings);
    setupFileMenu();
    setupHelpMenu();
    setupViewPort();
    setupProjectDatabase();
    setupDesktop();
    setupToolBar();
    setupDockWidgets();
    setupPostProcessesDock();
    setupShortcuts();
    setupUndoRedo();
    setupViewMenu();
}

MainWindow::~MainWindow()
{
    EditorState::reset();
    // Commands in the history can hold the last reference to a removed node, so the history goes
    // while the viewport and its context are still there.
    delete undoStack;
    activeSceneNode.reset();
    scene.reset();

    // The widgets go while the members that they use are still here, and the viewport after the
    // world, so that its context can free what the world held.
    delete postProcessesDock;
    delete docks;
    delete centralWidget();
}

void MainWindow::setupPostProcessesDock()
{
    // A tab beside the Properties dock: a column of its own would leave the viewport too narrow on
    // a laptop's screen.
    postProcessesDock = new QDockWidget("PostProcesses", viewPort);
    postProcessesDock->setObjectName("postProcessesDock");
    postProcessesWidget = new PostProcessesWidget;
    postProcessesDock->setWidget(postProcessesWidget);
    viewPort->addDockWidget(Qt::RightDockWidgetArea, postProcessesDock);
    viewPort->tabifyDockWidget(docks->sceneNodePropertiesDock, postProcessesDock);
    // Stays hidden until allowPostProcessesDock finds that it is wanted in the editor.
    postProcessesDock->hide();
    // `triggered` reports the user's choice and not a change made by code, so the tab comes to the
    // front when it is asked for, but not when a switch of workspace shows the dock again.
    connect(postProcessesDock->toggleViewAction(), &QAction::triggered, postProcessesDock,
            [this](bool shown) {
                if (shown)
                    postProcessesDock->raise();
            });
}

QMenu* MainWindow::createPopupMenu()
{
    // The menu bar's menu of docks offers it still, though it is a dock of the editor's page.
    auto* menu = new QMenu(this);
    menu->addAction(postProcessesDock->toggleViewAction());
    // The caller owns the menu. With the window as its parent, it is freed with the window at the
    // latest.
    return menu;
}

void MainWindow::setupFileMenu()
{
    connect(ui->actionSave, &QAction::triggered, this, &MainWindow::saveScene);
    connect(ui->actionExport, &QAction::triggered, this, &MainWindow::exportSceneAsZip);
    connect(ui->actionClose, &QAction::triggered, this, &MainWindow::closeProject);
    connect(ui->actionExit, &QAction::triggered, this, &MainWindow::exitApp);
    connect(ui->actionPreferences, &QAction::triggered, this, &MainWindow::showPreferences);
    connect(prefsDialog.get(), &PreferencesDialog::PreferencesDialogClosed, this,
            &MainWindow::updateSceneSettings);
}

void MainWindow::setupHelpMenu()
{
    connect(ui->actionLicense, &QAction::triggered, this, &MainWindow::showLicenseDialog);
    connect(ui->actionAbout, &QAction::triggered, this, &MainWindow::showAboutDialog);
    connect(ui->actionFacebook, &QAction::triggered, this, &MainWindow::openFacebookUrl);
    connect(ui->actionOpenWebsite, &QAction::triggered, this, &MainWindow::openWebsiteUrl);
}

void MainWindow::setupViewPort()
{
    const auto leadTo = [this](QPushButton* button, Workspace workspace) {
        // The inner lambda copies `workspace`, since it runs long after leadTo has returned and a
        // reference to the parameter would dangle. `pressed` makes the switch as the button goes
        // down, not on its release.
        connect(button, &QPushButton::pressed, this, [=] { switchWorkspace(workspace); });
    };
    leadTo(ui->worlds_menu, Workspace::Worlds);
    leadTo(ui->player_menu, Workspace::Player);
    leadTo(ui->editor_menu, Workspace::Editor);

    viewPort = new ViewportPage(ui->stackedWidget);
    connect(viewPort, &ViewportPage::screenshotRequested, this, &MainWindow::takeScreenshot);
    connect(viewPort, &ViewportPage::lightWiresToggled, this, &MainWindow::toggleLightWires);
    connect(viewPort, &ViewportPage::playSceneClicked, this, &MainWindow::onPlaySceneButton);

    sceneView = viewPort->getSceneView();
    EditorState::setSceneViewWidget(sceneView);
    connect(sceneView, &SceneViewWidget::initializeGraphics, this, &MainWindow::initializeGraphics);
    connect(sceneView, &SceneViewWidget::sceneNodeSelected, this,
            qOverload<ovra::SceneNodePtr>(&MainWindow::sceneNodeSelected));

    dropHandler = new ViewportDropHandler(this, sceneView);
}

void MainWindow::setupProjectDatabase()
{
    db = std::make_unique<ProjectDatabase>();
    db->openDatabase(QDir(applicationDataFolder()).filePath(Constants::LIBRARY_DB),
                     settings->projectsDirectory());
    // A change that a kill cut short is undone, as the hold is taken, before anything shows the
    // worlds, and what killed editors left beside the worlds is swept away. While another editor
    // holds the library, that one has undone such changes, and this one doesn't wait for it. A
    // failure here is reported by whatever the user does next, which tries again.
    const HoldWaiting dontWait{{}, [] { return false; }, {}};
    // The hold lasts just for this statement, so the library is let go as soon as the sweep is
    // done. When the hold isn't got, nothing is swept, as the leftovers may be in use by the
    // editor that has it.
    if (const LibraryHold recovered(*db, HoldKind::Reading, dontWait); recovered.status())
        Workshop::sweep(settings->projectsDirectory());
    lifecycle = new WorldLifecycle(*this, *viewPort, *db);
    connect(lifecycle, &WorldLifecycle::worldChanged, this, &MainWindow::refreshWorldDocks);
}

void MainWindow::setupDesktop()
{
    projectManager = new ProjectManager(*db, *lifecycle);
    connect(projectManager, &ProjectManager::fileToOpen, this, &MainWindow::openProject);
    connect(projectManager, &ProjectManager::fileToCreate, this, &MainWindow::newProject);
    connect(projectManager, &ProjectManager::closeProject, this, &MainWindow::closeProject);
    // Goes straight to the lifecycle and not through exportSceneAsZip, which can export nothing
    // but the open world.
    connect(projectManager, &ProjectManager::exportProject, lifecycle,
            &WorldLifecycle::exportWorld);

    // Two pages serve three workspaces: the player and the editor share the viewport's page, and
    // switchWorkspace sets up what differs between them.
    ui->stackedWidget->addWidget(projectManager);
    ui->stackedWidget->addWidget(viewPort);
}

void MainWindow::setupToolBar()
{
    // The gizmo slots go through these buttons, so that the checked one is the gizmo in use.
    const ViewportPage::Tools tools = viewPort->getTools();
    connect(tools.translate, &QAction::triggered, sceneView, &SceneViewWidget::setTranslationGizmo);
    connect(tools.rotate, &QAction::triggered, sceneView, &SceneViewWidget::setRotationGizmo);
    connect(tools.scale, &QAction::triggered, sceneView, &SceneViewWidget::setScaleGizmo);
    connect(tools.globalSpace, &QAction::triggered, this, &MainWindow::useGlobalTransform);
    connect(tools.localSpace, &QAction::triggered, this, &MainWindow::useLocalTransform);
    connect(tools.freeCamera, &QAction::triggered, this, &MainWindow::useFreeCamera);
    connect(tools.arcballCamera, &QAction::triggered, this, &MainWindow::useArcballCam);
}

void MainWindow::setupDockWidgets()
{
    docks = new EditorDocks(viewPort, sceneView->parentWidget());

    sceneHierarchyWidget = new SceneHierarchyWidget;
    sceneHierarchyWidget->setMainWindow(this);
    EditorState::sceneHierarchyWidget = sceneHierarchyWidget;
    connect(sceneHierarchyWidget, &SceneHierarchyWidget::sceneNodeSelected, this,
            qOverload<ovra::SceneNodePtr>(&MainWindow::sceneNodeSelected));
    docks->setHierarchy(sceneHierarchyWidget);

    sceneNodePropertiesWidget = new SceneNodePropertiesWidget;
    docks->setProperties(sceneNodePropertiesWidget);

    const auto addPresets = [this](PresetList* tab, const QString& title) {
        tab->setMainWindow(this);
        docks->addPresetsTab(tab, title);
    };
    addPresets(new ModelPresets, "Primitives");
    addPresets(new MaterialSets, "Materials");
    addPresets(new SkyPresets, "Skyboxes");

    assetWidget = new AssetWidget(db.get());
    // The drop handler also sees the events of the asset browser, before the browser itself does.
    // It must exist by now, which setupViewPort has seen to.
    assetWidget->installEventFilter(dropHandler);
    docks->setAssetBrowser(assetWidget);

    animationWidget = new AnimationWidget;
    EditorState::setAnimationWidget(animationWidget);
    // The timeline changes nodes without going through the properties panel, whose values would
    // otherwise be out of date.
    connect(animationWidget, &AnimationWidget::nodesPosed, sceneNodePropertiesWidget,
            &SceneNodePropertiesWidget::refreshValues);
    docks->setTimeline(animationWidget);
}

void MainWindow::setupShortcuts()
{
    // A QShortcut works by default in the whole window of its parent, so these keys don't need the
    // focus to be in the viewport.
    const auto shortcut = [this](const char* keys) {
        return new QShortcut(QKeySequence(keys), sceneView);
    };
    connect(shortcut("t"), &QShortcut::activated, this, &MainWindow::translateGizmo);
    connect(shortcut("r"), &QShortcut::activated, this, &MainWindow::rotateGizmo);
    connect(shortcut("s"), &QShortcut::activated, this, &MainWindow::scaleGizmo);
    connect(sceneView, &SceneViewWidget::scaleShortcutTapped, this, &MainWindow::scaleGizmo);
    // Triggers the menu's action instead of calling saveScene, so that the keys and the menu share
    // one way in.
    connect(shortcut("ctrl+s"), &QShortcut::activated, ui->actionSave, &QAction::trigger);
}

void MainWindow::setupUndoRedo()
{
    undoStack = new QUndoStack(this);
    EditorState::setUndoStack(undoStack);
    // A step through the history may change the node that the panel is showing, so the panel reads
    // its values again.
    connect(undoStack, &QUndoStack::indexChanged, sceneNodePropertiesWidget,
            &SceneNodePropertiesWidget::refreshValues);

    // Takes the platform's own set of keys for the standard action, which can be more than one
    // combination.
    ui->actionEditUndo->setShortcuts(QKeySequence::Undo);
    ui->actionEditRedo->setShortcuts(QKeySequence::Redo);
    connect(ui->actionEditUndo, &QAction::triggered, this, &MainWindow::undo);
    connect(ui->actionEditRedo, &QAction::triggered, this, &MainWindow::redo);
    // Connected after undo and redo on purpose: slots run in the order in which they were
    // connected, so the title is worked out once the step has been made.
    for (QAction* action : {ui->actionEditUndo, ui->actionEditRedo})
        connect(action, &QAction::triggered, this, &EditorState::updateWindowTitle);
}

void MainWindow::setupViewMenu()
{
    const auto toggles = [](QAction* action, QDockWidget* dock) {
        connect(action, &QAction::toggled, dock, &QDockWidget::setVisible);
    };
    toggles(ui->actionOutliner, docks->sceneHierarchyDock);
    toggles(ui->actionProperties, docks->sceneNodePropertiesDock);
    toggles(ui->actionAnimation, docks->animationDock);
    toggles(ui->actionAssets, docks->assetDock);
    toggles(ui->actionPresets, docks->presetsDock);
    connect(ui->actionClose_All, &QAction::triggered, this, [this] { toggleWidgets(false); });
    connect(ui->actionRestore_All, &QAction::triggered, this, [this] { toggleWidgets(true); });
}

// The effects panel takes its chain from the viewport's renderer, so this waits for the viewport's
// signal and isn't done in the constructor.
void MainWindow::initializeGraphics(SceneViewWidget* view, QOpenGLFunctions_3_2_Core*)
{
    postProcessesWidget->setPostProcessChain(view->getRenderer()->getPostProcessChain());
}

QString MainWindow::getAbsoluteAssetPath(const QString& relativePath)
{
    return ovra::getAbsoluteAssetPath(relativePath);
}

// Workspaces

void MainWindow::showPlayerWorkspaceHidden()
{
    switchWorkspace(Workspace::Player);
}

void MainWindow::showMaximizedOnWorlds()
{
    // Done before the window is shown, so that it comes up with the desktop already filled.
    switchWorkspace(Workspace::Worlds);
    showMaximized();
}

void MainWindow::switchWorkspace(Workspace workspace)
{
    const bool onDesktop = workspace == Workspace::Worlds;
    const bool inEditor = workspace == Workspace::Editor;
    // Heading for the player or the editor counts as having a world, whatever the flag says. On
    // the desktop the flag decides: with no world open, both other buttons are disabled.
    const bool hasWorld = !onDesktop || EditorState::isSceneOpen;
    styleWorkspaceButton(ui->worlds_menu, onDesktop, true);
    styleWorkspaceButton(ui->player_menu, workspace == Workspace::Player, hasWorld);
    styleWorkspaceButton(ui->editor_menu, inEditor, hasWorld);

    // It would go on moving its node, out of the user's reach.
    if (!inEditor)
        animationWidget->stopPlayback();

    ui->actionClose->setEnabled(!onDesktop && EditorState::isSceneOpen);
    // Must come before the page changes below, since the dock's visibility is read in there and a
    // page that is put away would count as hidden. It also comes before the early return, so that
    // the desktop puts the dock away too.
    allowPostProcessesDock(inEditor && EditorState::isSceneOpen);
    // Otherwise it would offer the world that was closed last.
    ui->actionExport->setEnabled(EditorState::isSceneOpen);
    if (onDesktop) {
        toggleWidgets(false);
        projectManager->populateDesktop(true);
        ui->stackedWidget->setCurrentWidget(projectManager);
        return;
    }

    // The viewport would make a new framebuffer and draw the world at every size it passes through.
    sceneView->hide();
    sceneView->setUpdatesEnabled(false);
    viewPort->setEditingToolsVisible(inEditor);
    ui->stackedWidget->setCurrentWidget(viewPort);
    toggleWidgets(inEditor);
    // By now the tools, the page and the docks are in place, so the viewport comes back at its
    // final size.
    sceneView->show();
    sceneView->setUpdatesEnabled(true);

    sceneView->setFocus();
    enterEditMode();
    // Tells which workspace shows the world, not whether it is running: in the player this is true
    // even while isPlaying is false, as it is after enterEditMode.
    EditorState::isPlayMode = !inEditor;
}

// Hides the effects dock outside the editor and brings it back if the user had it open.
// postProcessesWanted carries that wish from one visit to the next.
void MainWindow::allowPostProcessesDock(bool allowed)
{
    // The toolkit's menu of docks reaches it through this action.
    QAction* toggle = postProcessesDock->toggleViewAction();
    // The dock's visibility is the user's choice only while the toggle is enabled. Going from the
    // editor to the player and on to the desktop calls this twice with false: the first call notes
    // an open dock, and the second must not note that it is hidden.
    if (toggle->isEnabled())
        postProcessesWanted = postProcessesDock->isVisibleTo(this);
    toggle->setEnabled(allowed);
    postProcessesDock->setVisible(allowed && postProcessesWanted);
}

// The player's bar stands in for the docks, so one of the two is shown and the other hidden. The
// menu's entries for closing and restoring all docks come here as well.
void MainWindow::toggleWidgets(bool toggle)
{
    docks->setVisible(toggle);
    viewPort->setPlayerBarVisible(!toggle);
}

// Worlds

void MainWindow::newProject(const QString& name, const QString& folder, bool keepsFolder)
{
    lifecycle->create(name, folder, keepsFolder);
}

// clang-format off
void MainWindow::openProject(bool playMode) { lifecycle->open(playMode); }
void MainWindow::saveScene()                { lifecycle->save(); }
void MainWindow::closeProject()             { lifecycle->close(); }
// clang-format on

void MainWindow::exportSceneAsZip()
{
    // The record still names the world that was closed last.
    if (EditorState::isSceneOpen)
        lifecycle->exportWorld(currentProject->getProjectGuid());
}

void MainWindow::showProjectManagerInternal()
{
    // An open world has to be closed first, and closing goes through the lifecycle. The plain
    // switch is for when there is nothing to close.
    if (scene)
        closeProject();
    else
        switchWorkspace(Workspace::Worlds);
}

void MainWindow::refreshWorldDocks()
{
    assetWidget->refresh();
    // The panel works on the chain that it was last given, so it has to be handed the renderer's
    // again when the world has changed.
    postProcessesWidget->setPostProcessChain(sceneView->getRenderer()->getPostProcessChain());
}

void MainWindow::exitApp()
{
    // A refusal leaves everything running, so nothing may be stopped or hidden before this.
    if (!lifecycle->confirmClose())
        return;
    stopBackgroundWork();
    // Gone from the screen like a closed window, which ends the program even when the user quits
    // while the window comes up, before there is an event loop to end.
    hide();
    // Neither hiding the window nor exit sends a close event, so closeEvent doesn't ask the user a
    // second time.
    QCoreApplication::exit(0);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // An event that isn't accepted keeps the window open, and the rest is skipped so that the
    // program can go on as before.
    event->setAccepted(lifecycle->confirmClose());
    if (!event->isAccepted())
        return;
    // Without a stored setting the default is false, so the dialog is shown. It waits until the
    // close is settled.
    if (!settings->settings->value("ddialog_seen", false).toBool())
        DonateDialog().exec();
    stopBackgroundWork();
}

// Both ways out, the menu's exit and the closing of the window, come here, after the lifecycle has
// agreed to the close.
void MainWindow::stopBackgroundWork()
{
    ThumbnailGenerator::getSingleton()->shutdown();
}

void MainWindow::newScene()
{
    showMaximized();
    setScene(createDefaultScene());
    sceneView->resetEditorCamera();
}

ovra::ScenePtr MainWindow::createDefaultScene()
{
    // Stays in scope until the world is made, as its nodes need the viewport's OpenGL context.
    const ViewportContext context;
    const ovra::ScenePtr world = createDefaultWorld();
    sceneNodeSelected(world->rootNode);
    return world;
}

// Gives the viewport, the hierarchy and the timeline the same world, so that none of them goes on
// showing the last one. activeSceneNode isn't touched, so the selection is for the caller to deal
// with.
void MainWindow::setScene(const ovra::ScenePtr& world)
{
    scene = world;
    sceneView->setScene(scene);
    sceneHierarchyWidget->setScene(scene);
    animationWidget->setScene(scene);
    // Finds the tabs wherever they sit inside the dock, so a tab added in setupDockWidgets needs
    // no entry here.
    for (PresetList* presets : docks->presetsDock->findChildren<PresetList*>())
        presets->clearChoice();
    // The outline comes from the preferences and not from the world, so each scene has to be given
    // it anew.
    updateSceneSettings();
}

void MainWindow::clearSceneView()
{
    // The selection goes first, since the viewport and the panels have been given a node of the
    // scene that is about to be taken away.
    clearSelection();
    sceneView->clearScene();
    sceneHierarchyWidget->setScene({});
}

void MainWindow::updateSceneSettings()
{
    // This also runs when the preferences are closed, which can happen with no world open.
    if (!scene)
        return;
    scene->setOutlineWidth(prefsDialog->worldSettings->outlineWidth);
    scene->setOutlineColor(prefsDialog->worldSettings->outlineColor);
}

// Adding nodes

void MainWindow::addNodeToScene(const ovra::SceneNodePtr& node, bool ignore)
{
    // Puts the node under the root, whatever is selected. With `ignore` set it keeps the position
    // that it came with; otherwise it goes in front of the editor's camera.
    if (!scene || !node)
        return;
    if (!ignore)
        node->setLocalPos(placeInFrontOf(*sceneView->editorCamera));

    const ViewportContext context;
    ensureMaterial(node);
    // The node isn't attached here: that is left to the command, so that the user can undo it.
    EditorState::pushUndoCommand(new AddSceneNodeCommand(scene->rootNode, node));
}

void MainWindow::addNodeToActiveNode(const ovra::SceneNodePtr& node)
{
    // Unlike addNodeToScene, this adds the node directly, below the selected node or, without one,
    // below the root. No command goes into the history, so the change has to be marked and the
    // tree rebuilt by hand.
    if (!scene || !node)
        return;

    const ViewportContext context;
    // A mesh that comes with a material keeps it.
    if (const auto mesh = node.dynamicCast<ovra::MeshNode>(); mesh && !mesh->getMaterial())
        mesh->setMaterial(QSharedPointer<ovra::DefaultMaterial>::create());
    (activeSceneNode ? activeSceneNode : scene->rootNode)->addChild(node, false);
    EditorState::markChanged();
    sceneHierarchyWidget->repopulateTree();
}

// Makes a node with any of the factories and adds it in front of the camera. The context is taken
// here as well as in addNodeToScene, because the factory runs before that method is entered.
template <typename Factory, typename... Arguments>
void MainWindow::addNew(Factory create, Arguments... arguments)
{
    const ViewportContext context;
    addNodeToScene(create(arguments...));
}

// clang-format off
void MainWindow::addPlane()            { addNew(createPrimitive, Primitive::Plane); }
void MainWindow::addGround()           { addNew(createPrimitive, Primitive::Ground); }
void MainWindow::addCone()             { addNew(createPrimitive, Primitive::Cone); }
void MainWindow::addCube()             { addNew(createPrimitive, Primitive::Cube); }
void MainWindow::addTorus()            { addNew(createPrimitive, Primitive::Torus); }
void MainWindow::addSphere()           { addNew(createPrimitive, Primitive::Sphere); }
void MainWindow::addCylinder()         { addNew(createPrimitive, Primitive::Cylinder); }
void MainWindow::addEmpty()            { addNew(createEmpty); }
void MainWindow::addViewer()           { addNew(createViewer); }
void MainWindow::addPointLight()       { addNew(createLight, ovra::LightType::Point); }
void MainWindow::addSpotLight()        { addNew(createLight, ovra::LightType::Spot); }
void MainWindow::addDirectionalLight() { addNew(createLight, ovra::LightType::Directional); }
void MainWindow::addParticleSystem()   { addNew(createParticleSystem); }
// clang-format on

void MainWindow::addMesh(QString path, bool ignore, QVector3D position)
{
    // An empty path means that the user is to choose a file. If it is still empty afterwards, the
    // dialog was cancelled, and nothing happens.
    if (path.isEmpty()) {
        path = QFileDialog::getOpenFileName(this, "Load Mesh", {},
                                            "Mesh Files (*.obj *.fbx *.3ds *.dae *.c4d *.blend)");
    }
    if (path.isEmpty())
        return;

    const ViewportContext context;
    QString failure;
    const ovra::SceneNodePtr model = createModel(path, currentProject->getFilePath(), &failure);
    if (!model) {
        const QString file = QFileInfo(path).fileName();
        return reportFailure(this, "Could not add the model", {failure},
                             QString("Nothing was added from \"%1\".").arg(file));
    }
    // The file's origin goes where the model is put, and the model stands where the file puts it.
    const QVector3D origin = ignore ? position : placeInFrontOf(*sceneView->editorCamera);
    // With the origin at (0, 0, -5) and a model that its file puts at (1, 0, 0), the result is (1,
    // 0, -5). Passing true below keeps addNodeToScene from replacing this position.
    model->setLocalPos(origin + model->pos);
    addNodeToScene(model, true);
}

// The selection

void MainWindow::sceneNodeSelected(ovra::SceneNodePtr sceneNode)
{
    // Changes of selection made in the viewport, in the hierarchy or by code all come through
    // here, which keeps the views in step. A null node clears the selection in all of them.
    activeSceneNode = sceneNode;
    sceneView->setSelectedNode(sceneNode);
    sceneNodePropertiesWidget->setSceneNode(sceneNode);
    sceneHierarchyWidget->setSelectedNode(sceneNode);
    animationWidget->setSceneNode(sceneNode);
}

void MainWindow::clearSelection()
{
    sceneNodeSelected(ovra::SceneNodePtr());
}

void MainWindow::duplicateNode()
{
    // The root has no parent, so it can't be duplicated. The same test covers an empty selection.
    const ovra::SceneNodePtr parent = activeSceneNode ? activeSceneNode->getParent() : nullptr;
    if (!scene || !parent)
        return;

    const ViewportContext context;
    // A node may give no copy, and then the scene and the selection stay as they are.
    if (const ovra::SceneNodePtr copy = activeSceneNode->duplicate()) {
        parent->addChild(copy, false);
        EditorState::markChanged();
        // Adds the one new entry without rebuilding the tree. It has to be there before the copy
        // is selected, so that the hierarchy can find it.
        sceneHierarchyWidget->insertChild(copy);
        sceneNodeSelected(copy);
    }
}

void MainWindow::deleteNode()
{
    // As in duplicateNode, the root and an empty selection are passed over. The command is given
    // the node as well as its parent, which lets it put the node back on undo.
    if (const ovra::SceneNodePtr parent = activeSceneNode ? activeSceneNode->getParent() : nullptr)
        EditorState::pushUndoCommand(new DeleteSceneNodeCommand(parent, activeSceneNode));
}

void MainWindow::renameNode()
{
    // A reference of its own, because the dialog runs an event loop and the tree is rebuilt
    // further down; either could change activeSceneNode before the last line needs the node.
    const ovra::SceneNodePtr node = activeSceneNode;
    if (!node)
        return;

    RenameLayerDialog dialog(this);
    dialog.setName(node->getName());
    // Confirming the old name counts as no change, so the world isn't marked for saving.
    if (dialog.exec() != QDialog::Accepted || dialog.getName() == node->getName())
        return;
    node->setName(dialog.getName());
    EditorState::markChanged();
    sceneHierarchyWidget->repopulateTree();
    // The rebuilt tree has new entries, so the node has to be selected in it again.
    sceneNodeSelected(node);
}

void MainWindow::applyMaterialPreset(const MaterialPreset& preset)
{
    // The cast gives null for an empty selection as well as for a node that isn't a mesh, so a
    // preset has no effect on either.
    const auto mesh = activeSceneNode.dynamicCast<ovra::MeshNode>();
    if (!mesh)
        return;

    const ViewportContext context;
    mesh->setMaterial(createPresetMaterial(preset));
    EditorState::markChanged();
    // Comes after setMaterial, so that the panel shows the values of the new material and not
    // those of the old one.
    sceneNodePropertiesWidget->refreshMaterial(preset.materialType);
}

// clang-format off
void MainWindow::undo() { undoStack->undo(); }
void MainWindow::redo() { undoStack->redo(); }

// The viewport

void MainWindow::translateGizmo()             { viewPort->getTools().translate->trigger(); }
void MainWindow::rotateGizmo()                { viewPort->getTools().rotate->trigger(); }
void MainWindow::scaleGizmo()                 { viewPort->getTools().scale->trigger(); }
void MainWindow::useLocalTransform()          { sceneView->setGizmoTransformToLocal(); }
void MainWindow::useGlobalTransform()         { sceneView->setGizmoTransformToGlobal(); }
void MainWindow::useFreeCamera()              { sceneView->setFreeCameraMode(); }
void MainWindow::useArcballCam()              { sceneView->setArcballCameraMode(); }
void MainWindow::toggleLightWires(bool state) { sceneView->setShowLightWires(state); }
// clang-format on

void MainWindow::vrButtonClicked(bool)
{
    if (!sceneView->isVrSupported())
        return;

    // The viewport's present mode decides the direction, not the button's argument, so each call
    // switches to the other mode.
    const bool entering = sceneView->getViewportMode() == ViewportMode::Editor;
    sceneView->setViewportMode(entering ? ViewportMode::VR : ViewportMode::Editor);
    if (vrButton) {
        // A style sheet can select on a property like this, but Qt doesn't apply the rules again
        // when the property changes. Hence the polish that follows.
        vrButton->setProperty("vrMode", entering ? 2 : 0);
        vrButton->style()->polish(vrButton);
    }
}

void MainWindow::takeScreenshot()
{
    ScreenshotWidget preview;
    // The size is fixed, so the picture doesn't depend on how large the viewport happens to be.
    preview.setImage(sceneView->takeScreenshot(1920, 1080));
    preview.exec();
}

// Playing

void MainWindow::onPlaySceneButton()
{
    if (EditorState::isPlaying)
        enterEditMode();
    else
        enterPlayMode();
}

void MainWindow::enterEditMode()
{
    // Also runs on a switch of workspace, when nothing may have been playing, so it has to do no
    // harm when repeated.
    EditorState::isPlaying = false;
    EditorState::enterEditMode();
    // The viewport has gone back to time 0, but the timeline's cursor may be elsewhere.
    animationWidget->poseAtCursor();
    // Has to follow poseAtCursor, which moves the nodes whose values the panel shows.
    sceneNodePropertiesWidget->refreshValues();
    viewPort->updatePlayButtons();
}

void MainWindow::enterPlayMode()
{
    EditorState::isPlaying = true;
    EditorState::enterPlayMode();
    // Last, so that the buttons are brought up to date with the flag set above.
    viewPort->updatePlayButtons();
}

// clang-format off

// Menus

void MainWindow::showPreferences()   { prefsDialog->exec(); }
void MainWindow::showAboutDialog()   { AboutDialog().exec(); }
void MainWindow::showLicenseDialog() { LicenseDialog().exec(); }
void MainWindow::openWebsiteUrl()    { QDesktopServices::openUrl(QUrl(WebAddresses::WEBSITE)); }
void MainWindow::openFacebookUrl()   { QDesktopServices::openUrl(QUrl(WebAddresses::FACEBOOK)); }

// Drags that reach the window itself. Only the viewport and the docks act on a drop.

void MainWindow::dragEnterEvent(QDragEnterEvent* event) { event->acceptProposedAction(); }
void MainWindow::dragMoveEvent(QDragMoveEvent* event)   { event->acceptProposedAction(); }
void MainWindow::dragLeaveEvent(QDragLeaveEvent* event) { event->accept(); }
// clang-format on
