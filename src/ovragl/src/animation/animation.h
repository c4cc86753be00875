#pragma once

#include "animation/propertyanim.h"
#include "core/types.h"

#include <map>

namespace ovra {

/// A named clip of one node: keyframed properties and, optionally, a skeletal animation.
class Animation
{
public:
    using PropertyAnims = std::map<QString, std::unique_ptr<PropertyAnim>>;

    explicit Animation(const QString& name) : name(name) {}
    /// A looping clip with the skeletal animation's name and length.
    static AnimationPtr createFromSkeletalAnimation(const SkeletalAnimationPtr& skeletalAnimation);

    QString getName() const { return name; }
    void setName(const QString& newName) { name = newName; }
    bool getLooping() const { return loop; }
    void setLooping(bool looping) { loop = looping; }
    int getFrameRate() const { return frameRate; }
    void setFrameRate(int rate) { frameRate = rate; }

    /// In seconds. Editing keys doesn't change it; call calculateAnimationLength afterwards.
    float getLength() const { return length; }
    void setLength(float seconds) { length = seconds; }
    /// Sets the length to that of the longest curve.
    void calculateAnimationLength();

    /// The time to sample at: wrapped into the clip while it loops, otherwise unchanged. A loop's
    /// length and its later multiples give the length, so that they show the clip's end.
    float wrapTime(float time) const;

    /// Whether it animates nothing at all.
    bool isEmpty() const { return properties.empty() && !skeletalAnimation; }

    /// By property name, in ascending order.
    const PropertyAnims& getPropertyAnims() const { return properties; }
    bool hasPropertyAnim(const QString& name) const { return properties.count(name) > 0; }
    /// Null when there is none; the typed forms also when it is of another class.
    PropertyAnim* getPropertyAnim(const QString& name) const;
    FloatPropertyAnim* getFloatPropertyAnim(const QString& name) const;
    Vector3DPropertyAnim* getVector3DPropertyAnim(const QString& name) const;
    ColorPropertyAnim* getColorPropertyAnim(const QString& name) const;
    /// Stores it under its name, destroying any it replaces, and recalculates the length.
    void addPropertyAnim(std::unique_ptr<PropertyAnim> propertyAnim);
    /// Destroys it. The length stays.
    void removePropertyAnim(const QString& name);

    bool hasSkeletalAnimation() const { return !skeletalAnimation.isNull(); }
    SkeletalAnimationPtr getSkeletalAnimation() const { return skeletalAnimation; }
    /// Also recalculates the length.
    void setSkeletalAnimation(const SkeletalAnimationPtr& animation);

private:
    QString name;
    bool loop = true;
    float length = 1;
    int frameRate = 60;
    PropertyAnims properties;
    SkeletalAnimationPtr skeletalAnimation;
};

} // namespace ovra
