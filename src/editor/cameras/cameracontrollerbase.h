#pragma once

#include "core/types.h"

#include <QQuaternion>
#include <QVector2D>

/// Turns input into movements of a camera. It must have a camera before it gets any input.
class CameraControllerBase
{
public:
    virtual ~CameraControllerBase() = default;

    virtual void setCamera(const ovra::CameraNodePtr& newCamera) { camera = newCamera; }
    ovra::CameraNodePtr getCamera() const { return camera; }

    virtual void onMouseDown(Qt::MouseButton button) { heldButtons.setFlag(button, true); }
    virtual void onMouseUp(Qt::MouseButton button) { heldButtons.setFlag(button, false); }
    /// In pixels, and against the mouse: a move to the right or down is negative.
    virtual void onMouseMove(int /*dx*/, int /*dy*/) {}
    /// 120 for one notch away from the user.
    virtual void onMouseWheel(int /*delta*/) {}

    /// It has taken charge of the camera.
    virtual void start() { resetMouseStates(); }
    /// Once a frame, with the seconds since the last.
    virtual void update(float /*dt*/) {}
    /// Another controller is about to take over.
    virtual void end() {}

    void resetMouseStates() { heldButtons = Qt::NoButton; }
    bool isLooking() const { return heldButtons.testFlag(Qt::RightButton); }

protected:
    CameraControllerBase() = default;

    static constexpr float UnitsPerWheelStep = 0.01f;

    /// Takes pitch and yaw from the camera. Its roll is dropped.
    void readAngles();
    QQuaternion lookRotation() const { return QQuaternion::fromEulerAngles(pitch, yaw, 0); }
    /// Changes pitch and yaw while the right button is held.
    void look(int dx, int dy);
    /// How far the move pans the view: nowhere, unless the middle button is held.
    QVector3D panOffset(int dx, int dy) const;
    /// Also rebuilds the camera's matrices, so that the change shows in the same frame.
    void placeCamera(const QVector3D& position, const QQuaternion& rotation);

    ovra::CameraNodePtr camera;
    // In degrees.
    float pitch = 0;
    float yaw = 0;

private:
    Qt::MouseButtons heldButtons;
};

/// Where WASD and the arrow keys lead: x is to the right and y forwards, each -1, 0 or 1.
QVector2D walkingKeys();

/// A step, given to the right and forwards of a view, as a move that is level with the ground.
/// None for a view straight up or down.
QVector3D levelStep(const QQuaternion& view, const QVector2D& step);
