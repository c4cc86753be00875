#pragma once

#include "core/types.h"

#include <QVector3D>
#include <QVector>

namespace ovra {

/// Collects line segments into a mesh.
class PrimitiveBuilder
{
public:
    /// Three circles about the origin.
    static MeshPtr createWireSphere(float radius);
    /// From its tip at the origin down to a circle at y = -radius.
    static MeshPtr createWireCone(float radius);
    static MeshPtr createWireCube(float size);

    void addLine(const QVector3D& a, const QVector3D& b);
    /// 36 segments through the points centre + sinAxis * sin(angle) + cosAxis * cos(angle).
    void addCircle(const QVector3D& centre, const QVector3D& sinAxis, const QVector3D& cosAxis);

    MeshPtr build() const;

private:
    QVector<QVector3D> points;
};

} // namespace ovra
