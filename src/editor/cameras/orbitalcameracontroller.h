#pragma once

#include "editor/cameras/cameracontrollerbase.h"

/// Turns the camera about a pivot: the right button orbits, the middle one pans the pivot, and
/// the wheel moves towards it.
class OrbitalCameraController : public CameraControllerBase
{
public:
    /// Puts the pivot where the camera looks, so that the view stays as it is.
    void setCamera(const ovra::CameraNodePtr& newCamera) override;
    void onMouseMove(int dx, int dy) override;
    void onMouseWheel(int delta) override;

    float distanceFromPivot = 15;

private:
    void updateCameraTransform();

    QVector3D pivot;
};
