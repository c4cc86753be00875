/*
 * Stores each key as a whole transform and blends the two keys around a requested time. Both
 * getters check for an empty list before they call sample, which relies on there being a first
 * key.
 */
#include "widgets/timeline/extras/transformkeylist.h"

#include <algorithm>

void TransformKeyList::addPositionKey(float x, float y, float z, float time)
{
    addPositionRotationKey(x, y, z, 0, 0, 0, time);
}

void TransformKeyList::addPositionRotationKey(float x, float y, float z, float pitch, float yaw,
                                              float roll, float time)
{
    keys.push_back({{x, y, z}, {1, 1, 1}, QQuaternion::fromEulerAngles(pitch, yaw, roll), time});
}

// The key also holds the origin and no rotation, so playback moves towards those as well as
// towards the scale.
void TransformKeyList::addScaleKey(float x, float y, float z, float time)
{
    keys.push_back({{}, {x, y, z}, {}, time});
}

void TransformKeyList::addRotationKey(float pitch, float yaw, float roll, float time)
{
    addPositionRotationKey(0, 0, 0, pitch, yaw, roll, time);
}

QVector3D TransformKeyList::getPositionAt(float time) const
{
    return hasKeys() ? sample(time).position : QVector3D();
}

void TransformKeyList::getTransformAt(float time, QVector3D& position, QVector3D& scale,
                                      QQuaternion& rotation) const
{
    if (!hasKeys())
        return;
    const TransformKey key = sample(time);
    position = key.position;
    scale = key.scale;
    rotation = key.rotation;
}

TransformKey TransformKeyList::sample(float time) const
{
    // Written as a negation so that a NaN time also gets the first key. Past this line, the search
    // can't stop at the first key, so std::prev is valid.
    if (!(time > keys.front().time))
        return keys.front();
    const auto next = std::find_if(keys.begin(), keys.end(),
                                   [time](const TransformKey& key) { return key.time > time; });
    if (next == keys.end())
        return keys.back();

    const TransformKey& left = *std::prev(next);
    const TransformKey& right = *next;
    // Never divides by zero, as left is not later than `time` and right is. Keys at 2 and 6 give
    // 0.25 at time 3. With keys at 0, 2, 2 and 4, time 2 takes the second of the twins.
    const float t = (time - left.time) / (right.time - left.time);
    return {left.position + (right.position - left.position) * t,
            left.scale + (right.scale - left.scale) * t,
            QQuaternion::slerp(left.rotation, right.rotation, t), time};
}
