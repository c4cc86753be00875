/*
 * Seats the camera at the viewer's world position for the length of a ride: start notes the
 * camera's placement and hides the viewer, update follows it, and end restores both.
 */
#include "editor/cameras/viewercameracontroller.h"

#include "scenegraph/cameranode.h"
#include "scenegraph/viewernode.h"

void ViewerCameraController::clearViewer()
{
    if (viewer && viewerWasVisible)
        viewer->visible = true;
    viewer.clear();
}

ovra::CameraNodePtr ViewerCameraController::cameraAfterRide() const
{
    const auto copy = ovra::CameraNodePtr::create();
    copy->fov = camera->fov;
    copy->nearClip = camera->nearClip;
    copy->farClip = camera->farClip;
    copy->setLocalPos(savedPosition);
    copy->setLocalRot(savedRotation);
    return copy;
}

void ViewerCameraController::onMouseMove(int dx, int dy)
{
    look(dx, dy);
    updateCameraTransform();
}

void ViewerCameraController::start()
{
    if (!viewer)
        return;
    viewerWasVisible = std::exchange(viewer->visible, false);
    savedPosition = camera->pos;
    savedRotation = camera->rot;
}

void ViewerCameraController::end()
{
    if (!viewer)
        return;
    clearViewer();
    placeCamera(savedPosition, savedRotation);
}

void ViewerCameraController::updateCameraTransform()
{
    if (!viewer)
        return;
    const auto seat = ovra::Transform::fromMatrix(viewer->getGlobalTransform());
    // The look angles apply within the seat's frame, so the view turns along with the viewer. With
    // both at 0 it faces as the viewer does.
    placeCamera(seat.pos, seat.rot * lookRotation());
}
