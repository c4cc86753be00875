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

/// Of the sets of pitch, yaw and roll in degrees that QQuaternion::fromEulerAngles turns into the
/// rotation, the one nearest the reference. Every turn has two, each angle may differ by whole
/// turns, and straight up or down only the sum or the difference of yaw and roll counts, where
/// the roll is kept at the reference's. Where floats can't hold any of them, eulerAnglesOf.
QVector3D nearestEulerAngles(const QQuaternion& rotation, const QVector3D& reference);

} // namespace ovra
