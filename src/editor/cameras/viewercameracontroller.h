#pragma once

#include "editor/cameras/cameracontrollerbase.h"

/// Lets the camera ride in a viewer node while the world plays, and then puts it back. The right
/// button looks around, and that offset is kept from one ride to the next. Without a viewer it
/// does nothing.
class ViewerCameraController : public CameraControllerBase
{
public:
    /// For the next start.
    void setViewer(const ovra::ViewerNodePtr& newViewer) { viewer = newViewer; }
    /// Lets the viewer show again, unless it was hidden before the ride, and forgets it.
    void clearViewer();
    /// During a ride: a copy of the camera, placed where the ride will leave it.
    ovra::CameraNodePtr cameraAfterRide() const;

    void onMouseMove(int dx, int dy) override;
    void start() override;
    void update(float /*dt*/) override { updateCameraTransform(); }
    void end() override;

private:
    void updateCameraTransform();

    ovra::ViewerNodePtr viewer;
    bool viewerWasVisible = true;
    QVector3D savedPosition;
    QQuaternion savedRotation;
};
