/*
 * Takes the six planes of a view from its matrix and tests spheres against them.
 */
#include "render/frustum.h"

#include <algorithm>

namespace ovra {

Plane::Side Plane::classifySphere(const BoundingSphere& sphere) const
{
    // With radius 2, a height of -3 is outside, -1 intersects and 3 is inside.
    const float height = QVector3D::dotProduct(normal, sphere.pos) + distance;
    if (height < -sphere.radius)
        return Side::Outside;
    return height > sphere.radius ? Side::Inside : Side::Intersecting;
}

void Frustum::build(const QMatrix4x4& viewProjection)
{
    planes.clear();
    for (int axis = 0; axis < 3; ++axis) {
        for (const float sign : {1.0f, -1.0f}) {
            // A visible point has -w <= x <= w in clip space, and likewise y and z; each half
            // gives one plane.
            const QVector4D plane = viewProjection.row(3) + sign * viewProjection.row(axis);
            // A unit normal makes heights true distances, comparable with a radius.
            const float length = plane.toVector3D().length();
            planes.push_back({plane.toVector3D() / length, plane.w() / length});
        }
    }
}

bool Frustum::isSphereInside(const BoundingSphere& sphere) const
{
    return std::none_of(planes.begin(), planes.end(), [&](const Plane& plane) {
        return plane.classifySphere(sphere) == Plane::Side::Outside;
    });
}

} // namespace ovra
