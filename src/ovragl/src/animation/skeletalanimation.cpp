#include "animation/skeletalanimation.h"

namespace ovra {

float BoneChannel::getLength() const
{
    // The stand-in length of a curve without keys would hold a short clip still for seconds.
    const auto lengthOf = [](const auto& curve) { return curve.keys.empty() ? 0 : curve.length; };
    return std::max({lengthOf(position), lengthOf(rotation), lengthOf(scale)});
}

Transform BoneChannel::sample(float time) const
{
    const Transform identity;
    return {position.getValueAt(time, identity.pos),
            rotation.getValueAt(time, identity.rot).normalized(),
            scale.getValueAt(time, identity.scale)};
}

void SkeletalAnimation::addBoneChannel(const QString& boneName, BoneChannel channel)
{
    boneChannels.insert(boneName, QSharedPointer<BoneChannel>::create(std::move(channel)));
}

} // namespace ovra
