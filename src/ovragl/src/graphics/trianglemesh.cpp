#include "graphics/trianglemesh.h"

#include <optional>

namespace ovra {
namespace {

// QVector3D's own products are calls into the library, too slow for a million triangles.
inline float dot(const QVector3D& a, const QVector3D& b)
{
    return a.x() * b.x() + a.y() * b.y() + a.z() * b.z();
}

inline QVector3D cross(const QVector3D& a, const QVector3D& b)
{
    return {a.y() * b.z() - a.z() * b.y(), a.z() * b.x() - a.x() * b.z(),
            a.x() * b.y() - a.y() * b.x()};
}

/// How far along the segment it meets the triangle's front, edges included. `back` runs from the
/// segment's end to its start.
inline std::optional<float> hitFraction(const Triangle& triangle, const QVector3D& start,
                                        const QVector3D& back)
{
    // The fraction t and the barycentric v and w are all scaled by d, to put off the division.
    const float d = dot(back, triangle.normal);
    const QVector3D toStart = start - triangle.a;
    const float t = dot(toStart, triangle.normal);
    if (!(d > 0 && t >= 0 && t <= d))
        return {};

    const QVector3D e = cross(back, toStart);
    const float v = dot(triangle.c - triangle.a, e);
    const float w = -dot(triangle.b - triangle.a, e);
    if (!(v >= 0 && w >= 0 && v + w <= d))
        return {};
    return t / d;
}

} // namespace

void TriangleMesh::addTriangle(const QVector3D& a, const QVector3D& b, const QVector3D& c)
{
    triangles.push_back({a, b, c, cross(b - a, c - a)});
}

bool TriangleMesh::isHitBySegment(const QVector3D& segStart, const QVector3D& segEnd,
                                  QList<TriangleHit>& hits) const
{
    const int hitsBefore = hits.size();
    const QVector3D back = segStart - segEnd;
    for (size_t i = 0; i < triangles.size(); ++i) {
        if (const auto t = hitFraction(triangles[i], segStart, back))
            hits.append({int(i), segStart - back * *t, *t});
    }
    return hits.size() > hitsBefore;
}

bool TriangleMesh::intersectsSegment(const QVector3D& segStart, const QVector3D& segEnd,
                                     QVector3D& hitPoint) const
{
    const QVector3D back = segStart - segEnd;
    for (const Triangle& triangle : triangles) {
        if (const auto t = hitFraction(triangle, segStart, back)) {
            hitPoint = segStart - back * *t;
            return true;
        }
    }
    return false;
}

} // namespace ovra
