#include "support/editor/editor.h"

#include "editorstate.h"
#include "scenegraph/cameranode.h"
#include "startup.h"
#include "widgets/viewport/sceneviewwidget.h"

#include <QAction>
#include <QScreen>

#include <mutex>

namespace test {

Editor::Editor(Start start)
{
    static std::once_flag once;
    std::call_once(once, setUpApplication);

    mainWindow = std::make_unique<MainWindow>();
    bringUp(*mainWindow);
    const auto isMaximised = [this] {
        return window()->width() == window()->screen()->availableSize().width();
    };
    if (!QTest::qWaitForWindowExposed(window(), PATIENCE_MS)
        || !QTest::qWaitFor(isMaximised, PATIENCE_MS))
        qFatal("The main window did not come up");
    activate();

    if (start == WithWorld) {
        window()->newScene();
        EditorState::isSceneOpen = true;
        window()->switchWorkspace(Workspace::Editor);
        QCoreApplication::processEvents();
        drawFrame();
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
    return {qRound(pixel.x()), view()->height() - qRound(pixel.y())};
}

} // namespace test
