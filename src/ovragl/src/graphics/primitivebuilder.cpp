/*
 * Builds wireframe meshes from pairs of end points. The static functions compose a shape out of
 * addLine and addCircle, which append to one shared list of points, and build then copies out that
 * list as a mesh drawn as separate lines.
 */
#include "graphics/primitivebuilder.h"

#include "graphics/mesh.h"

#include <QtMath>

namespace ovra {

MeshPtr PrimitiveBuilder::createWireSphere(float radius)
{
    const QVector3D x(radius, 0, 0), y(0, radius, 0), z(0, 0, radius);
    PrimitiveBuilder builder;
    builder.addCircle({}, x, y);
    builder.addCircle({}, x, z);
    builder.addCircle({}, y, z);
    return builder.build();
}

MeshPtr PrimitiveBuilder::createWireCone(float radius)
{
    const QVector3D centre(0, -radius, 0), x(radius, 0, 0), z(0, 0, radius);
    PrimitiveBuilder builder;
    builder.addCircle(centre, x, z);
    // Centre plus side is a point on the circle, such as (0, -radius, radius) for z, and {} is the
    // tip at the origin.
    for (const QVector3D& side : {z, x, -z, -x})
        builder.addLine(centre + side, {});
    return builder.build();
}

MeshPtr PrimitiveBuilder::createWireCube(float size)
{
    const float half = size / 2;
    PrimitiveBuilder builder;
    // The loops give four pairs of a and b, and each pair adds one edge along every axis, so the
    // cube's twelve edges come out once each.
    for (const float a : {-half, half}) {
        for (const float b : {-half, half}) {
            builder.addLine({-half, a, b}, {half, a, b});
            builder.addLine({a, -half, b}, {a, half, b});
            builder.addLine({a, b, -half}, {a, b, half});
        }
    }
    return builder.build();
}

void PrimitiveBuilder::addLine(const QVector3D& a, const QVector3D& b)
{
    points << a << b;
}

void PrimitiveBuilder::addCircle(const QVector3D& centre, const QVector3D& sinAxis,
                                 const QVector3D& cosAxis)
{
    constexpr int step = 10;
    const auto pointAt = [&](int degrees) {
        const float angle = qDegreesToRadians(float(degrees));
        return centre + sinAxis * std::sin(angle) + cosAxis * std::cos(angle);
    };
    // The last segment runs from 350 to 360 degrees, which closes the circle.
    for (int degrees = 0; degrees < 360; degrees += step)
        addLine(pointAt(degrees), pointAt(degrees + step));
}

MeshPtr PrimitiveBuilder::build() const
{
    const MeshPtr mesh =
        Mesh::create(points.constData(), points.size() * sizeof(QVector3D), points.size(),
                     VertexLayout().addFloats(VertexAttribLocation::a_pos, 3));
    mesh->setPrimitiveMode(PrimitiveMode::Lines);
    return mesh;
}

} // namespace ovra
