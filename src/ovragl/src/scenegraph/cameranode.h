#pragma once

#include "scenegraph/scenenode.h"

namespace ovra {

/// The eye that a scene is rendered from. It looks along its -Z axis, with +Y up.
class CameraNode : public SceneNode
{
public:
    CameraNode() { updateCameraMatrices(); }

    /// Rebuilds both matrices from the stored world matrix and the values below.
    void updateCameraMatrices();
    void update(float dt) override;

    /// Turns it, where it stands, towards a point in its parent's space.
    void lookAt(const QVector3D& target);

    /// The unit direction, in world space, of the ray through a point of the viewport.
    QVector3D getPickingRay(int viewportWidth, int viewportHeight, double x, double y) const;

    float aspectRatio = 1;
    /// Vertical, in degrees.
    float fov = 45;
    float nearClip = 0.1f;
    float farClip = 1000;

    QMatrix4x4 viewMatrix;
    QMatrix4x4 projMatrix;
};

} // namespace ovra
