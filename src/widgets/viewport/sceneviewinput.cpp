// The viewport's picking, and what it does with the mouse and the keys.

#include "widgets/viewport/sceneviewwidget.h"

#include "editor/cameras/cameracontrollerbase.h"
#include "editor/cameras/keyboardstate.h"
#include "editor/cameras/orbitalcameracontroller.h"
#include "editor/gizmos/gizmoinstance.h"
#include "editor/picking.h"
#include "scenegraph/cameranode.h"
#include "scenegraph/scene.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

/// Handles are slim, so a press is tried a few pixels to each side as well.
constexpr QPointF GrabOffsets[] = {{0, 0}, {4, 0}, {-4, 0}, {0, 4}, {0, -4}};

} // namespace

// Picking

QVector3D SceneViewWidget::calculateMouseRay(const QPointF& pos) const
{
    // The camera may have been moved, replaced or resized since the last frame.
    editorCamera->aspectRatio = float(width()) / std::max(1, height());
    // A step of zero seconds passes no time. It must follow the new aspect ratio and precede the
    // ray, which depends on both.
    editorCamera->update(0);
    return editorCamera->getPickingRay(width(), height(), pos.x(), pos.y());
}

Ray SceneViewWidget::mouseRay(const QPointF& pos) const
{
    return {editorCamera->pos, calculateMouseRay(pos)};
}

// Emits a null node when nothing is hit, which deselects, but emits nothing at all without a
// scene.
void SceneViewWidget::doObjectPicking(const QPointF& pos,
                                      const ovra::SceneNodePtr& previousSelection,
                                      bool selectRootObject, bool skipLights, bool skipViewers)
{
    if (!scene)
        return;
    RayPicker picker(mouseRay(pos));
    picker.collectMeshHits(*scene);
    if (!skipLights)
        picker.collectLightHits(*scene);
    if (!skipViewers)
        picker.collectViewerHits(*scene);

    ovra::SceneNodePtr node;
    if (const auto& hit = picker.nearest())
        node = selectRootObject ? wholeOrPart(hit->hitNode, previousSelection) : hit->hitNode;
    emit sceneNodeSelected(node);
}

// True means that a handle was grabbed and a drag has begun, so the caller must not go on to pick
// objects.
bool SceneViewWidget::doGizmoPicking(const QPointF& pos)
{
    if (!showsEditorMarks() || !currentGizmo->isShown())
        return false;
    // Handles are otherwise placed only when a frame is drawn, and the camera may have moved
    // since.
    currentGizmo->updateTransforms(editorCamera->pos);
    // The exact position comes first, so a direct hit beats a near one. A press at (100, 50) then
    // tries (104, 50), (96, 50), (100, 54) and (100, 46).
    for (const QPointF& offset : GrabOffsets) {
        QVector3D hitPoint;
        if (const auto* handle = currentGizmo->pickHandle(mouseRay(pos + offset), hitPoint)) {
            // The drag gets the ray at the mouse itself, not at the offset, because later moves
            // pass dragHandle() rays at the mouse too.
            currentGizmo->beginDrag(*handle, hitPoint, mouseRay(pos));
            return true;
        }
    }
    return false;
}

bool SceneViewWidget::doMeshPicking(const QPointF& pos)
{
    if (!scene)
        return false;
    RayPicker picker(mouseRay(pos));
    picker.collectMeshHits(*scene);
    // After a miss meshHitPoint keeps its old value, so it is to be read only when this returns
    // true.
    if (picker.nearest())
        meshHitPoint = picker.nearest()->hitPoint;
    return picker.nearest().has_value();
}

bool SceneViewWidget::intersectGroundPlane(const QVector3D& origin, const QVector3D& direction)
{
    const auto hit = intersectPlane({origin, direction}, {}, {0, 1, 0});
    // A miss keeps the previous point; the return value tells the two cases apart.
    planeHitPoint = hit.value_or(planeHitPoint);
    return hit.has_value();
}

// The mouse

void SceneViewWidget::mousePressEvent(QMouseEvent* event)
{
    lastMousePos = event->pos();
    if (event->button() == Qt::LeftButton && viewportMode == ViewportMode::Editor) {
        currentGizmo->endDrag();
        // A copy, because listeners to the empty selection sent below may reset selectedNode
        // before the picking needs it.
        const ovra::SceneNodePtr previousSelection = selectedNode;
        if (!doGizmoPicking(event->localPos())) {
            emit sceneNodeSelected({});
            doObjectPicking(event->localPos(), previousSelection, true, false, false);
        }
    }
    currentController()->onMouseDown(event->button());
}

void SceneViewWidget::mouseMoveEvent(QMouseEvent* event)
{
    // Left must be the only button. With left and right both held neither branch runs, so the drag
    // rests without ending.
    if (event->buttons() == Qt::LeftButton)
        currentGizmo->dragHandle(mouseRay(event->localPos()));
    else if (!event->buttons().testFlag(Qt::LeftButton))
        currentGizmo->endDrag(); // A dialog may have taken the release.

    // exchange() stores the new position and returns the old one. From (10, 10) to (13, 8) the
    // move is (3, -2), and the controller gets (-3, 2).
    const QPoint move = event->pos() - std::exchange(lastMousePos, event->pos());
    currentController()->onMouseMove(-move.x(), -move.y());
}

void SceneViewWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        currentGizmo->endDrag();
    currentController()->onMouseUp(event->button());
}

void SceneViewWidget::wheelEvent(QWheelEvent* event)
{
    currentController()->onMouseWheel(event->angleDelta().y());
}

// The keys

bool SceneViewWidget::isBackwardsKey(const QKeyEvent* event) const
{
    // Orbiting and riding don't use S to move, so there the key is left to its shortcut.
    const bool keysMoveCamera = currentController() != orbitalController.get() && !isRidingViewer();
    return keysMoveCamera && event->key() == Qt::Key_S && event->modifiers() == Qt::NoModifier;
}

bool SceneViewWidget::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride
        && isBackwardsKey(static_cast<QKeyEvent*>(event))) {
        // Accepting the override makes Qt deliver S as an ordinary key press instead of firing a
        // shortcut, so keyPressEvent() can tell a tap from a hold.
        event->accept();
        return true;
    }
    return QOpenGLWidget::event(event);
}

void SceneViewWidget::keyPressEvent(QKeyEvent* event)
{
    // Someone who is already flying doesn't mean the shortcut, and shouldn't have to wait.
    const bool flying = currentController()->isLooking() || !walkingKeys().isNull();
    // The first press only starts the timer, and S counts as held once that runs out. An
    // auto-repeat takes the other branch and marks the key as held.
    if (isBackwardsKey(event) && !event->isAutoRepeat() && !flying)
        tapTimer.start();
    else
        KeyboardState::keyStates[event->key()] = true;
}

void SceneViewWidget::keyReleaseEvent(QKeyEvent* event)
{
    // A held key sends repeated releases, which would stop the camera again and again.
    if (event->isAutoRepeat())
        return;
    KeyboardState::keyStates[event->key()] = false;
    // The timer still runs only if S was let go within 200 ms: 120 ms is a tap, while after 300 ms
    // the camera has already been moving.
    if (event->key() == Qt::Key_S && tapTimer.isActive()) {
        tapTimer.stop();
        emit scaleShortcutTapped();
    }
}

void SceneViewWidget::focusOutEvent(QFocusEvent* event)
{
    // The release will go to another widget. A timer left running would mark S as held with nobody
    // to let it go.
    tapTimer.stop();
    KeyboardState::reset();
    QOpenGLWidget::focusOutEvent(event);
}
