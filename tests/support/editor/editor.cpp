/*
 * Drives the real main window for tests. The constructor shows it, waits until it is usable and
 * optionally opens a world in memory; the other methods then press the program's own buttons and
 * actions. Steps that change the workspace end with settle(), so that the layout and the last
 * frame are up to date for picking and toViewport(). The answers member is built before the window
 * and destroyed after it, so it also covers dialogs at startup and shutdown.
 */
#include "support/editor/editor.h"

#include "core/projectrecord.h"
#include "editorstate.h"
#include "scenegraph/cameranode.h"
#include "startup.h"
#include "widgets/desktop/dynamicgrid.h"
#include "widgets/desktop/itemgridwidget.h"
#include "widgets/desktop/newprojectdialog.h"
#include "widgets/viewport/sceneviewwidget.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <mutex>

namespace test {

Editor::Editor(Start start)
{
    // The application is set up once per process, however many editors the tests build in turn.
    static std::once_flag once;
    std::call_once(once, setUpApplication);

    // No save may reach the row of an earlier window's world.
    currentProject->setProjectGuid({});
    mainWindow = std::make_unique<MainWindow>();
    bringUp(*mainWindow);
    const auto isMaximised = [this] {
        return window()->width() == window()->screen()->availableSize().width();
    };
    // Exposure alone is not enough: the window may still have to grow to the screen's available
    // width.
    if (!QTest::qWaitForWindowExposed(window(), PATIENCE_MS)
        || !QTest::qWaitFor(isMaximised, PATIENCE_MS))
        qFatal("The main window did not come up");
    activate();

    if (start == WithWorld) {
        window()->newScene();
        // Files that come into the world need its folder.
        const QString folder = QDir::home().filePath("World in memory");
        QDir().mkpath(folder);
        currentProject->setFilePath(folder);
        EditorState::isSceneOpen = true;
        window()->switchWorkspace(Workspace::Editor);
        settle();
    }
}

SceneViewWidget* Editor::view() const
{
    return EditorState::sceneViewWidget;
}

QUndoStack* Editor::undoStack() const
{
    return EditorState::undoStack;
}

void Editor::trigger(const QString& actionName) const
{
    find<QAction>(actionName)->trigger();
}

void Editor::createWorld(const QString& name)
{
    window()->switchWorkspace(Workspace::Worlds);
    // Queued before the click, since the dialog comes up during it, and in front of answers that
    // the caller has already queued for later windows.
    answers.expectFirst<NewProjectDialog>([name](NewProjectDialog* dialog) {
        test::find<QLineEdit>(dialog, "projectName")->setText(name);
        click(test::find<QPushButton>(dialog, "createProject"));
        // A dialog that refuses the name would block the test, so it is dismissed.
        if (dialog->isVisible())
            dialog->reject();
    });
    click(find<QPushButton>("newProject"));
    settle();
}

void Editor::openWorld(const QString& name, bool playMode) const
{
    window()->switchWorkspace(Workspace::Worlds);
    test::find<QPushButton>(tile(name), playMode ? "playButton" : "editButton")->click();
    settle();
}

void Editor::saveAndReopen() const
{
    saveWorld();
    closeWorld();
    // The name is read after closing, so this relies on the project record keeping it.
    openWorld(currentProject->getProjectName());
}

ItemGridWidget* Editor::tile(const QString& name) const
{
    for (ItemGridWidget* tile : find<DynamicGrid>()->tiles()) {
        if (tile->name() == name)
            return tile;
    }
    qFatal("There is no tile \"%s\"", qPrintable(name));
}

void Editor::settle() const
{
    // Pending resizes must be handled first, or the frame would be drawn at the old size.
    QCoreApplication::processEvents();
    drawFrame();
}

void Editor::activate() const
{
    window()->activateWindow();
    if (!QTest::qWaitForWindowActive(window(), PATIENCE_MS))
        qFatal("The main window did not become active");
}

QImage Editor::drawFrame() const
{
    return view()->grabFramebuffer();
}

QPoint Editor::toViewport(const QVector3D& point) const
{
    const ovra::CameraNode& camera = *view()->editorCamera;
    const QVector3D pixel = point.project(camera.viewMatrix, camera.projMatrix, view()->rect());
    // project() measures y from the bottom, widgets from the top: in a view 600 high, 150 becomes
    // 450.
    return {qRound(pixel.x()), view()->height() - qRound(pixel.y())};
}

} // namespace test
