#pragma once

#include <QMatrix4x4>
#include <QVector3D>

#include <algorithm>

namespace ovra {

/// The length of the longest of the matrix's three axes.
inline float maxScaleOf(const QMatrix4x4& matrix)
{
    const auto axisLength = [&](int i) { return matrix.column(i).toVector3D().length(); };
    return std::max({axisLength(0), axisLength(1), axisLength(2)});
}

struct BoundingSphere
{
    BoundingSphere transformed(const QMatrix4x4& matrix) const
    {
        return {matrix.map(pos), radius * maxScaleOf(matrix)};
    }

    QVector3D pos;
    float radius = 0;
};

} // namespace ovra
