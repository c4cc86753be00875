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

    /// Turns the camera to the present pitch and yaw, as every move of the mouse does.
    void updateCameraRot();
    // These two take effect at the next updateCameraRot.
    void addYaw(float degrees) { yaw += degrees; }
    /// Stops at straight up and straight down.
    void addPitch(float degrees) { pitch = qBound(-90.f, pitch + degrees, 90.f); }

    /// In units per frame, however long the frame takes.
    float getMoveSpeed() const { return moveSpeed; }
    void setMoveSpeed(float speed) { moveSpeed = speed; }
    /// Only kept: the mouse turns the view at the same rate in every controller.
    float getLookSpeed() const { return lookSpeed; }
    void setLookSpeed(float speed) { lookSpeed = speed; }
    /// The camera has no momentum.
    QVector3D getVelocity() const { return {}; }

private:
    float lookSpeed = 200;
    float moveSpeed = 0.4f;
};
