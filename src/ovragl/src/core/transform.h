#pragma once

#include <QMatrix4x4>
#include <QQuaternion>
#include <QVector3D>

namespace ovra {

/// A position, a rotation and a scale: the three parts of the matrix translate * rotate * scale.
struct Transform
{
    QVector3D pos;
    QQuaternion rot{};
    QVector3D scale{1, 1, 1};

    /// Splits a matrix so that toMatrix rebuilds it; only shear is lost. The rotation has unit
    /// length, a mirror stays as a negative scale, and a scale of zero is allowed.
    static Transform fromMatrix(const QMatrix4x4& matrix);

    QMatrix4x4 toMatrix() const;

    bool operator==(const Transform& other) const
    {
        return pos == other.pos && rot == other.rot && scale == other.scale;
    }
    bool operator!=(const Transform& other) const { return !(*this == other); }
};

/// The pitch, yaw and roll in degrees that QQuaternion::fromEulerAngles turns back into the same
/// rotation, also at and near a pitch of 90 degrees, where QQuaternion::toEulerAngles goes wrong.
/// Straight up or down, the roll is taken as zero.
QVector3D eulerAnglesOf(const QQuaternion& rotation);

} // namespace ovra
