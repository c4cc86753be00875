#pragma once

#include "core/types.h"

#include <QHash>
#include <QMatrix4x4>
#include <QVector>

namespace ovra {

/// The matrix of each node of a model, by name, in one common space.
using Pose = QHash<QString, QMatrix4x4>;

class Bone
{
public:
    QString name;
    /// From mesh space to the bone's space.
    QMatrix4x4 offsetMatrix;
    QMatrix4x4 skinMatrix;
    // Written by Skeleton::applyAnimation only.
    QMatrix4x4 localTransform;
    QMatrix4x4 globalTransform;

    QList<BonePtr> children;
    QWeakPointer<Bone> parent;
};

/// The bones of a skinned mesh, and the skinning matrices of their current pose.
class Skeleton
{
public:
    /// The size of the bone array in the skinning shaders. A skeleton itself may have more.
    static constexpr int maxShaderBones = 100;

    BonePtr addBone(const QString& name, const QMatrix4x4& offsetMatrix);
    /// Null when there is none.
    BonePtr getBone(const QString& name) const;

    /// Poses the bones relative to the mesh. One that the pose doesn't name stays as it was bound.
    void applyPose(const QMatrix4x4& inverseMeshPose, const Pose& poseByName);
    /// Poses the bones through their own hierarchy, without any scene nodes.
    void applyAnimation(const SkeletalAnimationPtr& animation, float time);

    /// A vertex's bone indices refer to this order.
    QList<BonePtr> bones;
    QHash<QString, int> boneMap;
    /// The skinMatrix of each bone, ready to upload.
    QVector<QMatrix4x4> boneTransforms;
};

} // namespace ovra
