/*
 * Turns input into a new pitch, yaw or position and passes it to placeCamera; the angles are read
 * from the camera when it is set.
 */
#include "editor/cameras/editorcameracontroller.h"

#include "scenegraph/cameranode.h"

void EditorCameraController::setCamera(const ovra::CameraNodePtr& newCamera)
{
    camera = newCamera;
    readAngles();
    updateCameraRot();
}

void EditorCameraController::updateCameraRot()
{
    placeCamera(camera->pos, lookRotation());
}

void EditorCameraController::onMouseMove(int dx, int dy)
{
    look(dx, dy);
    camera->pos += panOffset(dx, dy);
    updateCameraRot();
}

void EditorCameraController::onMouseWheel(int delta)
{
    const QVector3D forward = camera->rot * QVector3D(0, 0, -1);
    placeCamera(camera->pos + forward * delta * UnitsPerWheelStep, camera->rot);
}

void EditorCameraController::update(float /*dt*/)
{
    // Keeps the camera's present rotation, so what addYaw or addPitch changed still waits for
    // updateCameraRot.
    placeCamera(camera->pos + levelStep(camera->rot, walkingKeys() * moveSpeed), camera->rot);
}
