#include "editor/gizmos/gizmos.h"

#include "scenegraph/scenenode.h"

#include <QtMath>

namespace {

float dot(const QVector3D& a, const QVector3D& b)
{
    return QVector3D::dotProduct(a, b);
}

/// In radians, counter-clockwise when the axis points at the viewer.
float angleAbout(const QVector3D& axis, const QVector3D& from, const QVector3D& to)
{
    return std::atan2(dot(axis, QVector3D::crossProduct(from, to)), dot(from, to));
}

} // namespace

TranslationGizmo::TranslationGizmo() : GizmoInstance({"app/models/axis_", 0.038f, {0, 1, 2}, false})
{}

ovra::Transform TranslationGizmo::dragged(ovra::Transform transform, const Grip& grip,
                                          const QVector3D& from, const QVector3D& to) const
{
    const QVector3D move = grip.direction * dot(to - from, grip.direction);
    transform.pos += parentMatrix().inverted().mapVector(move);
    return transform;
}

// The ring "y" stands upright and turns about z; the ring "z" lies level and turns about y.
RotationGizmo::RotationGizmo() : GizmoInstance({"app/models/rot_", 0.0175f, {0, 2, 1}, true}) {}

ovra::Transform RotationGizmo::handleFrame() const
{
    if (!isLocal())
        return {};
    QMatrix4x4 axes = parentFrame().toMatrix();
    axes.rotate(lastSelectedNode->rot.normalized());
    return ovra::Transform::fromMatrix(axes);
}

void RotationGizmo::setPlaneOrientation(Grip& grip, const Ray& ray)
{
    if (isGrazing(ray, grip.direction)) {
        // The ring looks like a line, so the mouse rolls its near side along.
        const float radius = (grip.planePoint - grip.centre).length();
        edgeOnTangent = QVector3D::normal(grip.direction, -ray.direction) * radius;
        grip.planeNormal = ray.direction;
    } else {
        edgeOnTangent.reset();
        grip.planePoint = grip.centre;
        grip.planeNormal = grip.direction;
    }
}

ovra::Transform RotationGizmo::dragged(ovra::Transform transform, const Grip& grip,
                                       const QVector3D& from, const QVector3D& to) const
{
    const float angle = edgeOnTangent
                            ? dot(to - from, *edgeOnTangent) / edgeOnTangent->lengthSquared()
                            : angleAbout(grip.direction, from - grip.centre, to - grip.centre);

    // Seen from inside a mirrored parent, the same turn goes the other way round.
    const QMatrix4x4 toParent = parentFrame().toMatrix().transposed();
    const QVector3D axis = toParent.mapVector(grip.direction) * float(toParent.determinant());
    const QQuaternion turn = QQuaternion::fromAxisAndAngle(axis, qRadiansToDegrees(angle));
    transform.rot = (turn * transform.rot).normalized();
    return transform;
}

ScaleGizmo::ScaleGizmo() : GizmoInstance({"app/models/scale_", 0.05f, {0, 1, 2}, false}) {}

ovra::Transform ScaleGizmo::dragged(ovra::Transform transform, const Grip& grip,
                                    const QVector3D& from, const QVector3D& to) const
{
    // The node grows in the world by as much as it would without a parent.
    const float parentScale = parentMatrix().column(grip.axis).length();
    if (parentScale > 0)
        transform.scale[grip.axis] += dot(to - from, grip.direction) / parentScale;
    return transform;
}
