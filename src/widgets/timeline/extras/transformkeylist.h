#pragma once

#include <QQuaternion>
#include <QVector3D>

#include <vector>

/// A whole transform at a time in seconds.
struct TransformKey
{
    QVector3D position;
    QVector3D scale{1, 1, 1};
    QQuaternion rotation;
    float time = 0;
};

/// Transform keys, played linearly. Add them in order of time: the list doesn't sort.
/// What an add function doesn't name keeps its default, and angles are in degrees.
class TransformKeyList
{
public:
    void addPositionKey(float x, float y, float z, float time);
    void addPositionRotationKey(float x, float y, float z, float pitch, float yaw, float roll,
                                float time);
    void addScaleKey(float x, float y, float z, float time);
    void addScaleKey(float scale, float time) { addScaleKey(scale, scale, scale, time); }
    void addRotationKey(float pitch, float yaw, float roll, float time);

    bool hasKeys() const { return !keys.empty(); }
    /// The origin when there are no keys.
    QVector3D getPositionAt(float time) const;
    /// Writes nothing when there are no keys.
    void getTransformAt(float time, QVector3D& position, QVector3D& scale,
                        QQuaternion& rotation) const;

private:
    /// Needs at least one key.
    TransformKey sample(float time) const;

    std::vector<TransformKey> keys;
};
