/*
 * Turns mouse movement and held keys into camera angles, offsets and steps. readAngles takes pitch
 * and yaw from the camera, look changes them, and placeCamera writes a position and rotation back
 * to it.
 */
#include "editor/cameras/cameracontrollerbase.h"

#include "editor/cameras/keyboardstate.h"
#include "scenegraph/cameranode.h"

namespace {

// A drag of 50 pixels turns the view by 5 degrees.
constexpr float PixelsPerDegree = 10;
constexpr float UnitsPerPixel = 0.01f;

float eitherKey(Qt::Key arrow, Qt::Key letter)
{
    return KeyboardState::isKeyDown(arrow) || KeyboardState::isKeyDown(letter) ? 1 : 0;
}

} // namespace

void CameraControllerBase::readAngles()
{
    float roll = 0;
    camera->rot.getEulerAngles(&pitch, &yaw, &roll);
}

void CameraControllerBase::look(int dx, int dy)
{
    if (!isLooking())
        return;
    yaw += dx / PixelsPerDegree;
    pitch += dy / PixelsPerDegree;
}

QVector3D CameraControllerBase::panOffset(int dx, int dy) const
{
    if (!heldButtons.testFlag(Qt::MiddleButton))
        return {};
    // Screen y grows downwards, hence the minus: 100 pixels down become (0, -1, 0) in the camera's
    // own axes.
    return camera->rot * (QVector3D(dx, -dy, 0) * UnitsPerPixel);
}

void CameraControllerBase::placeCamera(const QVector3D& position, const QQuaternion& rotation)
{
    camera->setLocalPos(position);
    camera->setLocalRot(rotation);
    camera->update(0);
}

QVector2D walkingKeys()
{
    // Opposite keys cancel out, so A and D together give 0.
    return {eitherKey(Qt::Key_Right, Qt::Key_D) - eitherKey(Qt::Key_Left, Qt::Key_A),
            eitherKey(Qt::Key_Up, Qt::Key_W) - eitherKey(Qt::Key_Down, Qt::Key_S)};
}

QVector3D levelStep(const QQuaternion& view, const QVector2D& step)
{
    const QVector3D up(0, 1, 0);
    // Both directions are level and of length 1 however far the view is tilted. For an unrotated
    // view, right is (1, 0, 0) and forward is (0, 0, -1).
    const QVector3D right = QVector3D::normal(view.normalized() * QVector3D(0, 0, -1), up);
    const QVector3D forward = QVector3D::normal(up, right);
    return right * step.x() + forward * step.y();
}
