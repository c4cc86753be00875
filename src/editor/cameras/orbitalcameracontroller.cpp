/*
 * Keeps a pivot, a distance and the base's angles, and derives the camera's position from them
 * after every change.
 */
#include "editor/cameras/orbitalcameracontroller.h"

#include "scenegraph/cameranode.h"

void OrbitalCameraController::setCamera(const ovra::CameraNodePtr& newCamera)
{
    camera = newCamera;
    pivot = camera->pos + camera->rot * QVector3D(0, 0, -distanceFromPivot);
    readAngles();
    updateCameraTransform();
}

void OrbitalCameraController::onMouseMove(int dx, int dy)
{
    look(dx, dy);
    pivot += panOffset(dx, dy);
    updateCameraTransform();
}

void OrbitalCameraController::onMouseWheel(int delta)
{
    // One notch of 120 comes 1.2 units closer. At 0 the camera sits in the pivot and turns on the
    // spot.
    distanceFromPivot = std::max(0.f, distanceFromPivot - delta * UnitsPerWheelStep);
    updateCameraTransform();
}

void OrbitalCameraController::updateCameraTransform()
{
    const QQuaternion rotation = lookRotation();
    placeCamera(pivot + rotation * QVector3D(0, 0, distanceFromPivot), rotation);
}
