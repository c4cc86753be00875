#pragma once

#include "graphics/boundingsphere.h"

#include <QMatrix4x4>

#include <vector>

namespace ovra {

/// The points p with dot(normal, p) + distance = 0. The normal points to the inside.
struct Plane
{
    enum class Side { Inside, Intersecting, Outside };

    void set(const QVector3D& newNormal, float newDistance)
    {
        normal = newNormal;
        distance = newDistance;
    }
    Side classifySphere(const BoundingSphere& sphere) const;

    QVector3D normal{0, 1, 0};
    float distance = 0;
};

/// The volume that a camera sees. Until it is built, it holds everything.
struct Frustum
{
    /// From projection * view, which gives planes in world space.
    void build(const QMatrix4x4& viewProjection);
    /// False only for a sphere that lies wholly outside one of the planes.
    bool isSphereInside(const BoundingSphere& sphere) const;

    /// Left, right, bottom, top, near, far.
    std::vector<Plane> planes;
};

} // namespace ovra
