/*
 * Keeps three handles on the selected node, picks one with a ray and turns the mouse's way over a
 * plane into changes of the node's transform. updateTransforms has to run before picking and
 * beginDrag, since both read the placement it gives rootNode. Subclasses supply the handles'
 * frame, the plane and the arithmetic of a step, while the drag state here remembers where the
 * drag began and what it last wrote. Steps change the node directly; endDrag then puts it back and
 * pushes one command with the result.
 */
#include "editor/gizmos/gizmoinstance.h"

#include "commands/transformscenenodecommand.h"
#include "core/paths.h"
#include "editorstate.h"
#include "graphics/mesh.h"
#include "graphics/renderdevice.h"
#include "graphics/shaderprogram.h"
#include "scenegraph/meshnode.h"
#include "scenegraph/scene.h"

#include <cmath>

namespace {

constexpr std::array<char, 3> AxisLetters{'x', 'y', 'z'};
// Indexed by a handle's axis, not by its letter: the rotation gizmo's "y" ring has axis 2 and
// takes the third colour.
constexpr std::array<QColor, 3> AxisColors{QColor(231, 76, 60), QColor(46, 224, 113),
                                           QColor(37, 118, 235)};
constexpr QColor HighlightColor(245, 245, 0, 200);

/// How far from the camera the handles have just the size of their scale factor.
constexpr float ReferenceDistance = 0.5578517393521941f;
/// The sine of about 15 degrees.
constexpr float GrazingLimit = 0.25f;

/// How far behind a centre at that distance a ring has faded out. It grows with a distant gizmo,
/// whose rings would otherwise vanish when they face the camera.
float fadeDepth(float centreDistance)
{
    // The depth is 0.1 up to a distance of 10 and grows from there: at 50 it is 0.5.
    return std::max(0.1f, 0.01f * centreDistance);
}

} // namespace

GizmoInstance::GizmoInstance(const Style& style) : style(style), rootNode(ovra::SceneNode::create())
{
    for (size_t i = 0; i < handles.size(); ++i) {
        handles[i] = {ovra::MeshNode::create(), style.axes[i]};
        handles[i].gizmoHandle->setName(QString("axis__") + AxisLetters[i]);
        rootNode->addChild(handles[i].gizmoHandle, false);
    }
}

void GizmoInstance::loadHandleMeshes()
{
    for (size_t i = 0; i < handles.size(); ++i) {
        handles[i].gizmoHandle->loadMesh(
            ovra::getAbsoluteAssetPath(style.modelPrefix + AxisLetters[i] + ".obj"));
    }
}

void GizmoInstance::createHandleShader()
{
    handleShader = ovra::loadShaderProgram(ovra::getAbsoluteAssetPath("app/shaders/gizmo.vert"),
                                           ovra::getAbsoluteAssetPath("app/shaders/gizmo.frag"));
}

void GizmoInstance::setLastSelectedNode(const ovra::SceneNodePtr& node)
{
    // Has to come before the assignment, because cancelDrag writes to the node that is still
    // selected.
    if (node != lastSelectedNode)
        cancelDrag();
    lastSelectedNode = node;
}

bool GizmoInstance::isShown() const
{
    // The root is left out because a drag works in the frame of the node's parent.
    return lastSelectedNode && lastSelectedNode->getScene() && !lastSelectedNode->isRootNode();
}

void GizmoInstance::updateTransforms(const QVector3D& cameraPos)
{
    ovra::Transform placement = handleFrame();
    placement.pos = lastSelectedNode->getGlobalTransform().column(3).toVector3D();
    // Growing in proportion to the distance keeps the size on the screen: twice as far away, the
    // handles are twice as large.
    const float handleScale =
        (cameraPos - placement.pos).length() / ReferenceDistance * style.scaleFactor;
    placement.scale *= handleScale;
    rootNode->setTransform(placement);
    rootNode->update(0);
}

void GizmoInstance::render(ovra::RenderDevice& device, const QMatrix4x4& view,
                           const QMatrix4x4& projection)
{
    if (!handleShader->use())
        return;
    device.setBlendState(style.showHalf ? ovra::BlendState::AlphaBlend : ovra::BlendState::Opaque,
                         true);
    device.setDepthState(ovra::DepthState::Default, true);
    // A mirrored parent can give the handles a negative scale, which reverses the winding of their
    // faces.
    device.setRasterizerState(ovra::RasterizerState::CullNone, true);
    // Clearing obeys the depth mask, so the depth state is set first. The handles then cover the
    // world but still hide one another.
    device.clear(GL_DEPTH_BUFFER_BIT);

    handleShader->set("u_worldMatrix", rootNode->globalTransform);
    handleShader->set("u_viewMatrix", view);
    handleShader->set("u_projMatrix", projection);
    handleShader->set("showHalf", GLint(style.showHalf));
    handleShader->set("u_fadeDepth", fadeDepth(view.map(rootNode->pos).length()));
    for (const GizmoHandle& handle : handles) {
        if (const ovra::MeshPtr& mesh = handle.gizmoHandle->getMesh()) {
            handleShader->set("color", handleColor(handle));
            mesh->draw(device.getGL());
        }
    }
}

QColor GizmoInstance::handleColor(const GizmoHandle& handle) const
{
    return drag && drag->grip.axis == handle.axis ? HighlightColor : AxisColors[handle.axis];
}

