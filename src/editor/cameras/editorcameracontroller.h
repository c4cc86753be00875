#pragma once

#include "editor/cameras/cameracontrollerbase.h"

/// Free flight: the right button looks around, the middle one pans, the wheel moves along the
/// view, and WASD or the arrow keys move level with the ground.
class EditorCameraController : public CameraControllerBase
{
public:
    void setCamera(const ovra::CameraNodePtr& newCamera) override;
    void onMouseMove(int dx, int dy) override;
    void onMouseWheel(int delta) override;
    void update(float dt) override;

    // These two turn the camera at the next move of the mouse.
    void addYaw(float degrees) { yaw += degrees; }
    /// Stops at straight up and straight down.
    void addPitch(float degrees) { pitch = qBound(-90.f, pitch + degrees, 90.f); }

    /// In units per frame, however long the frame takes.
    float moveSpeed = 0.4f;
};
