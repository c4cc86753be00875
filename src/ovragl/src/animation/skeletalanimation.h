#pragma once

#include "animation/keyframe.h"
#include "core/transform.h"
#include "core/types.h"

#include <QMap>

namespace ovra {

/// The motion of one bone, in seconds.
struct BoneChannel
{
    /// The time of its last key.
    float getLength() const;
    /// The bone's transform relative to its parent. A curve without keys gives the identity.
    Transform sample(float time) const;

    Vector3DKeyFrame position;
    QuaternionKeyFrame rotation;
    Vector3DKeyFrame scale;
};

/// One clip of a model file: a channel for each node that it moves.
class SkeletalAnimation
{
public:
    /// Replaces any channel of that name.
    void addBoneChannel(const QString& boneName, BoneChannel channel);

    /// The clip's name and the model file's path, by which a stored world finds it again.
    QString name;
    QString source;
    QMap<QString, QSharedPointer<BoneChannel>> boneChannels;
};

/// Clips by name.
using SkeletalAnimations = QMap<QString, SkeletalAnimationPtr>;

} // namespace ovra
