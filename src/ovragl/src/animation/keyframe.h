#pragma once

#include <QQuaternion>
#include <QString>
#include <QVector3D>

#include <algorithm>
#include <memory>
#include <vector>

namespace ovra {

enum class TangentType { Free, Linear, Constant };
enum class HandleMode { Joined, Broken };

/// A value at a time in seconds. The tangents shape only how the curve editor draws it.
template <typename T>
struct Key
{
    T value{};
    double time = 0;
    TangentType leftTangentType = TangentType::Free;
    TangentType rightTangentType = TangentType::Free;
    float leftSlope = 0;
    float rightSlope = 0;
    HandleMode handleMode = HandleMode::Joined;
};

template <typename T>
bool keyLessThan(const Key<T>* a, const Key<T>* b)
{
    return a->time < b->time;
}

/// A curve: keys in order of time, played linearly. A key keeps its address until it is removed.
template <typename T>
class KeyFrame
{
public:
    /// The length of a curve that has no keys.
    static constexpr float emptyLength = 15;

    /// Adds a key in its place, behind any of the same time.
    Key<T>* addKey(const T& value, double time)
    {
        Key<T>* key =
            keys.insert(firstKeyAfter(time), std::make_unique<Key<T>>(Key<T>{value, time}))->get();
        updateLength();
        return key;
    }

    /// Destroys the key, if it is one of this curve's.
    void removeKey(const Key<T>* key)
    {
        const auto isKey = [key](const auto& own) { return own.get() == key; };
        keys.erase(std::remove_if(keys.begin(), keys.end(), isKey), keys.end());
        updateLength();
    }

    void clearKeys()
    {
        keys.clear();
        updateLength();
    }

    /// Restores the order and the length. Call it after changing a key's time.
    void sortKeys()
    {
        std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
            return keyLessThan(a.get(), b.get());
        });
        updateLength();
    }

    /// Before the first key and after the last, the curve holds that key's value.
    T getValueAt(double time, const T& defaultValue = T()) const
    {
        if (keys.empty())
            return defaultValue;
        // Written so that a time which is not a number ends here too.
        if (!(time > keys.front()->time))
            return keys.front()->value;

        const auto next = firstKeyAfter(time);
        if (next == keys.end() || next == keys.begin())
            return keys.back()->value;

        const Key<T>& left = **std::prev(next);
        const Key<T>& right = **next;
        const float span = float(right.time - left.time);
        return interpolate(left.value, right.value,
                           span > 0 ? float((time - left.time) / span) : 0);
    }

    static T interpolate(const T& a, const T& b, float t)
    {
        if constexpr (std::is_same_v<T, QQuaternion>)
            return QQuaternion::slerp(a, b, t);
        else
            return a + (b - a) * t;
    }

    QString name;
    std::vector<std::unique_ptr<Key<T>>> keys;
    /// The time of the last key.
    float length = emptyLength;

private:
    auto firstKeyAfter(double time) const
    {
        return std::upper_bound(keys.begin(), keys.end(), time,
                                [](double t, const auto& key) { return t < key->time; });
    }

    void updateLength() { length = keys.empty() ? emptyLength : float(keys.back()->time); }
};

using FloatKey = Key<float>;
using Vector3DKey = Key<QVector3D>;
using QuaternionKey = Key<QQuaternion>;

using FloatKeyFrame = KeyFrame<float>;
using Vector3DKeyFrame = KeyFrame<QVector3D>;
using QuaternionKeyFrame = KeyFrame<QQuaternion>;

inline constexpr auto floatKeyLessThan = keyLessThan<float>;
inline constexpr auto vector3DKeyLessThan = keyLessThan<QVector3D>;
inline constexpr auto quaternionKeyLessThan = keyLessThan<QQuaternion>;

} // namespace ovra
