#pragma once

#include <QMatrix4x4>
#include <QVector3D>

#include <algorithm>
#include <cmath>

namespace ovra {

/// How far the matrix stretches a vector at most: the longest of its three axes, or more where they
/// aren't square to each other, as under a stretched parent of a turned child.
inline float maxScaleOf(const QMatrix4x4& matrix)
{
    // The largest eigenvalue of the axes' products with each other, which is the square of the
    // largest stretch. Without shear they are square to each other and only the lengths count.
    float g[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            g[i][j] =
                QVector3D::dotProduct(matrix.column(i).toVector3D(), matrix.column(j).toVector3D());
    }
    const float longest = std::max({g[0][0], g[1][1], g[2][2]});
    const float offDiagonal = g[0][1] * g[0][1] + g[0][2] * g[0][2] + g[1][2] * g[1][2];
    if (offDiagonal <= 1e-10f * longest * longest)
        return std::sqrt(longest);

    // The closed form for the eigenvalues of a symmetric 3 x 3 matrix.
    const float q = (g[0][0] + g[1][1] + g[2][2]) / 3;
    const float spread = (g[0][0] - q) * (g[0][0] - q) + (g[1][1] - q) * (g[1][1] - q)
                         + (g[2][2] - q) * (g[2][2] - q) + 2 * offDiagonal;
    const float p = std::sqrt(spread / 6);
    float b[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            b[i][j] = (g[i][j] - (i == j ? q : 0)) / p;
    }
    const float determinant = b[0][0] * (b[1][1] * b[2][2] - b[1][2] * b[2][1])
                              - b[0][1] * (b[1][0] * b[2][2] - b[1][2] * b[2][0])
                              + b[0][2] * (b[1][0] * b[2][1] - b[1][1] * b[2][0]);
    const float angle = std::acos(std::clamp(determinant / 2, -1.0f, 1.0f)) / 3;
    return std::sqrt(std::max(longest, q + 2 * p * std::cos(angle)));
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

/// The smallest sphere that holds both.
inline BoundingSphere enclosing(const BoundingSphere& a, const BoundingSphere& b)
{
    const float distance = a.pos.distanceToPoint(b.pos);
    if (distance <= a.radius - b.radius)
        return a;
    if (distance <= b.radius - a.radius)
        return b;
    const float radius = (distance + a.radius + b.radius) / 2;
    return {a.pos + (b.pos - a.pos) * ((radius - a.radius) / distance), radius};
}

} // namespace ovra
