/*
 * Keeps a model as a flat list of corners, three for each triangle, which sheet fills through
 * addTriangle and operator+ joins. Moving, scaling and turning all go through changed, which works
 * on a copy. Equal values are merged only in toObj, where separate tables for positions, texture
 * coordinates and normals hand out the numbers that the faces use.
 */
#include "meshes/shape.h"

#include <QHash>
#include <QQuaternion>

#include <cmath>

namespace art {
namespace {

/// The lines of one kind in an OBJ file, each written once.
class ObjTable
{
public:
    explicit ObjTable(const char* keyword) : m_keyword(keyword) {}

    /// The number by which a face refers to these values.
    QByteArray reference(std::initializer_list<float> values)
    {
        QByteArray line = m_keyword;
        for (const float value : values) // Adding zero turns "-0" into "0".
            line += ' ' + QByteArray::number(std::round(value * 1e5) / 1e5 + 0.0, 'g', 8);
        // A new key starts at 0, which is never given out as a number. The size already counts the
        // new entry, so numbering starts at 1, as OBJ requires.
        int& number = m_numbers[line];
        if (number == 0) {
            number = m_numbers.size();
            m_text += line + '\n';
        }
        return QByteArray::number(number);
    }

    const QByteArray& text() const { return m_text; }

private:
    QByteArray m_keyword;
    QByteArray m_text;
    QHash<QByteArray, int> m_numbers;
};

} // namespace

Shape Shape::sheet(int columns, int rows, const std::function<Vertex(float, float)>& surface)
{
    const auto at = [&](int column, int row) {
        return surface(float(column) / columns, float(row) / rows);
    };
    Shape shape;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            shape.addTriangle(at(column, row), at(column + 1, row), at(column + 1, row + 1));
            shape.addTriangle(at(column, row), at(column + 1, row + 1), at(column, row + 1));
        }
    }
    return shape;
}

void Shape::addTriangle(const Vertex& a, const Vertex& b, const Vertex& c)
{
    // At a pole or a tip, one half of each quad has no area.
    const auto meet = [](const Vertex& one, const Vertex& other) {
        return one.position.distanceToPoint(other.position) < 1e-5f;
    };
    // sphere(48) asks for 48 by 24 quads, or 2304 triangles, and loses 48 at each pole, which
    // leaves 2208.
    if (!meet(a, b) && !meet(b, c) && !meet(c, a))
        m_corners.insert(m_corners.end(), {a, b, c});
}

Shape Shape::operator+(const Shape& other) const
{
    Shape sum = *this;
    sum.m_corners.insert(sum.m_corners.end(), other.m_corners.begin(), other.m_corners.end());
    return sum;
}

Shape Shape::changed(const std::function<void(Vertex&)>& change) const
{
    Shape copy = *this;
    // A point that several triangles share is visited once for each, so `change` must treat equal
    // corners equally or the surface tears.
    for (Vertex& corner : copy.m_corners)
        change(corner);
    return copy;
}

Shape Shape::moved(float x, float y, float z) const
{
    return changed([&](Vertex& vertex) { vertex.position += QVector3D(x, y, z); });
}

Shape Shape::scaled(float x, float y, float z) const
{
    const QVector3D factors(x, y, z);
    return changed([&](Vertex& vertex) {
        vertex.position *= factors;
        // Normals take the inverse factors to stay perpendicular: doubling x turns the direction
        // (1, 1, 0) into (0.5, 1, 0) before it is normalized. A factor of 0 would divide by zero.
        vertex.normal = (vertex.normal / factors).normalized();
    });
}

Shape Shape::turned(float degrees, const QVector3D& axis) const
{
    const QQuaternion rotation = QQuaternion::fromAxisAndAngle(axis, degrees);
    return changed([&](Vertex& vertex) {
        vertex.position = rotation * vertex.position;
        vertex.normal = rotation * vertex.normal;
    });
}

Shape Shape::insideOut() const
{
    Shape copy = changed([](Vertex& vertex) { vertex.normal = -vertex.normal; });
    // Reversing the whole list turns a, b, c into c, b, a, which flips the winding. The triangles
    // stay together because the count is a multiple of three.
    std::reverse(copy.m_corners.begin(), copy.m_corners.end());
    return copy;
}

QByteArray Shape::toObj(const QByteArray& title) const
{
    ObjTable positions("v"), uvs("vt"), normals("vn");
    QByteArray faces;
    for (size_t index = 0; index < m_corners.size(); ++index) {
        const auto& [position, normal, uv] = m_corners[index];
        faces += index % 3 == 0 ? "f " : "";
        faces += positions.reference({position.x(), position.y(), position.z()}) + '/';
        faces += uvs.reference({uv.x(), uv.y()}) + '/';
        faces += normals.reference({normal.x(), normal.y(), normal.z()});
        faces += index % 3 == 2 ? '\n' : ' ';
    }
    // The tables fill up while the faces are written, so the text can be joined only now. The two
    // faces of square(1) read "1/1/1 2/2/1 3/3/1" and "1/1/1 3/3/1 4/4/1".
    return "# " + title + '\n' + positions.text() + uvs.text() + normals.text() + faces;
}

} // namespace art
