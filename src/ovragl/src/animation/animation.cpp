#include "animation/animation.h"

#include "animation/skeletalanimation.h"

#include <QDebug>

#include <cmath>

namespace ovra {

AnimationPtr Animation::createFromSkeletalAnimation(const SkeletalAnimationPtr& skeletalAnimation)
{
    auto animation = AnimationPtr::create(skeletalAnimation->name);
    animation->setSkeletalAnimation(skeletalAnimation);
    return animation;
}

void Animation::calculateAnimationLength()
{
    length = 0;
    for (const auto& entry : properties) {
        for (const SubPropertyKeyFrame& curve : entry.second->getKeyFrames())
            length = std::max(length, curve.keyFrame->length);
    }
    if (skeletalAnimation) {
        for (const auto& channel : qAsConst(skeletalAnimation->boneChannels))
            length = std::max(length, channel->getLength());
    }
}

float Animation::wrapTime(float time) const
{
    if (!loop)
        return time;
    // There is no remainder in a clip of length 0, nor of an infinite time.
    const double wrapped = std::fmod(double(time), double(length));
    if (std::isnan(wrapped))
        return 0;
    // The end of one round, where the cursor is left after keying the last key, shows that key.
    // The next round begins only past it. The remainder of floats is exact, so this is too.
    if (wrapped == 0 && time > 0)
        return length;
    return float(wrapped);
}

PropertyAnim* Animation::getPropertyAnim(const QString& name) const
{
    const auto entry = properties.find(name);
    return entry == properties.end() ? nullptr : entry->second.get();
}

FloatPropertyAnim* Animation::getFloatPropertyAnim(const QString& name) const
{
    return dynamic_cast<FloatPropertyAnim*>(getPropertyAnim(name));
}

Vector3DPropertyAnim* Animation::getVector3DPropertyAnim(const QString& name) const
{
    return dynamic_cast<Vector3DPropertyAnim*>(getPropertyAnim(name));
}

ColorPropertyAnim* Animation::getColorPropertyAnim(const QString& name) const
{
    return dynamic_cast<ColorPropertyAnim*>(getPropertyAnim(name));
}

void Animation::addPropertyAnim(std::unique_ptr<PropertyAnim> propertyAnim)
{
    const QString key = propertyAnim->getName();
    properties[key] = std::move(propertyAnim);
    calculateAnimationLength();
}

void Animation::removePropertyAnim(const QString& name)
{
    if (properties.erase(name) == 0)
        qDebug() << "Animation property " << name << " doesnt exist";
}

void Animation::setSkeletalAnimation(const SkeletalAnimationPtr& animation)
{
    skeletalAnimation = animation;
    calculateAnimationLength();
}

} // namespace ovra
