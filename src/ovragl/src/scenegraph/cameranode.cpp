/*
 * Derives the view and projection matrices from the stored world matrix and the lens values, and
 * inverts them to turn viewport points into rays, so a ray reflects the last rebuild.
 */
#include "scenegraph/cameranode.h"

namespace ovra {

void CameraNode::updateCameraMatrices()
{
    viewMatrix.setToIdentity();
    viewMatrix.lookAt(getGlobalPosition(), globalTransform.map(QVector3D(0, 0, -1)),
                      globalTransform.mapVector({0, 1, 0}));
    projMatrix.setToIdentity();
    projMatrix.perspective(fov, aspectRatio, nearClip, farClip);
}

void CameraNode::update(float dt)
{
    SceneNode::update(dt);
    updateCameraMatrices();
}

void CameraNode::lookAt(const QVector3D& target)
{
    // fromDirection aims +Z, so the direction runs from target to node, which leaves -Z facing the
    // target.
    rot = QQuaternion::fromDirection(pos - target, {0, 1, 0});
    scale = {1, 1, 1};
}

QVector3D CameraNode::getPickingRay(int viewportWidth, int viewportHeight, double x, double y) const
{
    const QVector4D clip(float(2 * x / viewportWidth - 1), float(1 - 2 * y / viewportHeight), -1,
                         1);
    const QVector4D eye = projMatrix.inverted() * clip;
    return viewMatrix.inverted().mapVector({eye.x(), eye.y(), -1}).normalized();
}

} // namespace ovra
