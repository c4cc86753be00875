#include "meshes/solids.h"

#include "common/maths.h"

namespace art {
namespace {

/// A point of an outline, whose x is the distance from the Y axis.
struct OutlinePoint
{
    QVector2D position;
    QVector2D normal;
};

/// Spins an outline, which runs upwards on the outside, around the Y axis.
Shape lathe(int segments, int steps, float repeats, const std::function<OutlinePoint(float)>& at)
{
    return Shape::sheet(segments, steps, [&](float around, float along) {
        const auto spun = [angle = 2 * Pi * around](const QVector2D& flat) {
            return QVector3D(-flat.x() * std::sin(angle), flat.y(), -flat.x() * std::cos(angle));
        };
        const OutlinePoint point = at(along);
        return Vertex{spun(point.position), spun(point.normal), {around * repeats, along}};
    });
}

/// The surface that a straight line sweeps. Three repeats keep a texture about square on it.
Shape band(int segments, int steps, const QVector2D& from, const QVector2D& to)
{
    const QVector2D normal = QVector2D(to.y() - from.y(), from.x() - to.x()).normalized();
    return lathe(segments, steps, 3, [&](float along) {
        return OutlinePoint{mix(from, to, along), normal};
    });
}

void mapFromAbove(Vertex& vertex)
{
    vertex.uv = QVector2D(1 + vertex.position.x(), 1 - vertex.position.z()) / 2;
}

Shape lid(int segments)
{
    return band(segments, 1, {1, 1}, {0, 1}).changed(mapFromAbove);
}

QVector2D onCircle(float angle)
{
    return {std::cos(angle), std::sin(angle)};
}

} // namespace

Shape square(int divisions)
{
    return Shape::sheet(divisions, divisions, [](float u, float v) {
        return Vertex{{2 * u - 1, 0, 1 - 2 * v}, AxisY, {u, v}};
    });
}

Shape cube()
{
    const Shape top = square(1).moved(0, 1, 0);
    const Shape front = top.turned(90, AxisX);
    return top + top.turned(180, AxisX) + front + front.turned(90, AxisY) + front.turned(180, AxisY)
           + front.turned(270, AxisY);
}

Shape sphere(int segments)
{
    return lathe(segments, segments / 2, 1, [](float along) {
        const QVector2D point = onCircle(Pi * (along - 0.5f));
        return OutlinePoint{point, point};
    });
}

Shape cylinder(int segments)
{
    return band(segments, 1, {1, -1}, {1, 1}) + lid(segments) + lid(segments).turned(180, AxisX);
}

Shape cone(int segments)
{
    // One row of long triangles would shade in streaks and shear the texture.
    return band(segments, segments / 6, {1, -1}, {0, 1}) + lid(segments).turned(180, AxisX);
}

Shape torus(float radius, float thickness, int segments, int sides)
{
    return lathe(segments, sides, 3, [&](float along) {
        const QVector2D normal = onCircle(2 * Pi * (along - 0.5f));
        return OutlinePoint{QVector2D(radius, 0) + normal * thickness, normal};
    });
}

Shape pebble(float squareness, int segments)
{
    // The surface |x|^n + |y|^n + |z|^n = 1, whose normal is that sum's gradient.
    return sphere(segments).changed([&](Vertex& vertex) {
        QVector3D gradient;
        for (int axis = 0; axis < 3; ++axis) {
            const float value = vertex.position[axis];
            gradient[axis] = std::copysign(std::pow(std::abs(value), squareness - 1), value);
        }
        const float sum = QVector3D::dotProduct(gradient, vertex.position);
        vertex.position /= std::pow(sum, 1 / squareness);
        vertex.normal = gradient.normalized();
    });
}

} // namespace art
