#pragma once

#include <QByteArray>
#include <QVector2D>
#include <QVector3D>

#include <functional>
#include <vector>

namespace art {

struct Vertex
{
    QVector3D position;
    QVector3D normal;
    QVector2D uv;
};

/// A list of triangles whose fronts run counter-clockwise. The operations return changed copies,
/// so that a model reads as a sum of placed parts.
class Shape
{
public:
    /// A sheet of quads over `surface`, whose two parameters run from 0 to 1. Its front is the
    /// side from which the first runs to the right and the second upwards.
    static Shape sheet(int columns, int rows, const std::function<Vertex(float, float)>& surface);

    Shape operator+(const Shape& other) const;

    Shape changed(const std::function<void(Vertex&)>& change) const;
    Shape moved(float x, float y, float z) const;
    /// The factors must be positive.
    Shape scaled(float x, float y, float z) const;
    Shape scaled(float factor) const { return scaled(factor, factor, factor); }
    Shape turned(float degrees, const QVector3D& axis) const;
    /// The same surface, seen from its other side.
    Shape insideOut() const;

    /// Three for each triangle.
    const std::vector<Vertex>& corners() const { return m_corners; }

    /// A Wavefront OBJ file with one mesh, which opens with `title` as a comment.
    QByteArray toObj(const QByteArray& title) const;

private:
    void addTriangle(const Vertex& a, const Vertex& b, const Vertex& c);

    std::vector<Vertex> m_corners;
};

constexpr QVector3D AxisX(1, 0, 0);
constexpr QVector3D AxisY(0, 1, 0);
constexpr QVector3D AxisZ(0, 0, 1);

} // namespace art