const GizmoHandle* GizmoInstance::pickHandle(const Ray& ray, QVector3D& hitPoint) const
{
    const float centreDistance = (rootNode->pos - ray.origin).length();
    // Hits on the faded part of a ring don't count: with the centre 20 away, the limit is 20.2.
    // Each accepted hit lowers the limit, which leaves the nearest one. Without a hit, hitPoint
    // stays as it was.
    float limit = style.showHalf ? centreDistance + fadeDepth(centreDistance) : PickingRange;

    const GizmoHandle* nearest = nullptr;
    for (const GizmoHandle& handle : handles) {
        QList<ovra::RayHit> hits;
        handle.gizmoHandle->rayCast(ray.origin, ray.at(PickingRange), hits);
        for (const ovra::RayHit& hit : qAsConst(hits)) {
            if (const float distance = std::sqrt(hit.distanceFromStartSqrd); distance < limit) {
                limit = distance;
                nearest = &handle;
                hitPoint = hit.hitPoint;
            }
        }
    }
    return nearest;
}

void GizmoInstance::beginDrag(const GizmoHandle& handle, const QVector3D& hitPoint, const Ray& ray)
{
    // The normal is still empty here; setPlaneOrientation fills it in and may also move
    // planePoint.
    Grip grip{handle.axis, worldAxis(handle.axis), rootNode->pos, hitPoint, {}};
    setPlaneOrientation(grip, ray);
    // Measured on the plane itself, as later steps are, so a mouse that hasn't moved gives no
    // change.
    const QVector3D start =
        intersectPlane(ray, grip.planePoint, grip.planeNormal).value_or(hitPoint);
    const ovra::Transform transform = lastSelectedNode->getTransform();
    drag = Drag{grip, transform, start, transform, start};
}

void GizmoInstance::setPlaneOrientation(Grip& grip, const Ray& ray)
{
    // Level for x and z, upright for y. When that is seen edge-on, the other one through the axis.
    grip.planeNormal = worldAxis(grip.axis == 1 ? 2 : 1);
    // At right angles to both, so its plane holds the axis too. For x, with y as the normal, this
    // is z.
    const QVector3D other = QVector3D::crossProduct(grip.direction, grip.planeNormal);
    const auto facing = [&](const QVector3D& normal) {
        return std::abs(QVector3D::dotProduct(normal, ray.direction));
    };
    if (isGrazing(ray, grip.planeNormal) && facing(other) > facing(grip.planeNormal))
        grip.planeNormal = other;
}

void GizmoInstance::dragHandle(const Ray& ray)
{
    if (!isShown())
        cancelDrag();
    if (!drag)
        return;
    // A ray that misses the plane leaves the node as the latest step left it.
    const auto hit = intersectPlane(ray, drag->grip.planePoint, drag->grip.planeNormal);
    if (!hit)
        return;

    // Must come before finalHitPoint is replaced, since it may restart the drag from the previous
    // one.
    adoptOutsideChanges();
    drag->finalHitPoint = *hit;
    // Back at the first point the start is taken as it is, free of rounding, so endDrag finds no
    // difference and pushes no command.
    drag->lastTransform = *hit == drag->firstHitPoint ? drag->startTransform
                                                      : dragged(drag->startTransform, drag->grip,
                                                                drag->firstHitPoint, *hit);
    lastSelectedNode->setTransform(drag->lastTransform);
}

void GizmoInstance::endDrag()
{
    if (!drag)
        return;
    // The command notes where the node was by itself, so the node goes back there first.
    const ovra::Transform result = lastSelectedNode->getTransform();
    cancelDrag();
    if (isShown() && result != lastSelectedNode->getTransform())
        EditorState::pushUndoCommand(new TransformSceneNodeCommand(lastSelectedNode, result));
}

void GizmoInstance::cancelDrag()
{
    if (!drag)
        return;
    // Brings outside changes into startTransform first, so that putting the node back doesn't undo
    // them.
    adoptOutsideChanges();
    lastSelectedNode->setTransform(drag->startTransform);
    drag.reset();
}

/// An undo or a playing animation may change the node in mid-drag. The drag then goes on from
/// there, instead of overwriting the change or recording it as its own.
void GizmoInstance::adoptOutsideChanges()
{
    const ovra::Transform now = lastSelectedNode->getTransform();
    // Position, rotation and scale are compared one by one, so an animation that turns the node
    // doesn't disturb a drag that moves it.
    const auto adopt = [&](auto part) {
        auto& start = drag->startTransform.*part;
        auto& last = drag->lastTransform.*part;
        if (now.*part == last)
            return;
        // The drag had already changed this part, so its way so far must not count again. If a
        // drag from 0 to 3 has moved the node to 3 and an undo puts it at 10, the mouse at 4 gives
        // 11, not 14.
        if (last != start)
            drag->firstHitPoint = drag->finalHitPoint;
        start = last = now.*part;
    };
    adopt(&ovra::Transform::pos);
    adopt(&ovra::Transform::rot);
    adopt(&ovra::Transform::scale);
}

QVector3D GizmoInstance::worldAxis(int axis) const
{
    // Normalizing removes the size that updateTransforms gave the handles, but a mirrored axis
    // stays reversed.
    return rootNode->globalTransform.column(axis).toVector3D().normalized();
}

QMatrix4x4 GizmoInstance::parentMatrix() const
{
    return lastSelectedNode->getParent()->getGlobalTransform();
}

ovra::Transform GizmoInstance::parentFrame() const
{
    ovra::Transform frame = ovra::Transform::fromMatrix(parentMatrix());
    frame.pos = {};
    for (int axis = 0; axis < 3; ++axis)
        frame.scale[axis] = frame.scale[axis] < 0 ? -1 : 1;
    return frame;
}

bool GizmoInstance::isGrazing(const Ray& ray, const QVector3D& planeNormal)
{
    // For unit vectors this is the sine of the angle between ray and plane: 10 degrees gives 0.17
    // and grazes, 20 degrees gives 0.34 and doesn't.
    return std::abs(QVector3D::dotProduct(planeNormal, ray.direction)) < GrazingLimit;
}
