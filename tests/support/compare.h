/*
 * Compares floats, vectors, rotations, matrices and colours within a tolerance, and prints both
 * values when a test finds them too far apart.
 */
#pragma once

#include <QColor>
#include <QMatrix4x4>
#include <QQuaternion>
#include <QVector3D>
#include <QtTest>

#include <cmath>

namespace test {

// Equality within a tolerance. Not-a-number is near nothing.

inline bool isNear(float a, float b, float tolerance = 1e-3f)
{
    return std::abs(a - b) <= tolerance;
}

inline bool isNear(const QVector3D& a, const QVector3D& b, float tolerance = 1e-3f)
{
    // The tolerance bounds the distance, not each component: differences of 0.0008 in both x and y
    // give about 0.0011, which fails at 0.001.
    return (a - b).length() <= tolerance;
}

/// A quaternion and its negative are the same rotation.
inline bool isNear(const QQuaternion& a, const QQuaternion& b, float tolerance = 1e-3f)
{
    return (a - b).length() <= tolerance || (a + b).length() <= tolerance;
}

inline bool isNear(const QMatrix4x4& a, const QMatrix4x4& b, float tolerance = 1e-3f)
{
    // Each element is held to the tolerance by itself, so errors don't add up as they do for
    // vectors.
    for (int i = 0; i < 16; ++i) {
        if (!isNear(a.constData()[i], b.constData()[i], tolerance))
            return false;
    }
    return true;
}

/// Red, green and blue, in steps of 0 to 255.
inline bool isNear(const QColor& a, const QColor& b, int tolerance = 4)
{
    // Alpha is not compared. With the default, 250 is near 254 but not 255.
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

// The unnamed pack swallows the optional tolerance, so the macro can pass the same arguments to
// both functions.
template <typename A, typename B, typename... Tolerance>
QByteArray describeDifference(const A& actual, const B& expected, Tolerance...)
{
    QString text;
    QDebug(&text) << actual << "is not near" << expected;
    return text.toUtf8();
}

} // namespace test

/// COMPARE_NEAR(actual, expected[, tolerance])
#define COMPARE_NEAR(...)                                                                          \
    QVERIFY2(test::isNear(__VA_ARGS__), test::describeDifference(__VA_ARGS__).constData())
