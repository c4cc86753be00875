#pragma once

#include <QList>
#include <QVector3D>

#include <vector>

namespace ovra {

struct Triangle
{
    QVector3D a;
    QVector3D b;
    QVector3D c;
    /// (b - a) x (c - a), not normalised.
    QVector3D normal;
};

struct TriangleHit
{
    int triangleIndex = 0;
    QVector3D hitPoint;
    /// How far along the segment: 0 at its start, 1 at its end.
    float t = 0;
};

/// A mesh's triangles in main memory, for picking. Only front faces are hit.
class TriangleMesh
{
public:
    void addTriangle(const QVector3D& a, const QVector3D& b, const QVector3D& c);

    /// Appends every hit, in the triangles' order, and tells whether there was any.
    bool isHitBySegment(const QVector3D& segStart, const QVector3D& segEnd,
                        QList<TriangleHit>& hits) const;
    /// Stops at the first triangle that is hit, which need not be the nearest.
    bool intersectsSegment(const QVector3D& segStart, const QVector3D& segEnd,
                           QVector3D& hitPoint) const;

    std::vector<Triangle> triangles;
};

} // namespace ovra
