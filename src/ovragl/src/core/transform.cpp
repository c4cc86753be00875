#include "core/transform.h"

#include <QtMath>

#include <array>
#include <cmath>
#include <complex>
#include <limits>
#include <vector>

namespace ovra {
namespace {

/// The unit axes of a rotation. One that isn't known yet is the null vector.
using Axes = std::array<QVector3D, 3>;

/// The part of a unit vector at right angles to the known axes, as a unit vector; null when next
/// to nothing is left of it.
QVector3D orthogonalTo(const Axes& axes, QVector3D direction)
{
    for (const QVector3D& axis : axes)
        direction -= axis * QVector3D::dotProduct(direction, axis);
    return direction.length() > 1e-3f ? direction.normalized() : QVector3D();
}

/// Fills in the axes that a scale of zero has left undecided.
void completeAxes(Axes& axes)
{
    for (int i = 0; i < 3; ++i) {
        if (axes[i].isNull())
            axes[i] = QVector3D::crossProduct(axes[(i + 1) % 3], axes[(i + 2) % 3]);
        for (int tried = 0; tried < 3 && axes[i].isNull(); ++tried) {
            QVector3D candidate;
            candidate[(i + tried) % 3] = 1;
            axes[i] = orthogonalTo(axes, candidate);
        }
    }
}

/// Any one axis can carry a mirror. The one that points most backwards leaves the least rotation.
int mirroredAxis(const Axes& axes)
{
    int mirrored = 0;
    for (int i = 1; i < 3; ++i) {
        if (axes[i][i] < axes[mirrored][mirrored])
            mirrored = i;
    }
    return mirrored;
}

} // namespace

Transform Transform::fromMatrix(const QMatrix4x4& matrix)
{
    Transform parts;
    parts.pos = matrix.column(3).toVector3D();

    Axes axes;
    for (int i = 0; i < 3; ++i) {
        const QVector3D column = matrix.column(i).toVector3D();
        parts.scale[i] = column.length();
        if (std::isnormal(parts.scale[i]))
            axes[i] = orthogonalTo(axes, column / parts.scale[i]);
    }
    completeAxes(axes);

    if (QVector3D::dotProduct(QVector3D::crossProduct(axes[0], axes[1]), axes[2]) < 0) {
        const int mirrored = mirroredAxis(axes);
        axes[mirrored] = -axes[mirrored];
        parts.scale[mirrored] = -parts.scale[mirrored];
    }
    parts.rot = QQuaternion::fromAxes(axes[0], axes[1], axes[2]).normalized();
    return parts;
}

QMatrix4x4 Transform::toMatrix() const
{
    QMatrix4x4 matrix;
    matrix.translate(pos);
    if (!rot.isIdentity())
        matrix.rotate(rot);
    matrix.scale(scale);
    return matrix;
}

QVector3D eulerAnglesOf(const QQuaternion& q)
{
    // Half the sum and half the difference of yaw and roll are well defined everywhere but
    // straight up or down, where only one of the two counts.
    const double w = q.scalar();
    const std::complex<double> difference(w + q.x(), double(q.y()) - q.z());
    const std::complex<double> sum(w - q.x(), double(q.y()) + q.z());
    const double pitch = 2 * std::atan2(abs(difference), abs(sum)) - M_PI_2;

    constexpr double vanishing = 1e-6;
    const double halfSum = arg(abs(sum) < vanishing ? difference : sum);
    const double halfDifference = arg(abs(difference) < vanishing ? sum : difference);

    const auto degrees = [](double radians) {
        return float(std::remainder(qRadiansToDegrees(radians), 360));
    };
    return {q.isNull() ? 0 : degrees(pitch), degrees(halfSum + halfDifference),
            degrees(halfSum - halfDifference)};
}

QVector3D nearestEulerAngles(const QQuaternion& rotation, const QVector3D& reference)
{
    const QVector3D own = eulerAnglesOf(rotation);
    const QQuaternion turn = rotation.normalized();
    const auto isTurn = [&turn](const QVector3D& angles) {
        // Floats hold the angles, and near the vertical a roll kept as it was, only so closely.
        constexpr float sameTurn = 1e-4f;
        const QQuaternion other = QQuaternion::fromEulerAngles(angles);
        return std::min((other - turn).length(), (other + turn).length()) < sameTurn;
    };
    const auto nearest = [&reference](const QVector3D& angles) {
        QVector3D moved;
        for (int i = 0; i < 3; ++i) {
            const double wholeTurns = std::round((double(reference[i]) - angles[i]) / 360);
            moved[i] = float(angles[i] + 360 * wholeTurns);
        }
        return moved;
    };

    // The same turn pitched the other way round: (180 - pitch, yaw + 180, roll + 180).
    std::vector<QVector3D> candidates{nearest(own),
                                      nearest({180 - own.x(), own.y() + 180, own.z() + 180})};
    constexpr float nearVertical = 89.99f;
    if (std::abs(own.x()) > nearVertical) {
        // Straight up the turn is yaw - roll about Y, straight down yaw + roll.
        const bool up = own.x() > 0;
        const float yaw =
            up ? own.y() - own.z() + reference.z() : own.y() + own.z() - reference.z();
        candidates.push_back(nearest({up ? 90.0f : -90.0f, yaw, reference.z()}));
    }

    QVector3D best = own;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const QVector3D& candidate : candidates) {
        const QVector3D offset = candidate - reference;
        const double distance = QVector3D::dotProduct(offset, offset);
        if (distance < bestDistance && isTurn(candidate)) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace ovra
